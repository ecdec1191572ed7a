/*
 * Sets up the bare web context and window shared by the benchmarks. make_bare_context gives the
 * context its own data and cache directories and a cookie file under data_dir, marks the tembu
 * scheme as secure and CORS-enabled, and sends its requests to on_scheme_request, which answers
 * them through the Resolver passed as user data. make_bare_window puts a view in a top-level
 * window with a fixed minimum size and leaves the window unshown.
 */
#include "bare_web.hpp"

#include <string>

namespace tembu::bench {

namespace {

constexpr const char* kScheme = "tembu";

void on_scheme_request(WebKitURISchemeRequest* request, gpointer data) {
    const auto& resolver = *static_cast<const assets::Resolver*>(data);
    // The resolver receives the request's full URI.
    auto asset = resolver.resolve(webkit_uri_scheme_request_get_uri(request));
    if (!asset) {
        // Every resolve failure is reported as not found, carrying the resolver's message.
        GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, asset.error().c_str());
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    // The body is moved to the heap so the bytes object can point at it without a copy; the lambda
    // deletes it when the bytes object is freed.
    auto* body = new std::string(std::move(asset.value().body));
    GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(),
                                               [](gpointer b) { delete static_cast<std::string*>(b); }, body);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(g_bytes_get_size(bytes)),
                                     asset.value().content_type.c_str());
    // Only this function's own references are released here.
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

}  // namespace

WebKitWebContext* make_bare_context(const std::filesystem::path& data_dir, const assets::Resolver& resolver) {
    const std::string data = (data_dir / "webview").string();
    const std::string cache = (data_dir / "webview-cache").string();
    auto* data_manager = WEBKIT_WEBSITE_DATA_MANAGER(g_object_new(
        WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(),
        nullptr));
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data_manager);
    g_object_unref(data_manager);
    const std::string cookies = (data_dir / "webview" / "cookies.sqlite").string();
    webkit_cookie_manager_set_persistent_storage(webkit_web_context_get_cookie_manager(context), cookies.c_str(),
                                                 WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);

    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
    // No destroy function is given, so the resolver is never freed here and the caller must keep
    // it alive. The const_cast exists only because user data is a non-const gpointer;
    // on_scheme_request only reads it.
    webkit_web_context_register_uri_scheme(context, kScheme, on_scheme_request,
                                           const_cast<assets::Resolver*>(&resolver), nullptr);
    return context;
}

GtkWindow* make_bare_window(WebKitWebView* view) {
    GtkWindow* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(window, "Tembu");
    gtk_window_set_default_size(window, 1280, 720);
    GdkGeometry hints{};
    hints.min_width = 1280;
    hints.min_height = 720;
    // The minimum-size hint keeps the window from shrinking below its default size of 1280 by 720.
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    // Only the view is shown; the window stays hidden until the caller presents it.
    gtk_widget_show(GTK_WIDGET(view));
    return window;
}

}  // namespace tembu::bench

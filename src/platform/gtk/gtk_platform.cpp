/*
 * Implements the platform interface on GTK 3 and WebKitGTK: windows, an app URI scheme, question
 * dialogs, launching addresses and programs, per-user folders and the main event loop. The
 * constructor builds one shared web context from the local data folder, and every window and
 * scheme request uses it. The first created window's view becomes the main view that automation
 * hands to a driver. Scheme requests go to the stored handler, and its answer is streamed back
 * with the page's origin as the allowed CORS origin.
 */
#include "platform/gtk/gtk_platform.hpp"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <utility>

#include "platform/gtk/automation.hpp"
#include "platform/gtk/gtk_window.hpp"

namespace tembu::platform {

namespace {

// Frees the GError it is given and returns its message, so each call site only needs to pass the
// pointer on.
std::string take_error(GError* error) {
    std::string message = error ? error->message : "unknown error";
    if (error) g_error_free(error);
    return message;
}

// "scheme://host[:port]" of a page address; empty when it has no host.
std::string origin_of(const char* uri) {
    if (uri == nullptr) return {};
    GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
    if (parsed == nullptr) return {};
    std::string origin;
    if (const char* host = g_uri_get_host(parsed); host && *host) {
        origin = std::string(g_uri_get_scheme(parsed)) + "://" + host;
        if (int port = g_uri_get_port(parsed); port > 0) origin += ":" + std::to_string(port);
    }
    g_uri_unref(parsed);
    return origin;
}

// Returns a new reference the caller must release, or nullptr for empty or undecodable data; the
// extra ref keeps the image alive after the loader is freed.
GdkPixbuf* decode_png(std::span<const unsigned char> png) {
    if (png.empty()) return nullptr;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    GdkPixbuf* image = nullptr;
    if (gdk_pixbuf_loader_write(loader, png.data(), png.size(), nullptr) && gdk_pixbuf_loader_close(loader, nullptr))
        image = GDK_PIXBUF(g_object_ref(gdk_pixbuf_loader_get_pixbuf(loader)));
    g_object_unref(loader);
    return image;
}

GtkMessageType message_type(MessageKind kind) {
    switch (kind) {
        case MessageKind::warning: return GTK_MESSAGE_WARNING;
        case MessageKind::error: return GTK_MESSAGE_ERROR;
        // Info and any value outside the switch fall through to the info type.
        case MessageKind::info: break;
    }
    return GTK_MESSAGE_INFO;
}

class GtkPlatform final : public Platform {
public:
    // roaming_dir_ and local_dir_ are declared before context_, so they are initialised before
    // make_web_context reads local_dir_.
    explicit GtkPlatform(const GtkPlatformConfig& config)
        : roaming_dir_(std::filesystem::path(g_get_user_config_dir()) / config.app_identifier),
          local_dir_(std::filesystem::path(g_get_user_data_dir()) / config.app_identifier) {
        context_ = make_web_context();
        if (GdkPixbuf* icon = decode_png(config.window_icon_png)) {
            gtk_window_set_default_icon(icon);
            g_object_unref(icon);
        }
        // The lambda reads main_view_ when a driver asks for a view, not now, so it sees the first
        // window created later.
        automated_ = automation_.enable(context_, config.app_name, config.app_version,
                                        [this] { return main_view_; });
    }

    ~GtkPlatform() override { g_object_unref(context_); }

    // Only one handler is kept; registering again replaces it, and each scheme registered routes
    // its requests here with this platform as user data.
    void register_app_scheme(const std::string& scheme, SchemeHandler handler) override {
        scheme_handler_ = std::move(handler);
        WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_);
        webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
        webkit_web_context_register_uri_scheme(context_, scheme.c_str(), on_scheme_request, this, nullptr);
    }

    Result<Window*> create_window(const WindowOptions& options, WindowObserver& observer) override {
        // The window deletes itself when GTK destroys it, so the platform keeps no ownership, only
        // the first window's view pointer.
        auto* window = new GtkWebWindow(options, observer, context_, automated_);
        if (main_view_ == nullptr) main_view_ = window->web_view();
        return static_cast<Window*>(window);
    }

    // The answer callback runs once, when a button is chosen or the dialog is otherwise dismissed,
    // in which case it gets false since the response is not accept.
    void ask(Window* parent, const QuestionBox& box, std::function<void(bool)> answer) override {
        auto* gtk_parent = dynamic_cast<GtkWebWindow*>(parent);
        GtkWidget* dialog = gtk_message_dialog_new(
            gtk_parent ? gtk_parent->native_window() : nullptr,
            static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
            message_type(box.kind), GTK_BUTTONS_NONE, "%s", box.message.c_str());
        gtk_window_set_title(GTK_WINDOW(dialog), box.title.c_str());
        gtk_dialog_add_button(GTK_DIALOG(dialog), box.reject_label.c_str(), GTK_RESPONSE_REJECT);
        gtk_dialog_add_button(GTK_DIALOG(dialog), box.accept_label.c_str(), GTK_RESPONSE_ACCEPT);
        gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
        // The heap copy is freed by the closure's destroy notify, which runs when the handler is
        // disconnected or the dialog is destroyed.
        auto* pending = new std::function<void(bool)>(std::move(answer));
        g_signal_connect_data(dialog, "response", G_CALLBACK(on_question_response), pending,
                              [](gpointer data, GClosure*) { delete static_cast<std::function<void(bool)>*>(data); },
                              GConnectFlags{});
        // A box asked over a window that is not on screen yet would end up hidden
        // behind it once it appears, so it waits for its owner.
        GtkWidget* owner = gtk_parent ? GTK_WIDGET(gtk_parent->native_window()) : nullptr;
        // g_signal_connect_object ties the map handler to the dialog, so it is dropped if the
        // dialog goes first; swapped connection passes the dialog as the first argument.
        if (owner && !gtk_widget_get_mapped(owner))
            g_signal_connect_object(owner, "map", G_CALLBACK(show_when_owner_appears), dialog, G_CONNECT_SWAPPED);
        else
            gtk_widget_show(dialog);
    }

    Result<void> open_address(const std::string& address) override {
        GError* error = nullptr;
        if (!g_app_info_launch_default_for_uri(address.c_str(), nullptr, &error))
            return make_error(take_error(error));
        return {};
    }

    Result<void> launch_program(const std::filesystem::path& program,
                                const std::vector<std::string>& arguments) override {
        // argv points into parts, so parts must stay alive until g_spawn_async returns; the
        // trailing nullptr ends the array.
        std::vector<std::string> parts{program.string()};
        parts.insert(parts.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& part : parts) argv.push_back(part.data());
        argv.push_back(nullptr);
        GError* error = nullptr;
        // Without G_SPAWN_SEARCH_PATH the program is not looked up on PATH, so it must be given as
        // a path; the child is not waited for.
        if (!g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, &error))
            return make_error(take_error(error));
        return {};
    }

    Result<std::string> machine_id() override {
        gchar* contents = nullptr;
        GError* error = nullptr;
        if (!g_file_get_contents("/etc/machine-id", &contents, nullptr, &error))
            return make_error(take_error(error));
        // The contents are returned as read, so a trailing newline in the file stays in the
        // result.
        std::string text = contents;
        g_free(contents);
        return text;
    }

    std::string platform_name() const override { return "linux"; }
    std::filesystem::path roaming_data_dir() const override { return roaming_dir_; }
    std::filesystem::path local_data_dir() const override { return local_dir_; }

    // The task runs once on the GTK main loop; returning G_SOURCE_REMOVE ends the source, and its
    // destroy notify then frees the heap copy.
    void post_to_main(std::function<void()> task) override {
        g_idle_add_full(
            G_PRIORITY_DEFAULT,
            [](gpointer data) -> gboolean {
                (*static_cast<std::function<void()>*>(data))();
                return G_SOURCE_REMOVE;
            },
            new std::function<void()>(std::move(task)),
            [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    }

    void run_event_loop() override { gtk_main(); }
    void quit_event_loop() override { gtk_main_quit(); }

private:
    // Persistent per-user web data (local storage, cookies, cache) in the local folder.
    WebKitWebContext* make_web_context() const {
        const std::string data_dir = (local_dir_ / "webview").string();
        const std::string cache_dir = (local_dir_ / "webview-cache").string();
        auto* data_manager = WEBKIT_WEBSITE_DATA_MANAGER(
            g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", data_dir.c_str(),
                         "base-cache-directory", cache_dir.c_str(), nullptr));
        // The context takes its own reference to the data manager, so the local one is released
        // afterwards.
        WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data_manager);
        const std::string cookies = (local_dir_ / "webview" / "cookies.sqlite").string();
        webkit_cookie_manager_set_persistent_storage(webkit_web_context_get_cookie_manager(context),
                                                     cookies.c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
        g_object_unref(data_manager);
        return context;
    }

    static void show_when_owner_appears(GtkWidget* dialog, GtkWidget* owner) {
        // Disconnects itself first so later map events of the owner do not show the dialog again.
        g_signal_handlers_disconnect_by_func(owner, reinterpret_cast<gpointer>(show_when_owner_appears), dialog);
        gtk_widget_show(dialog);
    }

    static void on_question_response(GtkDialog* dialog, gint response, gpointer data) {
        // Copies the callback before destroying the dialog, because destruction runs the destroy
        // notify that deletes the stored function.
        auto answer = *static_cast<std::function<void(bool)>*>(data);
        gtk_widget_destroy(GTK_WIDGET(dialog));
        answer(response == GTK_RESPONSE_ACCEPT);
    }

    static void on_scheme_request(WebKitURISchemeRequest* request, gpointer self) {
        auto* platform = static_cast<GtkPlatform*>(self);
        // A handler failure is reported to WebKit as not found with the handler's message, and no
        // response body is sent.
        auto result = platform->scheme_handler_(webkit_uri_scheme_request_get_uri(request));
        if (!result) {
            GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, result.error().c_str());
            webkit_uri_scheme_request_finish_error(request, error);
            g_error_free(error);
            return;
        }
        WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
        finish_with(request, std::move(result.value()), origin_of(webkit_web_view_get_uri(view)));
    }

    // Status 200 with exactly two headers; the body is handed over without a copy.
    static void finish_with(WebKitURISchemeRequest* request, SchemeResponse answer, const std::string& origin) {
        // The body string moves to the heap and is deleted by the GBytes free function when the
        // last reference drops, after WebKit finishes reading the stream.
        auto* body = new std::string(std::move(answer.body));
        GBytes* bytes = g_bytes_new_with_free_func(body->data(), body->size(),
                                                   [](gpointer b) { delete static_cast<std::string*>(b); }, body);
        GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
        WebKitURISchemeResponse* response =
            webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
        webkit_uri_scheme_response_set_status(response, 200, nullptr);
        // The loader takes the type from the response's own field, while a page's
        // fetch sees only the header map: both must carry it.
        webkit_uri_scheme_response_set_content_type(response, answer.content_type.c_str());
        SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
        soup_message_headers_append(headers, "Content-Type", answer.content_type.c_str());
        // The value is the origin of the page in the requesting view; it is empty when that page
        // address has no host.
        soup_message_headers_append(headers, "Access-Control-Allow-Origin", origin.c_str());
        webkit_uri_scheme_response_set_http_headers(response, headers);
        webkit_uri_scheme_request_finish_with_response(request, response);
        // WebKit holds its own references once the request is finished, so the local ones are
        // released here.
        g_object_unref(response);
        g_object_unref(stream);
        g_bytes_unref(bytes);
    }

    std::filesystem::path roaming_dir_;
    std::filesystem::path local_dir_;
    WebKitWebContext* context_ = nullptr;
    Automation automation_;
    bool automated_ = false;
    WebKitWebView* main_view_ = nullptr;
    SchemeHandler scheme_handler_;
};

}  // namespace

Result<std::unique_ptr<Platform>> make_gtk_platform(const GtkPlatformConfig& config) {
    // Null argc and argv mean GTK sees no command-line options; failure here means no display
    // could be opened.
    if (!gtk_init_check(nullptr, nullptr)) return make_error("cannot open the display");
    return std::unique_ptr<Platform>(new GtkPlatform(config));
}

}  // namespace tembu::platform

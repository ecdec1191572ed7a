/*
 * Runs a bare WebKit view on floor.html from the bundled assets and answers each page message as
 * soon as it arrives, giving a baseline for comparison. Every message is first stamped by the
 * RoundTripLog. A call gets a JavaScript reply, and an end message schedules the window's
 * destruction, which quits gtk_main so that run_floor can return the log. The signal handler
 * reaches Floor through its address, so Floor must stay alive until gtk_main returns.
 */
#include "floor.hpp"

#include <webkit2/webkit2.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "assets/table.hpp"
#include "bare_web.hpp"

namespace tembu::bench {

namespace {

struct Floor {
    RoundTripLog log;
    GtkWindow* window = nullptr;
    WebKitWebView* view = nullptr;
};

// The page posts the number of its reply function; nothing else becomes a script.
bool is_callback_id(const std::string& text) {
    // At most ten characters, all digits. Example: "42" passes and becomes the script
    // "window._42(true);".
    return !text.empty() && text.size() <= 10 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

void answer(WebKitWebView* view, const std::string& id) {
    if (!is_callback_id(id)) return;
    const std::string script = "window._" + id + "(true);";
    webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
}

// Not from inside the view's own signal.
void destroy_later(GtkWindow* window) {
    g_idle_add(
        [](gpointer w) -> gboolean {
            gtk_widget_destroy(GTK_WIDGET(w));
            return G_SOURCE_REMOVE;
        },
        window);
}

void on_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
    // The time is taken before the string conversion, so that work does not count toward the round
    // trip.
    const auto at = Clock::now();
    auto& floor = *static_cast<Floor*>(data);
    char* chars = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
    const std::string text = chars ? chars : "";
    g_free(chars);
    switch (floor.log.record(text, at)) {
        case Arrival::call: answer(floor.view, text); break;
        case Arrival::end: destroy_later(floor.window); break;
        case Arrival::marker: break;
    }
}

}  // namespace

RoundTripLog run_floor(const std::filesystem::path& data_dir) {
    const assets::Resolver resolver(assets::bundled_assets(), "tembu");
    WebKitWebContext* context = make_bare_context(data_dir, resolver);
    Floor floor;
    WebKitUserContentManager* manager = webkit_user_content_manager_new();
    // The handler receives &floor, a local of this frame that lives until gtk_main returns below.
    g_signal_connect(manager, "script-message-received::floor", G_CALLBACK(on_message), &floor);
    webkit_user_content_manager_register_script_message_handler(manager, "floor");
    floor.view = WEBKIT_WEB_VIEW(
        g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", manager, nullptr));
    g_object_unref(manager);
    floor.window = make_bare_window(floor.view);
    g_signal_connect(floor.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    webkit_web_view_load_uri(floor.view, "tembu://localhost/floor.html");
    gtk_main();
    // Released only after the loop ends, because the view needed the context while it ran.
    g_object_unref(context);
    return std::move(floor.log);
}

}  // namespace tembu::bench

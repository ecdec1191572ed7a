/*
 * Builds one GTK toplevel holding a WebKit view, injects the page script, and forwards page
 * messages and window life events to the observer. The constructor wires a content manager
 * listening on the shell channel before the view exists, connects the window signals, then loads
 * the address. Closing is decided by the observer; when GTK destroys the window, the observer
 * hears it first and then the object deletes itself.
 */
#include "platform/gtk/gtk_window.hpp"

namespace tembu::platform {

namespace {

// Must equal the detail in the "script-message-received::shell" signal name connected in the
// constructor.
constexpr const char* kMessageChannel = "shell";

WebKitUserContentManager* make_content_manager(const std::string& page_script) {
    WebKitUserContentManager* manager = webkit_user_content_manager_new();
    // Injected into the top frame only and at document start, so it runs before any script of the
    // page itself.
    WebKitUserScript* script = webkit_user_script_new(
        page_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
    return manager;
}

void apply_geometry(GtkWindow* window, const WindowOptions& options) {
    gtk_window_set_title(window, options.title.c_str());
    gtk_window_set_default_size(window, options.width, options.height);
    // Minimum size hints are set only when at least one minimum is positive; otherwise none are
    // applied.
    if (options.min_width > 0 || options.min_height > 0) {
        GdkGeometry hints{};
        hints.min_width = options.min_width;
        hints.min_height = options.min_height;
        gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
    }
    gtk_window_set_resizable(window, options.resizable);
    gtk_window_set_decorated(window, options.decorations);
    gtk_window_set_accept_focus(window, TRUE);
    gtk_window_set_focus_on_map(window, options.focused);
}

}  // namespace

GtkWebWindow::GtkWebWindow(const WindowOptions& options, WindowObserver& observer,
                           WebKitWebContext* context, bool controlled_by_automation)
    : label_(options.label), observer_(observer) {
    window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    apply_geometry(window_, options);

    WebKitUserContentManager* manager = make_content_manager(options.page_script);
    // Connect before registering, so no early message is missed.
    g_signal_connect(manager, "script-message-received::shell", G_CALLBACK(on_script_message), this);
    webkit_user_content_manager_register_script_message_handler(manager, kMessageChannel);

    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                         "user-content-manager", manager,
                                         "is-controlled-by-automation", controlled_by_automation,
                                         nullptr));
    // The view holds its own reference to the manager, so this one is released.
    g_object_unref(manager);
#ifdef TEMBU_AUTOMATION
    // Test builds print page console messages, so a failing test shows why.
    webkit_settings_set_enable_write_console_messages_to_stdout(webkit_web_view_get_settings(view_), TRUE);
#endif
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));

    g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete_event), this);
    g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
    g_signal_connect(view_, "close", G_CALLBACK(on_view_close), this);

    gtk_widget_show(GTK_WIDGET(view_));
    // The address is loaded before the window is shown, and with visible false the window stays
    // hidden until show is called.
    webkit_web_view_load_uri(view_, options.url.c_str());
    if (options.visible) show();
}

void GtkWebWindow::show() { gtk_window_present(window_); }

void GtkWebWindow::maximize() { gtk_window_maximize(window_); }

void GtkWebWindow::destroy() { gtk_widget_destroy(GTK_WIDGET(window_)); }

void GtkWebWindow::run_script(const std::string& script) {
    webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()),
                                        nullptr, nullptr, nullptr, nullptr, nullptr);
}

std::string GtkWebWindow::page_url() const {
    const char* uri = webkit_web_view_get_uri(view_);
    return uri ? uri : "";
}

void GtkWebWindow::on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                     gpointer self) {
    auto* window = static_cast<GtkWebWindow*>(self);
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    // Pages post text; anything else is handed on as its JSON form.
    char* chars = jsc_value_is_string(value) ? jsc_value_to_string(value) : jsc_value_to_json(value, 0);
    std::string text = chars ? chars : "";
    g_free(chars);
    window->observer_.on_page_message(window->label_, window->page_url(), text);
}

gboolean GtkWebWindow::on_delete_event(GtkWidget*, GdkEvent*, gpointer self) {
    auto* window = static_cast<GtkWebWindow*>(self);
    // Returning TRUE stops GTK from destroying the window, so an observer answering true keeps it
    // open.
    return window->observer_.on_close_requested(window->label_) ? TRUE : FALSE;
}

void GtkWebWindow::on_destroy(GtkWidget*, gpointer self) {
    auto* window = static_cast<GtkWebWindow*>(self);
    window->observer_.on_destroyed(window->label_);
    // The object is gone after this line, so nothing may use it or its pointers afterwards.
    delete window;
}

// A page calling window.close() leads here and destroys the whole native window.
void GtkWebWindow::on_view_close(WebKitWebView*, gpointer self) {
    static_cast<GtkWebWindow*>(self)->destroy();
}

}  // namespace tembu::platform

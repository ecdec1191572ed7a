/*
 * Declares the GTK window type that pairs one native window with one web view and reports page
 * messages and close events to a WindowObserver. Its destructor is private, so only its own
 * destroy handler deletes it.
 */
#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "platform/platform.hpp"

namespace tembu::platform {

// One native window with one web view. It deletes itself when GTK destroys
// the window, after telling the observer.
class GtkWebWindow final : public Window {
public:
    GtkWebWindow(const WindowOptions& options, WindowObserver& observer, WebKitWebContext* context,
                 bool controlled_by_automation);

    void show() override;
    void maximize() override;
    void destroy() override;
    void run_script(const std::string& script) override;
    std::string page_url() const override;

    // Both pointers stay valid only until GTK destroys the window, which also deletes this object.
    GtkWindow* native_window() const { return window_; }
    WebKitWebView* web_view() const { return view_; }

private:
    // Private so no caller deletes the window directly; deletion happens only in on_destroy.
    ~GtkWebWindow() override = default;

    static void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self);
    static gboolean on_delete_event(GtkWidget*, GdkEvent*, gpointer self);
    static void on_destroy(GtkWidget*, gpointer self);
    static void on_view_close(WebKitWebView*, gpointer self);

    std::string label_;
    WindowObserver& observer_;
    GtkWindow* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
};

}  // namespace tembu::platform

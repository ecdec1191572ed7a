#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

namespace tembu::platform {

// WebDriver support, compiled only into test builds and active only when the
// driver started us (it sets WEBKIT_INSPECTOR_SERVER). A shipped binary has none.
class Automation {
public:
    using MainViewSource = std::function<WebKitWebView*()>;

    // Returns whether web views must be created as automation-controlled.
    bool enable(WebKitWebContext* context, const std::string& app_name, const std::string& app_version,
                MainViewSource main_view);
    bool active() const { return active_; }

private:
    static void on_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self);
    static WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer self);

    bool active_ = false;
    bool main_view_handed_ = false;
    std::string app_name_;
    std::string app_version_;
    MainViewSource main_view_;
};

}  // namespace tembu::platform

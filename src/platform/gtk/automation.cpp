/*
 * Lets a WebDriver session drive the app's main web view in builds with TEMBU_AUTOMATION defined.
 * enable stores the app identity and a source for the main view, then listens for automation
 * starting; on_started labels the session and waits for view requests, which on_create_web_view
 * answers once with the main view.
 */
#include "platform/gtk/automation.hpp"

#include <cstdio>
#include <cstdlib>

namespace tembu::platform {

namespace {

void set_application_info(WebKitAutomationSession* session, const std::string& name,
                          const std::string& version) {
    // sscanf leaves unparsed parts at zero, so "2.1" reports 2.1.0 and unparsable text reports
    // 0.0.0.
    unsigned major = 0, minor = 0, micro = 0;
    std::sscanf(version.c_str(), "%u.%u.%u", &major, &minor, &micro);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, name.c_str());
    webkit_application_info_set_version(info, major, minor, micro);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
}

}  // namespace

bool Automation::enable(WebKitWebContext* context, const std::string& app_name,
                        const std::string& app_version, MainViewSource main_view) {
#ifdef TEMBU_AUTOMATION
    // Without the inspector server variable no session can start, so nothing is connected and the
    // result stays false.
    if (std::getenv("WEBKIT_INSPECTOR_SERVER") == nullptr) return false;
    app_name_ = app_name;
    app_version_ = app_version;
    main_view_ = std::move(main_view);
    webkit_web_context_set_automation_allowed(context, TRUE);
    g_signal_connect(context, "automation-started", G_CALLBACK(on_started), this);
    active_ = true;
#else
    (void)context, (void)app_name, (void)app_version, (void)main_view;
#endif
    return active_;
}

void Automation::on_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
    auto* automation = static_cast<Automation*>(self);
    set_application_info(session, automation->app_name_, automation->app_version_);
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), self);
}

// The driver's first browsing context is the app's own main window, so a test
// sees exactly what a user sees. The shell opens no further windows on request.
WebKitWebView* Automation::on_create_web_view(WebKitAutomationSession*, gpointer self) {
    auto* automation = static_cast<Automation*>(self);
    // The handed flag is set even when the source returns nullptr, so only the first request can
    // ever receive a view; the source reads the platform's main view at call time, which is null
    // before the first window exists.
    WebKitWebView* view = automation->main_view_handed_ ? nullptr : automation->main_view_();
    automation->main_view_handed_ = true;
    if (view == nullptr) std::fprintf(stderr, "automation: the driver asked for a window the shell does not open\n");
    return view;
}

}  // namespace tembu::platform

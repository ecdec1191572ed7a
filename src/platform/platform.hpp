#pragma once

// The only door to the operating system and the web engine. Everything above
// this header is portable and is tested against a fake implementation.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.hpp"

namespace tembu::platform {

struct WindowOptions {
    std::string label;
    std::string title;
    std::string url;  // absolute address the web view loads first
    int width = 800;
    int height = 600;
    int min_width = 0;  // 0: no minimum
    int min_height = 0;
    bool visible = true;
    bool focused = true;
    bool resizable = true;
    bool decorations = true;
    std::string page_script;  // runs at document start, top frame only
};

// What a window reports back; implemented by the shell, called on the main thread.
class WindowObserver {
public:
    virtual ~WindowObserver() = default;
    // A text posted by the window's page through the page-to-host channel.
    // page_url is the address of the window's top-level document.
    virtual void on_page_message(const std::string& label, const std::string& page_url,
                                 const std::string& text) = 0;
    // The user asked to close the window; answer true to keep it open.
    virtual bool on_close_requested(const std::string& label) = 0;
    // The native window is gone; the Window object must not be used after this.
    virtual void on_destroyed(const std::string& label) = 0;
};

class Window {
public:
    virtual ~Window() = default;
    virtual void show() = 0;
    virtual void maximize() = 0;
    // Destroys the window at once, without a close request.
    virtual void destroy() = 0;
    virtual void run_script(const std::string& script) = 0;
    virtual std::string page_url() const = 0;
};

struct SchemeResponse {
    std::string body;
    std::string content_type;
};
// Answers a request for the app origin; runs on the main thread.
using SchemeHandler = std::function<Result<SchemeResponse>(const std::string& uri)>;

enum class MessageKind { info, warning, error };

struct QuestionBox {
    std::string title;
    std::string message;
    MessageKind kind = MessageKind::info;
    std::string accept_label;  // first button, the default
    std::string reject_label;
};

class Platform {
public:
    virtual ~Platform() = default;

    // Must be called before the first window is created.
    virtual void register_app_scheme(const std::string& scheme, SchemeHandler handler) = 0;
    // The platform owns the window; it stays valid until observer.on_destroyed.
    virtual Result<Window*> create_window(const WindowOptions& options, WindowObserver& observer) = 0;

    // Shows a native message box modal to parent (or free-standing when null) and
    // answers on the main thread: true for the accept button, false otherwise.
    virtual void ask(Window* parent, const QuestionBox& box, std::function<void(bool)> answer) = 0;

    virtual Result<void> open_address(const std::string& address) = 0;
    // Starts a program without waiting for it.
    virtual Result<void> launch_program(const std::filesystem::path& program,
                                        const std::vector<std::string>& arguments) = 0;
    virtual Result<std::string> machine_id() = 0;
    virtual std::string platform_name() const = 0;

    // Per-user folders (already joined with the application identifier).
    virtual std::filesystem::path roaming_data_dir() const = 0;
    virtual std::filesystem::path local_data_dir() const = 0;

    // Thread-safe: runs task on the main thread, in posting order.
    virtual void post_to_main(std::function<void()> task) = 0;
    virtual void run_event_loop() = 0;
    virtual void quit_event_loop() = 0;
};

}  // namespace tembu::platform

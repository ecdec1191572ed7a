/*
 * Provides in-memory implementations of platform::Platform and platform::Window, so code that
 * needs a platform runs without a GUI. FakePlatform keeps every window, observer, question, opened
 * address and launched program in public fields for tests to inspect. Main-thread tasks are queued
 * until drain or run_event_loop runs them. Destroying a window goes through its on_destroy hook,
 * which tells the observer and then records the label. request_close asks the observer first and
 * destroys only when it declines to keep the window.
 */
#pragma once

// A platform that keeps everything in memory: windows record the scripts run
// in them, posted tasks wait until the test drains them.

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>

#include "platform/platform.hpp"

namespace tembu::testing {

// One reply call read back from a window's scripts: its numeric id and its parsed JSON argument.
struct Reply {
    std::uint32_t id;
    nlohmann::json value;
};

class FakeWindow final : public platform::Window {
public:
    // visible reads the options member rather than the parameter, because the parameter has
    // already been moved from. Members initialise in declaration order, and options comes first.
    explicit FakeWindow(platform::WindowOptions options) : options(std::move(options)), visible(this->options.visible) {}

    void show() override { visible = true; }
    void maximize() override { maximized = true; }
    void destroy() override { on_destroy(); }
    void run_script(const std::string& script) override { scripts.push_back(script); }
    std::string page_url() const override { return url; }

    // Reply-function calls among the scripts, in order.
    std::vector<Reply> replies() const {
        // Matches only a script of exactly this shape. Group 1 is the id, and group 2 is
        // everything up to the final ");", which must parse as JSON or parse throws.
        static const std::regex call(R"re(^window\["__reply_x"\]&&window\["__reply_x"\]\((\d+),(.*)\);$)re");
        std::vector<Reply> found;
        std::smatch match;
        for (const auto& script : scripts)
            if (std::regex_search(script, match, call))
                found.push_back({static_cast<std::uint32_t>(std::stoul(match[1])), nlohmann::json::parse(match[2].str())});
        return found;
    }

    platform::WindowOptions options;
    bool visible;
    bool maximized = false;
    std::string url;
    std::vector<std::string> scripts;
    std::function<void()> on_destroy;
};

class FakePlatform final : public platform::Platform {
public:
    void register_app_scheme(const std::string& scheme, platform::SchemeHandler handler) override {
        this->scheme = scheme;
        scheme_handler = std::move(handler);
    }

    Result<platform::Window*> create_window(const platform::WindowOptions& options,
                                            platform::WindowObserver& observer) override {
        auto window = std::make_unique<FakeWindow>(options);
        window->url = options.url;
        FakeWindow* raw = window.get();
        // The observer is captured by reference, so it must outlive the window.
        raw->on_destroy = [this, raw, &observer] {
            const std::string label = raw->options.label;
            observer.on_destroyed(label);
            destroyed.push_back(label);
        };
        // A label already in use replaces the earlier window and its observer entry.
        windows[options.label] = std::move(window);
        observers[options.label] = &observer;
        return static_cast<platform::Window*>(raw);
    }

    void ask(platform::Window* parent, const platform::QuestionBox& box, std::function<void(bool)> answer) override {
        questions.push_back({parent, box});
        // Answers at once only when next_answer is set. Otherwise the callback is dropped and the
        // question is just recorded.
        if (next_answer) answer(*next_answer);
    }

    Result<void> open_address(const std::string& address) override {
        opened.push_back(address);
        return {};
    }

    Result<void> launch_program(const std::filesystem::path& program,
                                const std::vector<std::string>& arguments) override {
        launched.push_back({program, arguments});
        return {};
    }

    Result<std::string> machine_id() override { return machine_id_source; }
    std::string platform_name() const override { return "fakeos"; }
    std::filesystem::path roaming_data_dir() const override { return roaming; }
    // The local folder sits under roaming, so a test only needs to set roaming.
    std::filesystem::path local_data_dir() const override { return roaming / "local"; }

    void post_to_main(std::function<void()> task) override {
        // The mutex lets other threads post while the test thread drains.
        std::lock_guard lock(mutex_);
        posted.push_back(std::move(task));
    }

    // Runs posted tasks (and what they post) until none is left.
    void drain() {
        // Takes one task at a time and runs it outside the lock, so a task can post more work
        // without deadlocking. That work runs in the same drain.
        for (;;) {
            std::function<void()> task;
            {
                std::lock_guard lock(mutex_);
                if (posted.empty()) return;
                task = std::move(posted.front());
                posted.pop_front();
            }
            task();
        }
    }

    // Returns as soon as the queue is empty instead of blocking, so the test continues after it.
    void run_event_loop() override { drain(); }
    void quit_event_loop() override { quit_requested = true; }

    FakeWindow& window(const std::string& label) { return *windows.at(label); }

    // The user presses the window's close button.
    bool request_close(const std::string& label) {
        // The observer decides. true keeps the window; false destroys it, which reports
        // on_destroyed and appends the label to destroyed.
        bool keep = observers.at(label)->on_close_requested(label);
        if (!keep) windows.at(label)->destroy();
        return keep;
    }

    std::string scheme;
    platform::SchemeHandler scheme_handler;
    std::map<std::string, std::unique_ptr<FakeWindow>> windows;
    std::map<std::string, platform::WindowObserver*> observers;
    std::vector<std::string> destroyed;
    std::vector<std::pair<platform::Window*, platform::QuestionBox>> questions;
    std::optional<bool> next_answer;
    std::vector<std::string> opened;
    std::vector<std::pair<std::filesystem::path, std::vector<std::string>>> launched;
    // machine_id returns this unchanged, including the surrounding spaces and newline.
    std::string machine_id_source = "  4c4c4544-0042  \n";
    std::filesystem::path roaming;
    bool quit_requested = false;

private:
    std::mutex mutex_;
    std::deque<std::function<void()>> posted;
};

}  // namespace tembu::testing

/*
 * Wraps a real Platform so that each window's observer is replaced by a StampingObserver, which
 * stamps page messages in the shared RoundTripLog before anything else happens. create_window
 * wraps the caller's observer, passes the wrapper to the inner platform and keeps it in
 * observers_, so it lives as long as this platform. The other Platform methods forward to the
 * inner one unchanged.
 */
#include "stamping_platform.hpp"

#include <utility>

namespace tembu::bench {

class StampingPlatform::StampingObserver final : public platform::WindowObserver {
public:
    StampingObserver(platform::WindowObserver& inner, StampingPlatform& owner) : inner_(inner), owner_(owner) {}

    void set_window(platform::Window* window) { window_ = window; }

    void on_page_message(const std::string& label, const std::string& page_url, const std::string& text) override {
        // Stamped first, before the log or the shell does any work.
        const auto at = Clock::now();
        switch (owner_.log_.record(text, at)) {
            // Only calls reach the shell's observer; the phase texts stop here.
            case Arrival::call: inner_.on_page_message(label, page_url, text); break;
            // The destroy is posted to the main loop rather than done inside this message
            // callback, and the window pointer is captured by value.
            case Arrival::end: owner_.inner_.post_to_main([window = window_] { window->destroy(); }); break;
            case Arrival::marker: break;
        }
    }

    bool on_close_requested(const std::string& label) override { return inner_.on_close_requested(label); }
    void on_destroyed(const std::string& label) override { inner_.on_destroyed(label); }

private:
    platform::WindowObserver& inner_;
    StampingPlatform& owner_;
    platform::Window* window_ = nullptr;
};

// Both references are kept, so the inner platform and the log must outlive this object.
StampingPlatform::StampingPlatform(platform::Platform& inner, RoundTripLog& log) : inner_(inner), log_(log) {}

StampingPlatform::~StampingPlatform() = default;

Result<platform::Window*> StampingPlatform::create_window(const platform::WindowOptions& options,
                                                          platform::WindowObserver& observer) {
    // The wrapper has to exist before the window so the inner platform can be given it; its window
    // pointer is known only after creation.
    auto stamping = std::make_unique<StampingObserver>(observer, *this);
    auto created = inner_.create_window(options, *stamping);
    if (created) {
        stamping->set_window(created.value());
        // If creation fails, the wrapper is destroyed when this function returns.
        observers_.push_back(std::move(stamping));
    }
    return created;
}

void StampingPlatform::register_app_scheme(const std::string& scheme, platform::SchemeHandler handler) {
    inner_.register_app_scheme(scheme, std::move(handler));
}

void StampingPlatform::ask(platform::Window* parent, const platform::QuestionBox& box,
                           std::function<void(bool)> answer) {
    inner_.ask(parent, box, std::move(answer));
}

Result<void> StampingPlatform::open_address(const std::string& address) { return inner_.open_address(address); }
Result<void> StampingPlatform::launch_program(const std::filesystem::path& program,
                                              const std::vector<std::string>& arguments) {
    return inner_.launch_program(program, arguments);
}
Result<std::string> StampingPlatform::machine_id() { return inner_.machine_id(); }
std::string StampingPlatform::platform_name() const { return inner_.platform_name(); }
std::filesystem::path StampingPlatform::roaming_data_dir() const { return inner_.roaming_data_dir(); }
std::filesystem::path StampingPlatform::local_data_dir() const { return inner_.local_data_dir(); }
void StampingPlatform::post_to_main(std::function<void()> task) { inner_.post_to_main(std::move(task)); }
void StampingPlatform::run_event_loop() { inner_.run_event_loop(); }
void StampingPlatform::quit_event_loop() { inner_.quit_event_loop(); }

}  // namespace tembu::bench

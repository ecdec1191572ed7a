/*
 * Serves as the updater's host. Events go out through the bridge to every window, and questions
 * are shown on the main thread while the asking worker blocks on a promise. A successful installer
 * launch asks the event loop to quit. The open questions and the stopping flag share one mutex, so
 * stop can answer each pending question with No exactly once.
 */
#include "app/updates.hpp"

#include "updater/direct_install.hpp"

namespace tembu::app {

ShellUpdates::ShellUpdates(platform::Platform& platform, bridge::Bridge& bridge, FirstWindow first_window,
                           std::vector<std::string> startup_arguments)
    : platform_(platform),
      bridge_(bridge),
      first_window_(std::move(first_window)),
      startup_arguments_(std::move(startup_arguments)) {}

void ShellUpdates::emit(const std::string& event, nlohmann::json payload) {
    bridge_.emit(event, std::nullopt, std::move(payload));
}

// The promise is shared by the waiting thread, the list and the dialog callback; whichever of the
// callback or stop removes it from the list sets its value, so it is set once, and after stop new
// questions return No at once.
bool ShellUpdates::ask_yes_no(const std::string& title, const std::string& text) {
    auto answer = std::make_shared<std::promise<bool>>();
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        open_questions_.push_back(answer);
    }
    platform_.post_to_main([this, title, text, answer] {
        platform::QuestionBox box{title, text, platform::MessageKind::info, "Yes", "No"};
        platform_.ask(first_window_(), box, [this, answer](bool yes) {
            std::lock_guard lock(mutex_);
            if (std::erase(open_questions_, answer) > 0) answer->set_value(yes);
        });
    });
    // Must be called off the main thread: there, this wait would keep the posted dialog from ever
    // running.
    return answer->get_future().get();
}

bool ShellUpdates::stopping() {
    std::lock_guard lock(mutex_);
    return stopping_;
}

void ShellUpdates::stop() {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (auto& question : open_questions_) question->set_value(false);
    open_questions_.clear();
}

std::filesystem::path ShellUpdates::temp_folder() { return std::filesystem::temp_directory_path(); }

// The launcher callback lets install_directly start programs through the platform.
Result<void> ShellUpdates::install(const updater::Installer& installer, bool with_elevated_task) {
    updater::InstallRequest request;
    request.installer = installer;
    request.startup_arguments = startup_arguments_;
    request.with_elevated_task = with_elevated_task;
    auto started = updater::install_directly(request, [this](const auto& program, const auto& arguments) {
        return platform_.launch_program(program, arguments);
    });
    if (!started) return started;
    // The installer takes over; the shell ends the usual way, so settings are written.
    platform_.post_to_main([this] { platform_.quit_event_loop(); });
    return {};
}

}  // namespace tembu::app

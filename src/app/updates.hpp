#pragma once

#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bridge/bridge.hpp"
#include "platform/platform.hpp"
#include "updater/updater.hpp"

namespace tembu::app {

// The update flow's view of the shell: events to every window, the question
// over the main window, the installer start and the exit that follows it.
class ShellUpdates final : public updater::UpdaterHost {
public:
    using FirstWindow = std::function<platform::Window*()>;

    ShellUpdates(platform::Platform& platform, bridge::Bridge& bridge, FirstWindow first_window,
                 std::vector<std::string> startup_arguments);

    void emit(const std::string& event, nlohmann::json payload) override;
    bool ask_yes_no(const std::string& title, const std::string& text) override;
    bool stopping() override;
    std::filesystem::path temp_folder() override;
    Result<void> install(const updater::Installer& installer, bool with_elevated_task) override;

    // The shell is ending: open questions count as No and downloads stop.
    void stop();

private:
    platform::Platform& platform_;
    bridge::Bridge& bridge_;
    FirstWindow first_window_;
    std::vector<std::string> startup_arguments_;
    std::mutex mutex_;
    bool stopping_ = false;
    std::vector<std::shared_ptr<std::promise<bool>>> open_questions_;
};

}  // namespace tembu::app

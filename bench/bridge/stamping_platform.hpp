#pragma once

#include <memory>
#include <vector>

#include "platform/platform.hpp"
#include "round_trip_log.hpp"

namespace tembu::bench {

// The real platform, with every page message stamped on arrival before the
// shell sees it. The bench page's own phase texts go no further; its final one
// closes the window, which ends the shell's event loop the usual way.
class StampingPlatform final : public platform::Platform {
public:
    StampingPlatform(platform::Platform& inner, RoundTripLog& log);
    ~StampingPlatform() override;

    void register_app_scheme(const std::string& scheme, platform::SchemeHandler handler) override;
    Result<platform::Window*> create_window(const platform::WindowOptions& options,
                                            platform::WindowObserver& observer) override;
    void ask(platform::Window* parent, const platform::QuestionBox& box, std::function<void(bool)> answer) override;
    Result<void> open_address(const std::string& address) override;
    Result<void> launch_program(const std::filesystem::path& program,
                                const std::vector<std::string>& arguments) override;
    Result<std::string> machine_id() override;
    std::string platform_name() const override;
    std::filesystem::path roaming_data_dir() const override;
    std::filesystem::path local_data_dir() const override;
    void post_to_main(std::function<void()> task) override;
    void run_event_loop() override;
    void quit_event_loop() override;

private:
    class StampingObserver;

    platform::Platform& inner_;
    RoundTripLog& log_;
    std::vector<std::unique_ptr<StampingObserver>> observers_;
};

}  // namespace tembu::bench

#pragma once

// The Windows installation steps, written against a small interface so the
// exact programs and command lines are tested without Windows.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/result.hpp"
#include "updater/install_commands.hpp"
#include "updater/package.hpp"

namespace tembu::updater {

class WindowsSystem {
public:
    virtual ~WindowsSystem() = default;
    // Runs a program, waits, and answers its exit code; nullopt when it cannot start.
    virtual std::optional<int> run_and_wait(const std::string& program, const std::vector<std::string>& arguments) = 0;
    virtual Result<void> move_file(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    // Starts a program with the "open" verb; an error carries the system's text.
    virtual Result<void> open_program(const Launch& launch) = 0;
    virtual std::optional<std::string> environment(const std::string& name) = 0;
    virtual std::filesystem::path temp_folder() = 0;
};

struct InstallRequest {
    Installer installer;
    std::filesystem::path running_program;  // the shell's own executable
    std::vector<std::string> startup_arguments;  // without the program path
    InstallMode mode = InstallMode::passive;
    std::vector<std::string> extra_arguments;
    bool with_elevated_task = false;
};

// Starts the installer. Success means the caller ends the process with status 0.
Result<void> install_on_windows(WindowsSystem& system, const InstallRequest& request);

}  // namespace tembu::updater

#pragma once

// How the Windows installers are started, as plain functions of their inputs.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tembu::updater {

enum class InstallMode { basic_ui, quiet, passive };

// A program and its parameters, joined by single spaces as the system receives them.
struct Launch {
    std::string program;
    std::string parameters;
};

// One start-up argument in the form the LAUNCHAPPARGS property takes it.
std::string escape_launch_argument(std::string_view argument);

// An installer program's parameters: mode flags, "/UPDATE", "/ARGS", the start-up
// arguments, the extra arguments.
std::vector<std::string> installer_program_arguments(InstallMode mode, const std::vector<std::string>& startup_arguments,
                                                     const std::vector<std::string>& extra_arguments);

// The same, joined by single spaces, as Windows receives them.
Launch installer_program_launch(const std::string& installer_path, InstallMode mode,
                                const std::vector<std::string>& startup_arguments,
                                const std::vector<std::string>& extra_arguments);

// msiexec below SYSTEMROOT (nullopt: plain "msiexec.exe") with /i "<package>", the mode flag,
// /promptrestart, the extra arguments, AUTOLAUNCHAPP=True and LAUNCHAPPARGS="...".
Launch installer_package_launch(const std::optional<std::string>& system_root, const std::string& package_path,
                                InstallMode mode, const std::vector<std::string>& startup_arguments,
                                const std::vector<std::string>& extra_arguments);

// "Update <program file name without every .exe> - Skip UAC".
std::string elevated_task_name(std::string_view program_file_name);

}  // namespace tembu::updater

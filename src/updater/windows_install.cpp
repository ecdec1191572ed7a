/*
 * Starts a downloaded installer on Windows through the WindowsSystem interface. A program
 * installer is opened directly. A package first tries the scheduled elevated task when the request
 * asks for it, and otherwise, or when that attempt fails, is opened with the launch built from
 * SYSTEMROOT.
 */
#include "updater/windows_install.hpp"

#include "updater/path_text.hpp"

namespace tembu::updater {
namespace {

namespace fs = std::filesystem;

// Hands the package to the scheduled task that installs without an elevation prompt.
// `package` follows the file when it was moved; true when the task took over.
bool started_elevated_task(WindowsSystem& system, const InstallRequest& request, fs::path& package) {
    const fs::path program_name = request.running_program.filename();
    const std::string task = elevated_task_name(path_text(program_name));
    // A non-zero exit, or a query that could not start (nullopt), means no task, so the caller
    // falls back.
    if (system.run_and_wait("schtasks", {"/QUERY", "/TN", task}) != 0) return false;
    // For a running program "app.exe", the package moves to "<temp>/app.msi".
    const fs::path moved = system.temp_folder() / fs::path(program_name).replace_extension(".msi");
    if (!system.move_file(package, moved)) return false;
    package = moved;
    return system.run_and_wait("schtasks", {"/RUN", "/TN", task}) == 0;
}

}  // namespace

Result<void> install_on_windows(WindowsSystem& system, const InstallRequest& request) {
    fs::path installer = request.installer.path;
    if (request.installer.kind == InstallerKind::program)
        return system.open_program(installer_program_launch(path_text(installer), request.mode,
                                                            request.startup_arguments, request.extra_arguments));
    if (request.with_elevated_task && started_elevated_task(system, request, installer)) return {};
    return system.open_program(installer_package_launch(system.environment("SYSTEMROOT"), path_text(installer),
                                                        request.mode, request.startup_arguments,
                                                        request.extra_arguments));
}

}  // namespace tembu::updater

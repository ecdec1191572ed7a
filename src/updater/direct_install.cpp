/*
 * Refuses a Windows Installer package and sets the installer's permissions to owner read, write
 * and execute only, replacing any others. It then starts the installer through launch with the
 * arguments installer_program_arguments builds for the mode.
 */
#include "updater/direct_install.hpp"

namespace tembu::updater {

Result<void> install_directly(const InstallRequest& request, const ProgramLauncher& launch) {
    if (request.installer.kind != InstallerKind::program)
        return make_error("a Windows Installer package cannot be installed on this system");
    std::error_code error;
    std::filesystem::permissions(request.installer.path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
    if (error) return make_error(error.message());
    return launch(request.installer.path,
                  installer_program_arguments(request.mode, request.startup_arguments, request.extra_arguments));
}

}  // namespace tembu::updater

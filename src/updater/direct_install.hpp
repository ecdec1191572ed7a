#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/result.hpp"
#include "updater/windows_install.hpp"

namespace tembu::updater {

using ProgramLauncher =
    std::function<Result<void>(const std::filesystem::path& program, const std::vector<std::string>& arguments)>;

// Where no Windows installer runs, the package's installer program is started
// itself, made executable, with the parameters an installer program gets on Windows.
Result<void> install_directly(const InstallRequest& request, const ProgramLauncher& launch);

}  // namespace tembu::updater

#pragma once

#include <string>
#include <vector>

#include "assets/table.hpp"
#include "common/result.hpp"

namespace tembu::app {

// Start-up to exit; the value is the process's exit status. The start-up
// arguments are not interpreted, only handed on to an update's installer.
Result<int> run_application(const assets::AssetTable& assets, std::vector<std::string> startup_arguments);

}  // namespace tembu::app

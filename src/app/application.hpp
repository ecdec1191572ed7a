#pragma once

#include "assets/table.hpp"
#include "common/result.hpp"

namespace tembu::app {

// Start-up to exit; the value is the process's exit status.
Result<int> run_application(const assets::AssetTable& assets);

}  // namespace tembu::app

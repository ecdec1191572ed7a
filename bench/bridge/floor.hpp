#pragma once

#include <filesystem>

#include "round_trip_log.hpp"

namespace tembu::bench {

// A bare web view whose page calls a bare message handler that answers at once:
// the least a round trip through the web engine costs. Web data goes to data_dir.
RoundTripLog run_floor(const std::filesystem::path& data_dir);

}  // namespace tembu::bench

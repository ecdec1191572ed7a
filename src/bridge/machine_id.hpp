#pragma once

#include "bridge/bridge.hpp"
#include "platform/platform.hpp"

namespace tembu::bridge {

// "get_machine_id": the platform's machine identifier, white space trimmed.
SyncCommand machine_id_command(platform::Platform& platform);

}  // namespace tembu::bridge

#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/platform.hpp"

namespace tembu::platform {

struct GtkPlatformConfig {
    std::string app_identifier;  // names the per-user folders
    std::string app_name;
    std::string app_version;
    std::span<const unsigned char> window_icon_png;  // icon of every window
};

// GTK 3 + WebKitGTK 4.1. Fails when the windowing system cannot be opened.
Result<std::unique_ptr<Platform>> make_gtk_platform(const GtkPlatformConfig& config);

}  // namespace tembu::platform

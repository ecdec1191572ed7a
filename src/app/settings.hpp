#pragma once

// The shell's compiled-in settings. There is no configuration file and no
// command-line option.

#include <string>

#include "platform/platform.hpp"

namespace tembu::app {

struct AppSettings {
    std::string product_name = "Tembu";
    std::string version = "1.0.9";
    // Names the per-user folders; changing it moves every user's data.
    std::string identifier = "id.kavro.learning.tembu.app";
    // Pages run under <scheme>://localhost; fixed, because web storage is keyed by origin.
    std::string scheme = "tembu";

    bool check_for_updates = false;
    std::string update_endpoint;    // template in URL form
    std::string update_public_key;  // Base64 of a minisign public-key file
    std::string update_target;      // platform key = target "-" arch
    std::string update_arch;

    std::string app_origin() const { return scheme + "://localhost"; }
    std::string updater_user_agent() const { return product_name + "-Updater/" + version; }
};

// The settings of this build, update server and key included.
AppSettings compiled_settings();

// The main window as it is created at start: hidden until the UI shows it.
platform::WindowOptions main_window_options(const AppSettings& settings);

}  // namespace tembu::app

/*
 * Builds the settings for a compiled build: update checks are on, the endpoint and key come from
 * build macros, and the target and architecture depend on the platform. main_window_options
 * describes the main window, which starts hidden, has a minimum size of 1280 by 720, and loads the
 * root of the app origin.
 */
#include "app/settings.hpp"

namespace tembu::app {

AppSettings compiled_settings() {
    AppSettings settings;
    settings.check_for_updates = true;
    settings.update_endpoint = TEMBU_UPDATE_ENDPOINT;
    settings.update_public_key = TEMBU_UPDATE_PUBLIC_KEY;
#ifdef _WIN32
    settings.update_target = "windows";
    // On Windows the architecture is always "i686"; on Linux it comes from the TEMBU_ARCH build
    // macro.
    settings.update_arch = "i686";
#else
    settings.update_target = "linux";
    settings.update_arch = TEMBU_ARCH;
#endif
    return settings;
}

platform::WindowOptions main_window_options(const AppSettings& settings) {
    platform::WindowOptions options;
    options.label = "main";
    options.title = settings.product_name;
    // The start page is the origin followed by "/".
    options.url = settings.app_origin() + "/";
    options.width = options.min_width = 1280;
    options.height = options.min_height = 720;
    // The window is created hidden.
    options.visible = false;
    options.focused = true;
    options.resizable = true;
    options.decorations = true;
    return options;
}

}  // namespace tembu::app

#include "app/settings.hpp"

namespace tembu::app {

platform::WindowOptions main_window_options(const AppSettings& settings) {
    platform::WindowOptions options;
    options.label = "main";
    options.title = settings.product_name;
    options.url = settings.app_origin() + "/";
    options.width = options.min_width = 1280;
    options.height = options.min_height = 720;
    options.visible = false;
    options.focused = true;
    options.resizable = true;
    options.decorations = true;
    return options;
}

}  // namespace tembu::app

/*
 * Runs the application from start to exit. It makes the shell secrets, the compiled settings and a
 * GTK platform carrying the window icon, then starts a Shell and runs it, returning its exit
 * status. A failure at any step before the loop returns that step's error, and the shell never
 * runs.
 */
#include "app/application.hpp"

#include <span>

#include "app/shell.hpp"
#include "platform/gtk/gtk_platform.hpp"

namespace tembu::app {

extern const std::span<const unsigned char> window_icon_png;

Result<int> run_application(const assets::AssetTable& assets, std::vector<std::string> startup_arguments) {
    auto secrets = make_shell_secrets();
    if (!secrets) return make_error(secrets.error());
    const AppSettings settings = compiled_settings();
    auto platform = platform::make_gtk_platform(
        {settings.identifier, settings.product_name, settings.version, window_icon_png});
    if (!platform) return make_error(platform.error());

    // The shell holds the platform by reference; the platform is declared first, so it is
    // destroyed after the shell.
    Shell shell(*platform.value(), settings, assets, std::move(secrets).value(), std::move(startup_arguments));
    if (auto started = shell.start(); !started) return make_error(started.error());
    return shell.run();
}

}  // namespace tembu::app

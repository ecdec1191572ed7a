// The floor of the shell's start-up: a plain WebKitGTK window on the same kind
// of web context, loading the same start page, shown once the page has loaded.

#include <webkit2/webkit2.h>

#include <filesystem>

#include "assets/resolver.hpp"
#include "assets/table.hpp"
#include "bare_web.hpp"

namespace {

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer window) {
    if (event == WEBKIT_LOAD_FINISHED) gtk_window_present(GTK_WINDOW(window));
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    const tembu::assets::Resolver resolver(tembu::assets::bundled_assets(), "tembu");
    WebKitWebContext* context =
        tembu::bench::make_bare_context(std::filesystem::path(g_get_user_data_dir()) / "tembu-bare", resolver);
    auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context));
    GtkWindow* window = tembu::bench::make_bare_window(view);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), window);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    webkit_web_view_load_uri(view, "tembu://localhost/");
    gtk_main();
    g_object_unref(context);
    return 0;
}

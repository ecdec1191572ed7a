#pragma once

// The pieces of a web window that any WebKitGTK program needs, set up the way
// the shell sets up its own, without the shell: the floor it is measured against.

#include <webkit2/webkit2.h>

#include <filesystem>

#include "assets/resolver.hpp"

namespace tembu::bench {

// Persistent web data under data_dir, and the app scheme answered from resolver,
// which must outlive the context.
WebKitWebContext* make_bare_context(const std::filesystem::path& data_dir, const assets::Resolver& resolver);

// A hidden top-level window titled "Tembu", sized like the shell's main window, holding view.
GtkWindow* make_bare_window(WebKitWebView* view);

}  // namespace tembu::bench

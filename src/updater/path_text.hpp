#pragma once

#include <filesystem>
#include <string>

namespace tembu::updater {

// A path as UTF-8 text, whatever the system's narrow encoding.
inline std::string path_text(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// UTF-8 text as a path.
inline std::filesystem::path text_path(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace tembu::updater

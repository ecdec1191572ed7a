#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tembu {

// Appends the UTF-8 form of a code point.
void append_utf8(std::string& out, char32_t code_point);

// Text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string repair_utf8(std::string_view bytes);
bool is_valid_utf8(std::string_view bytes);

// Removes Unicode white space (the White_Space property) from both ends.
std::string trim_unicode_space(std::string_view text);

}  // namespace tembu

#pragma once

#include <string>
#include <string_view>

namespace tembu {

// Appends the UTF-8 form of a code point.
void append_utf8(std::string& out, char32_t code_point);

// Removes Unicode white space (the White_Space property) from both ends of
// UTF-8 text.
std::string trim_unicode_space(std::string_view text);

}  // namespace tembu

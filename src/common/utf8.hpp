#pragma once

#include <string>

namespace tembu {

// The text itself (same buffer) when it is valid UTF-8; otherwise a copy in
// which each maximal ill-formed subsequence is replaced by U+FFFD.
std::string valid_utf8(std::string text);

}  // namespace tembu

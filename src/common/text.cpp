/*
 * Encodes code points as UTF-8 and trims Unicode white space from both ends of UTF-8 text.
 * Trimming repeatedly matches the table of whole encoded white-space characters against the start,
 * then the end, so multi-byte spaces are removed as units and never split.
 */
#include "common/text.hpp"

#include <array>

namespace tembu {

namespace {

// Every White_Space character, in its UTF-8 form.
constexpr std::array<std::string_view, 25> kWhiteSpace = {
    "\t", "\n", "\v", "\f", "\r", " ",
    "\xC2\x85",                                                      // next line
    "\xC2\xA0",                                                      // no-break space
    "\xE1\x9A\x80",                                                  // ogham space mark
    "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83",  // en quad .. hair space
    "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87",
    "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A",
    "\xE2\x80\xA8", "\xE2\x80\xA9",                                  // line and paragraph separators
    "\xE2\x80\xAF",                                                  // narrow no-break space
    "\xE2\x81\x9F",                                                  // medium mathematical space
    "\xE3\x80\x80",                                                  // ideographic space
};

// Returns the byte length of the first table entry the text starts with, or 0; entries never
// prefix one another, so the order of the scan does not change the result.
std::size_t leading_space(std::string_view text) {
    for (auto space : kWhiteSpace)
        if (text.starts_with(space)) return space.size();
    return 0;
}

std::size_t trailing_space(std::string_view text) {
    for (auto space : kWhiteSpace)
        if (text.ends_with(space)) return space.size();
    return 0;
}

}  // namespace

// Picks the shortest form by range: for 0xE9, 0xC0|(0xE9>>6) gives 0xC3 and 0x80|(0xE9&0x3F) gives
// 0xA9. Everything from 0x10000 up takes the four-byte branch.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// For "\t a\n", the front loop strips one byte twice and the back loop strips one byte, giving
// "a"; text that is all white space becomes empty.
std::string trim_unicode_space(std::string_view text) {
    while (std::size_t length = leading_space(text)) text.remove_prefix(length);
    while (std::size_t length = trailing_space(text)) text.remove_suffix(length);
    return std::string(text);
}

}  // namespace tembu

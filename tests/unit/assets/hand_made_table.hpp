#pragma once

#include <string_view>

#include "assets/table.hpp"

namespace tembu::assets::test {

struct HandMadeFile {
    std::string_view key;
    std::string_view content;
};

// Cases that the fixture pages cannot show. There is no "/index.html", so a
// missing name ends in an error instead of the start document.
inline constexpr HandMadeFile hand_made_files[] = {
    {"/caf\xEF\xBF\xBD.txt", "name with a replacement character"},
    {"/\xE2\x82\xAC.txt", "name with a euro sign"},
    {"/100%.txt", "name with a percent sign"},
    {"/guide/index.html", "<title>guide</title>"},
    {"/manual.html", "manual page"},
    {"/manual/index.html", "manual folder"},
    {"/readme.txt.html", "plain words"},
    {"/latin1.html", "caf\xE9 cr\xE8me"},
    {"/latin1.txt", "caf\xE9 cr\xE8me"},
    {"/empty.txt", ""},
};

// A table over hand_made_files, compressed with Brotli like a generated one.
const AssetTable& hand_made_table();

}  // namespace tembu::assets::test

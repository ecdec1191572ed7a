#include <gtest/gtest.h>

#include "common/text.hpp"

namespace tembu {
namespace {

TEST(TrimUnicodeSpace, RemovesEveryKindOfWhiteSpaceFromBothEndsOnly) {
    struct Case {
        const char* text;
        const char* trimmed;
    };
    const Case cases[] = {
        {"  4c4c-44 \n", "4c4c-44"},
        {"\xE3\x80\x80guid\xC2\xA0\xE2\x80\xA9", "guid"},  // ideographic, no-break, paragraph separator
        {"a b\tc", "a b\tc"},
        {"\xE2\x80\x8B" "x", "\xE2\x80\x8B" "x"},  // zero-width space is not white space
        {" \t\r\n", ""},
        {"", ""},
    };
    for (const auto& each : cases) EXPECT_EQ(trim_unicode_space(each.text), each.trimmed) << each.text;
}

}  // namespace
}  // namespace tembu

/*
 * Tests valid_utf8, which returns its text with each maximal ill-formed byte sequence replaced by
 * U+FFFD, and checks that valid text comes back in the buffer it was moved in with.
 */
#include "common/utf8.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

namespace tembu {
namespace {

using namespace std::string_view_literals;

struct Utf8Case {
    std::string_view text;
    std::string_view valid;
};

// Prints only the input text for each parameter, so a failing case is reported by its bytes.
void PrintTo(const Utf8Case& c, std::ostream* out) { *out << testing::PrintToString(c.text); }

class RepairsUtf8 : public testing::TestWithParam<Utf8Case> {};

TEST_P(RepairsUtf8, by_replacing_each_maximal_ill_formed_subsequence) {
    EXPECT_EQ(valid_utf8(std::string(GetParam().text)), GetParam().valid);
}

// A well-started sequence that is cut short, like "\xE2\x82", is one maximal subsequence and gets
// one replacement. A lead byte that cannot start a valid form (overlong, surrogate, past U+10FFFF
// or F5) gets a replacement of its own, as does each following byte; "\xE0\x80\xAF" therefore
// becomes three.
INSTANTIATE_TEST_SUITE_P(
    Texts, RepairsUtf8,
    testing::Values(Utf8Case{"", ""}, Utf8Case{"plain text", "plain text"},
                    Utf8Case{"nul \0 inside"sv, "nul \0 inside"sv},
                    Utf8Case{"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF",
                             "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF"},
                    Utf8Case{"\xFF", "\uFFFD"}, Utf8Case{"\x80", "\uFFFD"},
                    Utf8Case{"ok\xFEok\xFFok", "ok\uFFFDok\uFFFDok"},
                    Utf8Case{"end \xC3", "end \uFFFD"},
                    Utf8Case{"\xE2\x82", "\uFFFD"},
                    Utf8Case{"\xE2\x82x", "\uFFFDx"},
                    Utf8Case{"\xF0\x9F\x98", "\uFFFD"},
                    Utf8Case{"\xC3\xC3\xA9", "\uFFFD\xC3\xA9"},
                    // Overlong forms, surrogates and values past U+10FFFF.
                    Utf8Case{"\xC0\xAF", "\uFFFD\uFFFD"}, Utf8Case{"\xE0\x80\xAF", "\uFFFD\uFFFD\uFFFD"},
                    Utf8Case{"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},
                    Utf8Case{"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},
                    Utf8Case{"\xF5\x80", "\uFFFD\uFFFD"}));

TEST(ValidUtf8, keeps_the_buffer_of_valid_text) {
    // 4096 bytes plus a valid three-byte sequence is long enough to sit on the heap, so an
    // unchanged data() pointer shows the string was moved through, not copied.
    std::string text(4096, 'a');
    text += "\xE2\x82\xAC";
    const char* buffer = text.data();

    const std::string result = valid_utf8(std::move(text));

    EXPECT_EQ(result.data(), buffer);
}

}  // namespace
}  // namespace tembu

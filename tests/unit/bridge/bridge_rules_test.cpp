/*
 * Tests three bridge rules on their own: the Z85 encoder and the random invoke key built on it,
 * the pattern deciding which addresses may be opened by the system, and the character set allowed
 * in event names.
 */
#include <gtest/gtest.h>

#include <array>

#include "bridge/events.hpp"
#include "bridge/invoke_key.hpp"
#include "bridge/open_scope.hpp"

namespace tembu::bridge {
namespace {

// Z85 turns each four bytes into five characters, so these eight bytes must give exactly ten
// characters.
TEST(InvokeKey, Z85MatchesTheReferenceVector) {
    const std::array<std::uint8_t, 8> hello = {0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B};
    EXPECT_EQ(z85_encode(hello), "HelloWorld");
}

// Twenty Z85 characters carry sixteen bytes; two calls giving different keys show the key is
// generated each time rather than fixed.
TEST(InvokeKey, IsTwentyZ85CharactersAndFreshEachTime) {
    auto first = make_invoke_key();
    auto second = make_invoke_key();
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_EQ(first.value().size(), 20u);
    EXPECT_NE(first.value(), second.value());
}

TEST(OpenScope, AcceptsMailPhoneAndWebAddressesOnly) {
    struct Case {
        const char* address;
        bool allowed;
    };
    const Case cases[] = {
        {"https://meet.example.com/abc", true},
        {"http://a1", true},
        {"https://_x", true},
        {"https://wa.me/6281234", true},
        {"https://über.example", true},  // \w is Unicode-aware
        {"mailto:cs@kavro.id", true},
        {"tel:+62", false},  // "+" is not a word character
        {"tel:0812", true},
        {"https://a", false},  // nothing after the first word character
        {"https://-a.example", false},
        {"https:///path", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {" https://a.example", false},
        {"HTTPS://a.example", false},
    };
    for (const auto& each : cases) EXPECT_EQ(open_allowed(each.address), each.allowed) << each.address;
}

// Besides letters and digits, the allowed marks are "-", "/", ":" and "_"; a dot, a space, a
// non-ASCII letter, a control character and the empty name are all rejected.
TEST(EventNames, AllowLettersDigitsAndFourMarks) {
    for (const char* good : {"shell://close-requested", "open_faq", "store://change", "A9"})
        EXPECT_TRUE(is_valid_name(good)) << good;
    for (const char* bad : {"", "open faq", "a.b", "ä", "x\n"}) EXPECT_FALSE(is_valid_name(bad)) << bad;
}

}  // namespace
}  // namespace tembu::bridge

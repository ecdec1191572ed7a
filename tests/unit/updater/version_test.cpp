/*
 * Tests parse_version and compare_versions. Parsing is checked three ways: by to_string round
 * trips into canonical text, field by field, and by exact error messages that quote the offending
 * part. Comparison is checked by an ascending list compared pairwise in every combination, plus
 * cases showing that build metadata never affects order. The version helper turns a parse failure
 * into a recorded test failure, so a bad literal cannot stop the comparison loop.
 */
#include "updater/version.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace tembu::updater {
namespace {

struct ParseCase {
    std::string_view text;
    std::string_view canonical;
};

void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.text; }

class ParsesVersions : public testing::TestWithParam<ParseCase> {};

TEST_P(ParsesVersions, into_their_canonical_form) {
    const auto version = parse_version(GetParam().text);
    ASSERT_TRUE(version) << version.error();
    EXPECT_EQ(version.value().to_string(), GetParam().canonical);
}

// Any run of leading lowercase 'v' is dropped from the canonical form. Identifiers with leading
// zeros are allowed in build metadata ("001") and in alphanumeric pre-release identifiers ("0A").
// Hyphens may appear inside identifiers, and the 64-bit maximum still parses.
INSTANTIATE_TEST_SUITE_P(Texts, ParsesVersions,
                         testing::Values(ParseCase{"1.2.3", "1.2.3"}, ParseCase{"v1.0.10", "1.0.10"},
                                         ParseCase{"vvv0.0.0", "0.0.0"},
                                         ParseCase{"2.0.0-rc.1+build.5", "2.0.0-rc.1+build.5"},
                                         ParseCase{"1.0.0-0A.is.legal-too", "1.0.0-0A.is.legal-too"},
                                         ParseCase{"1.0.0+001.0", "1.0.0+001.0"},
                                         ParseCase{"1.0.0-x+y-z", "1.0.0-x+y-z"},
                                         ParseCase{"18446744073709551615.0.0", "18446744073709551615.0.0"}));

TEST(ParseVersion, keeps_fields_apart) {
    // Pre-release identifiers are split on '.', while build metadata stays one string with its
    // dots.
    const auto version = parse_version("v3.14.159-beta.2+sha.1f");
    ASSERT_TRUE(version) << version.error();
    EXPECT_EQ(version.value().major, 3u);
    EXPECT_EQ(version.value().minor, 14u);
    EXPECT_EQ(version.value().patch, 159u);
    EXPECT_EQ(version.value().pre_release, (std::vector<std::string>{"beta", "2"}));
    EXPECT_EQ(version.value().build, "sha.1f");
}

struct RejectCase {
    std::string_view text;
    std::string_view error;
};

void PrintTo(const RejectCase& c, std::ostream* out) { *out << c.text; }

class RejectsVersions : public testing::TestWithParam<RejectCase> {};

TEST_P(RejectsVersions, naming_the_fault) {
    const auto version = parse_version(GetParam().text);
    ASSERT_FALSE(version) << GetParam().text;
    EXPECT_EQ(version.error(), GetParam().error);
}

// A wrong number of dot parts quotes the whole text; every other error quotes only the failing
// component. For example, "1..3" fails on the empty middle part, quoted as ``. One past the 64-bit
// maximum is refused, so overflow is caught. Uppercase 'V' is not stripped, and stripping "vv"
// leaves empty text. Pre-release identifiers may not be empty, be numeric with a leading zero, or
// hold non-ASCII bytes. A build part may not be empty or contain '_' or a second '+'.
INSTANTIATE_TEST_SUITE_P(
    Texts, RejectsVersions,
    testing::Values(
        RejectCase{"", "empty text, expected a semantic version"},
        RejectCase{"vv", "empty text, expected a semantic version"},
        RejectCase{"1.2", "`1.2` is not of the form major.minor.patch"},
        RejectCase{"1.2.3.4", "`1.2.3.4` is not of the form major.minor.patch"},
        RejectCase{" 1.2.3", "invalid version number ` 1`"}, RejectCase{"V1.2.3", "invalid version number `V1`"},
        RejectCase{"01.2.3", "invalid version number `01`"}, RejectCase{"1..3", "invalid version number ``"},
        RejectCase{"1.2.x", "invalid version number `x`"}, RejectCase{"1.2.3a", "invalid version number `3a`"},
        RejectCase{"18446744073709551616.0.0", "invalid version number `18446744073709551616`"},
        RejectCase{"1.2.3-", "invalid pre-release identifier ``"},
        RejectCase{"1.2.3-a..b", "invalid pre-release identifier ``"},
        RejectCase{"1.2.3-01", "invalid pre-release identifier `01`"},
        RejectCase{"1.2.3-r\xC3\xA9", "invalid pre-release identifier `r\xC3\xA9`"},
        RejectCase{"1.2.3+", "invalid build identifier ``"}, RejectCase{"1.2.3+a_b", "invalid build identifier `a_b`"},
        RejectCase{"1.2.3+a+b", "invalid build identifier `a+b`"}));

// On a parse failure, records the failure and returns a default Version so the calling loop
// carries on.
Version version(std::string_view text) {
    auto parsed = parse_version(text);
    EXPECT_TRUE(parsed) << text;
    return parsed ? parsed.value() : Version{};
}

TEST(CompareVersions, orders_by_precedence) {
    // Each lower than the next.
    const std::string_view ascending[] = {"0.9.99",
                                          "1.0.0-0.3.7",
                                          "1.0.0-2",
                                          "1.0.0-10",
                                          "1.0.0-99999999999999999999",
                                          "1.0.0-100000000000000000000",
                                          "1.0.0-alpha",
                                          "1.0.0-alpha.1",
                                          "1.0.0-alpha.beta",
                                          "1.0.0-beta",
                                          "1.0.0-beta.2",
                                          "1.0.0-beta.11",
                                          "1.0.0-rc.1",
                                          "1.0.0",
                                          "1.0.9",
                                          "1.0.10",
                                          "1.1.0",
                                          "2.0.0"};
    // i <=> j gives the expected result for every pair, so each pair is checked in both directions
    // and each version equals itself. The list shows that numeric identifiers compare as numbers
    // even beyond 64 bits, that numeric ranks below alphanumeric, that a shorter identifier list
    // ranks first, and that a pre-release ranks below its release.
    for (std::size_t i = 0; i < std::size(ascending); ++i)
        for (std::size_t j = 0; j < std::size(ascending); ++j)
            EXPECT_EQ(compare_versions(version(ascending[i]), version(ascending[j])), i <=> j)
                << ascending[i] << " vs " << ascending[j];
}

TEST(CompareVersions, ignores_build_metadata) {
    // Versions that differ only in build metadata compare equal, including when one side has none.
    EXPECT_EQ(compare_versions(version("1.0.0+linux.1"), version("1.0.0+windows.2")), std::strong_ordering::equal);
    EXPECT_EQ(compare_versions(version("1.0.0-rc.1+z"), version("1.0.0-rc.1")), std::strong_ordering::equal);
}

}  // namespace
}  // namespace tembu::updater

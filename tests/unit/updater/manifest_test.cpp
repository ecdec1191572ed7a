/*
 * Checks parse_release, entry_for and endpoint_for. parse_release accepts two body shapes: a
 * platforms object keyed by target, or url and signature at the top level, which entry_for then
 * answers for any key. The rejection tables fix the exact error text for each wrong type, missing
 * field or bad value. endpoint_for's cases show placeholder filling, replacement order and
 * percent-decoding of the template.
 */
#include "updater/manifest.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace tembu::updater {
namespace {

using nlohmann::json;

// Unknown fields such as extra are ignored. The leading v of the version is dropped, so to_string
// gives 1.2.0. with_elevated_task reads as false when absent.
TEST(ParseRelease, reads_the_platforms_form) {
    const auto release = parse_release(json::parse(R"({
        "version": "v1.2.0", "notes": "Faster start-up", "pub_date": "2024-03-01T10:00:00Z", "extra": [1],
        "platforms": {
            "windows-x86_64": {"url": "https://u.example/1.2.0.msi", "signature": "c2ln", "with_elevated_task": true},
            "linux-x86_64": {"url": "https://u.example/1.2.0.zip", "signature": "c2lnMg=="}
        }})"));
    ASSERT_TRUE(release) << release.error();
    EXPECT_EQ(release.value().version.to_string(), "1.2.0");
    EXPECT_EQ(release.value().notes, "Faster start-up");

    const auto windows = entry_for(release.value(), "windows-x86_64");
    ASSERT_TRUE(windows) << windows.error();
    EXPECT_EQ(windows.value().url, "https://u.example/1.2.0.msi");
    EXPECT_EQ(windows.value().signature, "c2ln");
    EXPECT_TRUE(windows.value().with_elevated_task);

    const auto linux = entry_for(release.value(), "linux-x86_64");
    ASSERT_TRUE(linux) << linux.error();
    EXPECT_EQ(linux.value().url, "https://u.example/1.2.0.zip");
    EXPECT_FALSE(linux.value().with_elevated_task);
}

// With no platforms key, the top-level url and signature serve any target, here one never named in
// the body. name supplies the version, and a null notes reads as absent.
TEST(ParseRelease, reads_the_single_platform_form_for_any_key) {
    const auto release =
        parse_release(json::parse(R"({"name": "0.9.0-beta.1", "url": "https://u.example/p.zip", "signature": "c2ln",
                        "with_elevated_task": true, "notes": null})"));
    ASSERT_TRUE(release) << release.error();
    EXPECT_EQ(release.value().version.to_string(), "0.9.0-beta.1");
    EXPECT_EQ(release.value().notes, std::nullopt);

    const auto entry = entry_for(release.value(), "windows-i686");
    ASSERT_TRUE(entry) << entry.error();
    EXPECT_EQ(entry.value().url, "https://u.example/p.zip");
    EXPECT_EQ(entry.value().signature, "c2ln");
    EXPECT_TRUE(entry.value().with_elevated_task);
}

// name would not parse as a version, yet no error results, because version takes precedence.
TEST(ParseRelease, prefers_version_over_name) {
    const auto release = parse_release(json::parse(R"({"version": "2.0.0", "name": "nonsense", "platforms": {}})"));
    ASSERT_TRUE(release) << release.error();
    EXPECT_EQ(release.value().version.to_string(), "2.0.0");
}

struct RejectCase {
    std::string_view body;
    std::string_view error;
};

void PrintTo(const RejectCase& c, std::ostream* out) { *out << c.body; }

class RejectsReleases : public testing::TestWithParam<RejectCase> {};

TEST_P(RejectsReleases, with_the_flow_s_texts) {
    const auto release = parse_release(json::parse(GetParam().body));
    ASSERT_FALSE(release);
    EXPECT_EQ(release.error(), GetParam().error);
}

// A null version counts as missing, and name is type-checked just like version. A version needs
// three numeric parts. pub_date must be text and a real date, with check_date_time's message
// passed through. Without platforms, url is checked before signature. Non-object bodies are
// refused, and strings are described as text.
INSTANTIATE_TEST_SUITE_P(
    Bodies, RejectsReleases,
    testing::Values(RejectCase{R"(["1.0.0"])", "JSON error: expected an object, found array"},
                    RejectCase{R"("1.0.0")", "JSON error: expected an object, found text"},
                    RejectCase{R"({"platforms": {}})", "JSON error: missing field `version`"},
                    RejectCase{R"({"version": null, "platforms": {}})", "JSON error: missing field `version`"},
                    RejectCase{R"({"version": 1, "platforms": {}})",
                               "JSON error: invalid type for `version`: expected text, found number"},
                    RejectCase{R"({"name": true, "platforms": {}})",
                               "JSON error: invalid type for `name`: expected text, found boolean"},
                    RejectCase{R"({"version": "1.0", "platforms": {}})",
                               "Unable to compare version: `1.0` is not of the form major.minor.patch"},
                    RejectCase{R"({"version": "1.0.0", "notes": ["a"], "platforms": {}})",
                               "JSON error: invalid type for `notes`: expected text, found array"},
                    RejectCase{R"({"version": "1.0.0", "pub_date": 20240301, "platforms": {}})",
                               "JSON error: invalid type for `pub_date`: expected text, found number"},
                    RejectCase{R"({"version": "1.0.0", "pub_date": "2024-02-30T00:00:00Z", "platforms": {}})",
                               "invalid value for `pub_date`: input is out of range"},
                    RejectCase{R"({"version": "1.0.0", "platforms": []})",
                               "JSON error: invalid type for `platforms`: expected object, found array"},
                    RejectCase{R"({"version": "1.0.0", "signature": "c2ln"})",
                               "the `url` field was not set on the updater response"},
                    RejectCase{R"({"version": "1.0.0", "url": "https://u.example/p.zip"})",
                               "the `signature` field was not set on the updater response"},
                    RejectCase{R"({"version": "1.0.0", "url": 7, "signature": "c2ln"})",
                               "JSON error: invalid type for `url`: expected text, found number"},
                    RejectCase{R"({"version": "1.0.0", "url": "u", "signature": "s", "with_elevated_task": "yes"})",
                               "JSON error: invalid type for `with_elevated_task`: expected boolean, found text"}));

struct EntryCase {
    std::string_view platforms;
    std::string_view error;
};

void PrintTo(const EntryCase& c, std::ostream* out) { *out << c.platforms; }

class RejectsEntries : public testing::TestWithParam<EntryCase> {};

// The key is looked up before any version comparison, so an older release fails the same way.
TEST_P(RejectsEntries, for_windows_i686) {
    // Version 0.0.1 parses fine, so each failure below comes from entry_for alone.
    auto body = json::parse(R"({"version": "0.0.1"})");
    body["platforms"] = json::parse(GetParam().platforms);
    const auto release = parse_release(body);
    ASSERT_TRUE(release) << release.error();
    const auto entry = entry_for(release.value(), "windows-i686");
    ASSERT_FALSE(entry);
    EXPECT_EQ(entry.error(), GetParam().error);
}

// A missing key and another target's entry give the same message. A matching entry must itself be
// an object, named by its key in the error, and needs url and signature as text.
INSTANTIATE_TEST_SUITE_P(
    Platforms, RejectsEntries,
    testing::Values(EntryCase{R"({})", "the platform `windows-i686` was not found on the response `platforms` object"},
                    EntryCase{R"({"windows-x86_64": {"url": "u", "signature": "s"}})",
                              "the platform `windows-i686` was not found on the response `platforms` object"},
                    EntryCase{R"({"windows-i686": {"signature": "s"}})", "JSON error: missing field `url`"},
                    EntryCase{R"({"windows-i686": {"url": "u"}})", "JSON error: missing field `signature`"},
                    EntryCase{R"({"windows-i686": {"url": "u", "signature": 5}})",
                              "JSON error: invalid type for `signature`: expected text, found number"},
                    EntryCase{R"({"windows-i686": "u"})",
                              "JSON error: invalid type for `windows-i686`: expected object, found text"}));

struct EndpointCase {
    std::string_view url_template;
    std::string_view endpoint;
};

void PrintTo(const EndpointCase& c, std::ostream* out) { *out << c.url_template; }

class FillsEndpoints : public testing::TestWithParam<EndpointCase> {};

TEST_P(FillsEndpoints, for_version_1_0_9_on_windows_x86_64) {
    EXPECT_EQ(endpoint_for(GetParam().url_template, "1.0.9", "windows", "x86_64"), GetParam().endpoint);
}

// Placeholders may be literal or percent-encoded in either letter case, and each may repeat. Valid
// %XX escapes are decoded, so %41 becomes A and %C3%A9 becomes é. Non-hex or cut-off escapes such
// as %zz, a bare % and %4 stay as written. Decoded bytes that are not valid UTF-8, a lone %FF or
// the truncated %E2%82, become U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Templates, FillsEndpoints,
    testing::Values(
        EndpointCase{"https://u.example/{{target}}/{{arch}}/{{current_version}}",
                     "https://u.example/windows/x86_64/1.0.9"},
        EndpointCase{
            "https://u.example/%7B%7Btarget%7D%7D/%7b%7barch%7d%7d?v={{current_version}}&again={{current_version}}",
            "https://u.example/windows/x86_64?v=1.0.9&again=1.0.9"},
        EndpointCase{"https://u.example/a%20b/%41%zz/100%/%4", "https://u.example/a b/A%zz/100%/%4"},
        EndpointCase{"https://u.example/caf%C3%A9/%FF/%E2%82", "https://u.example/caf\xC3\xA9/\uFFFD/\uFFFD"},
        EndpointCase{"https://u.example/latest.json", "https://u.example/latest.json"}));

// Each placeholder is replaced across the whole string before the next. current_version yields
// /{{target}}/{{arch}}, target then yields /{{arch}}/{{arch}}, and arch finally gives /x86/x86.
// Any other order would leave a placeholder in the result.
TEST(EndpointFor, replaces_in_order_so_later_placeholders_inside_values_are_filled) {
    EXPECT_EQ(endpoint_for("/{{current_version}}/{{arch}}", "{{target}}", "{{arch}}", "x86"), "/x86/x86");
}

// A Release whose last three fields are all empty yields the missing-url message, not the
// platform-not-found one.
TEST(EntryFor, a_release_made_without_any_entry_has_no_url) {
    const Release release{Version{}, std::nullopt, std::nullopt, std::nullopt};
    const auto entry = entry_for(release, "linux-x86_64");
    ASSERT_FALSE(entry);
    EXPECT_EQ(entry.error(), "the `url` field was not set on the updater response");
}

}  // namespace
}  // namespace tembu::updater

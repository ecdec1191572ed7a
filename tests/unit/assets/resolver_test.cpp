/*
 * Tests Resolver::resolve against three sources: the bundled fixture pages, a hand-made table, and
 * the stderr diagnostics written for fallbacks. Fixture cases compare the served body with the
 * file on disk and check the content type. Hand-made cases cover percent-escapes, invalid UTF-8,
 * misses that end in an error, and HTML repair. Diagnostic cases capture stderr around a single
 * resolve call.
 */
#include "assets/resolver.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "fixture_files.hpp"
#include "hand_made_table.hpp"

namespace tembu::assets {
namespace {

using namespace std::string_view_literals;

struct FixtureCase {
    std::string_view uri;
    std::string_view served_file;
    std::string_view content_type;
};

void PrintTo(const FixtureCase& c, std::ostream* out) { *out << testing::PrintToString(c.uri); }

class ResolvesFixturePages : public testing::TestWithParam<FixtureCase> {};

TEST_P(ResolvesFixturePages, serves_the_expected_file_and_type) {
    const FixtureCase& c = GetParam();
    // "tembu" is the accepted scheme. Other schemes or hosts, checked at the end of the list, get
    // the start document.
    const Resolver resolver(bundled_assets(), "tembu");

    const auto asset = resolver.resolve(c.uri);

    ASSERT_TRUE(asset.ok()) << asset.error();
    EXPECT_EQ(asset.value().body, test::fixture_bytes(c.served_file));
    EXPECT_EQ(asset.value().content_type, c.content_type);
}

// The root, with or without a slash, serves index.html. Names without an extension get ".html",
// and a trailing slash is dropped. Query and fragment are cut before lookup, so
// "home#/videos/watch" serves home.html. "%2E" decodes to a dot, backslashes act as slashes, and
// "." and empty segments vanish.
INSTANTIATE_TEST_SUITE_P(
    Requests, ResolvesFixturePages,
    testing::Values(
        FixtureCase{"tembu://localhost/", "index.html", "text/html"},
        FixtureCase{"tembu://localhost", "index.html", "text/html"},
        FixtureCase{"tembu://localhost/index.html", "index.html", "text/html"},
        FixtureCase{"tembu://localhost/home", "home.html", "text/html"},
        FixtureCase{"tembu://localhost/home.html", "home.html", "text/html"},
        FixtureCase{"tembu://localhost/login/access-code", "login/access-code.html", "text/html"},
        FixtureCase{"tembu://localhost/exams", "exams.html", "text/html"},
        FixtureCase{"tembu://localhost/exams/", "exams.html", "text/html"},
        FixtureCase{"tembu://localhost/videos/watch?id=5#top", "videos/watch.html", "text/html"},
        FixtureCase{"tembu://localhost/home#/videos/watch", "home.html", "text/html"},
        FixtureCase{"tembu://localhost/_app/immutable/chunks/app.js", "_app/immutable/chunks/app.js",
                    "text/javascript"},
        FixtureCase{"tembu://localhost/_app/version.json", "_app/version.json", "application/json"},
        // The start document, typed by its content rather than by ".js".
        FixtureCase{"tembu://localhost/_app/immutable/chunks/missing.js", "index.html", "text/html"},
        FixtureCase{"tembu://localhost/images/placeholders/empty.svg", "images/placeholders/empty.svg",
                    "image/svg+xml"},
        FixtureCase{"tembu://localhost/images/icons/warning%2Esvg", "images/icons/warning.svg", "image/svg+xml"},
        FixtureCase{"tembu://localhost/fonts/FakeSerif.otf", "fonts/FakeSerif.otf", "application/font-sfnt"},
        FixtureCase{"tembu://localhost/fonts/FakeSerif.woff2", "fonts/FakeSerif.woff2", "application/font-woff"},
        FixtureCase{"tembu://localhost/images/pixel.png", "images/pixel.png", "image/png"},
        FixtureCase{"tembu://localhost/images/pixel.webp", "images/pixel.webp", "image/webp"},
        FixtureCase{"tembu://localhost/login\\access-code", "login/access-code.html", "text/html"},
        FixtureCase{"tembu://localhost/images\\icons\\.\\warning.svg", "images/icons/warning.svg", "image/svg+xml"},
        FixtureCase{"tembu://localhost//videos/./watch", "videos/watch.html", "text/html"},
        // ".." stays in the key: no entry matches, so the fallbacks end at the start document.
        FixtureCase{"tembu://localhost/videos/../home", "index.html", "text/html"},
        FixtureCase{"tembu://localhost/videos/../home.html", "index.html", "text/html"},
        FixtureCase{"tembu://localhost/../index.html", "index.html", "text/html"},
        FixtureCase{"https://localhost/home", "index.html", "text/html"},
        FixtureCase{"tembu://example.org/home", "index.html", "text/html"}));

struct HandMadeCase {
    std::string_view uri;
    std::optional<std::string_view> body;  // none: nothing to serve
    std::string_view content_type;
};

void PrintTo(const HandMadeCase& c, std::ostream* out) { *out << testing::PrintToString(c.uri); }

class ResolvesHandMadeFiles : public testing::TestWithParam<HandMadeCase> {};

TEST_P(ResolvesHandMadeFiles, serves_the_expected_body_and_type) {
    const HandMadeCase& c = GetParam();
    const Resolver resolver(test::hand_made_table(), "tembu");

    const auto asset = resolver.resolve(c.uri);

    // Prints the served body or the error, so a mismatch shows why.
    ASSERT_EQ(asset.ok(), c.body.has_value()) << (asset.ok() ? "served " + asset.value().body : asset.error());
    if (c.body) {
        EXPECT_EQ(asset.value().body, *c.body);
        EXPECT_EQ(asset.value().content_type, c.content_type);
    }
}

// Escapes match in either case, and a raw 0xFF byte is replaced just like "%FF". An incomplete
// escape such as "%E2%82" or "%2" matches nothing. A lone "%" before "." stays literal. "guide"
// finds guide/index.html, "manual" prefers manual.html over manual/index.html, and "/" fails
// because this table has no start document.
INSTANTIATE_TEST_SUITE_P(
    Requests, ResolvesHandMadeFiles,
    testing::Values(
        // An escape that is not UTF-8 becomes U+FFFD before the lookup.
        HandMadeCase{"tembu://localhost/caf%FF.txt", "name with a replacement character", "text/plain"},
        HandMadeCase{"tembu://localhost/caf%ff.txt", "name with a replacement character", "text/plain"},
        HandMadeCase{"tembu://localhost/caf\xFF.txt", "name with a replacement character", "text/plain"},
        HandMadeCase{"tembu://localhost/%E2%82%AC.txt", "name with a euro sign", "text/plain"},
        HandMadeCase{"tembu://localhost/%e2%82%ac.txt", "name with a euro sign", "text/plain"},
        HandMadeCase{"tembu://localhost/%E2%82.txt", std::nullopt, ""},
        HandMadeCase{"tembu://localhost/100%25.txt", "name with a percent sign", "text/plain"},
        HandMadeCase{"tembu://localhost/100%.txt", "name with a percent sign", "text/plain"},
        HandMadeCase{"tembu://localhost/100%2.txt", std::nullopt, ""},
        HandMadeCase{"tembu://localhost/guide", "<title>guide</title>", "text/html"},
        HandMadeCase{"tembu://localhost/guide/", "<title>guide</title>", "text/html"},
        HandMadeCase{"tembu://localhost/manual", "manual page", "text/html"},
        // Typed by the requested name, not by the ".html" entry that served it.
        HandMadeCase{"tembu://localhost/readme.txt", "plain words", "text/plain"},
        // Served HTML is repaired to UTF-8; other files keep their bytes.
        HandMadeCase{"tembu://localhost/latin1.html", "caf\uFFFD cr\uFFFDme", "text/html"},
        HandMadeCase{"tembu://localhost/latin1", "caf\uFFFD cr\uFFFDme", "text/html"},
        HandMadeCase{"tembu://localhost/latin1.txt", "caf\xE9 cr\xE8me", "text/plain"},
        HandMadeCase{"tembu://localhost/empty.txt", ""sv, "text/plain"},
        HandMadeCase{"tembu://localhost/nowhere", std::nullopt, ""},
        HandMadeCase{"tembu://localhost/", std::nullopt, ""}));

struct DiagnosticCase {
    std::string_view uri;
    std::string_view diagnostic;
};

void PrintTo(const DiagnosticCase& c, std::ostream* out) { *out << testing::PrintToString(c.uri); }

class ReportsFallbacks : public testing::TestWithParam<DiagnosticCase> {};

TEST_P(ReportsFallbacks, on_one_stderr_line) {
    const Resolver resolver(bundled_assets(), "tembu");

    // Captures only the resolve call, so setup output cannot enter the compared text.
    testing::internal::CaptureStderr();
    const auto asset = resolver.resolve(GetParam().uri);
    const std::string diagnostic = testing::internal::GetCapturedStderr();

    EXPECT_TRUE(asset.ok());
    EXPECT_EQ(diagnostic, GetParam().diagnostic);
}

// An exact hit writes nothing. A fallback writes one line naming the key without its leading
// slash. Newline and NUL appear as "?", so "a%0Ab%00" still yields a single line.
INSTANTIATE_TEST_SUITE_P(
    Requests, ReportsFallbacks,
    testing::Values(DiagnosticCase{"tembu://localhost/home.html", ""},
                    DiagnosticCase{"tembu://localhost/home", "Asset `home` not found; fallback to home.html\n"},
                    DiagnosticCase{"tembu://localhost/videos",
                                   "Asset `videos` not found; fallback to videos.html\n"},
                    DiagnosticCase{"tembu://localhost/a%0Ab%00", "Asset `a?b?` not found; fallback to a?b?.html\n"}));

}  // namespace
}  // namespace tembu::assets

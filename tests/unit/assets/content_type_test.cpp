/*
 * Table-driven tests of content_type_for. The first suite uses content that matches no signature,
 * so the name alone decides. The other suites feed byte signatures and HTML openings, showing that
 * sniffing wins over the name and which near misses do not count. The PrintTo overloads make gtest
 * label each case by its name and content.
 */
#include "assets/content_type.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace tembu::assets {
namespace {

using namespace std::string_view_literals;

struct ExtensionCase {
    std::string_view name;
    std::string_view content_type;
};

// Labels a failing case by its quoted name instead of a raw dump of the struct.
void PrintTo(const ExtensionCase& c, std::ostream* out) { *out << testing::PrintToString(c.name); }

class TypesByExtension : public testing::TestWithParam<ExtensionCase> {};

// Content without a signature, so only the name decides.
TEST_P(TypesByExtension, when_the_content_has_no_signature) {
    EXPECT_EQ(content_type_for(GetParam().name, "plain words"), GetParam().content_type);
}

// Names with an unknown extension (".gz"), no extension, a dot only in a folder, a trailing slash,
// or an empty name all get text/html. ".bin" maps explicitly to application/octet-stream.
INSTANTIATE_TEST_SUITE_P(
    Names, TypesByExtension,
    testing::Values(ExtensionCase{"data.bin", "application/octet-stream"},
                    ExtensionCase{"site.css", "text/css"},
                    ExtensionCase{"site.less", "text/css"},
                    ExtensionCase{"site.sass", "text/css"},
                    ExtensionCase{"site.styl", "text/css"},
                    ExtensionCase{"scores.csv", "text/csv"},
                    ExtensionCase{"home.html", "text/html"},
                    ExtensionCase{"favicon.ico", "image/vnd.microsoft.icon"},
                    ExtensionCase{"_app/start.js", "text/javascript"},
                    ExtensionCase{"_app/start.mjs", "text/javascript"},
                    ExtensionCase{"_app/version.json", "application/json"},
                    ExtensionCase{"meta.jsonld", "application/ld+json"},
                    ExtensionCase{"intro.mp4", "video/mp4"},
                    ExtensionCase{"notes.rtf", "application/rtf"},
                    ExtensionCase{"icon.svg", "image/svg+xml"},
                    ExtensionCase{"notes.txt", "text/plain"},
                    ExtensionCase{"home", "text/html"},
                    ExtensionCase{"archive.tar.gz", "text/html"},
                    ExtensionCase{"v1.2/readme", "text/html"},
                    ExtensionCase{"scripts.js/", "text/html"},
                    ExtensionCase{"", "text/html"}));

struct SignatureCase {
    std::string_view name;
    std::string_view content;
    std::string_view content_type;
};

void PrintTo(const SignatureCase& c, std::ostream* out) {
    *out << testing::PrintToString(c.name) << " " << testing::PrintToString(c.content);
}

class TypesBySignature : public testing::TestWithParam<SignatureCase> {};

TEST_P(TypesBySignature, before_the_extension) {
    EXPECT_EQ(content_type_for(GetParam().name, GetParam().content), GetParam().content_type);
}

// Every name here is "file.bin" unless stated, so a miss shows as application/octet-stream. A RIFF
// header counts only with the WEBP form, and truncated or empty content also falls back to the
// name. A signature overrides the text/html default of "home", but an ".svg" name keeps its type
// whatever the content.
INSTANTIATE_TEST_SUITE_P(
    Binary, TypesBySignature,
    testing::Values(SignatureCase{"file.bin", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"sv, "image/png"},
                    SignatureCase{"file.bin", "RIFF\x24\0\0\0WEBPVP8 "sv, "image/webp"},
                    SignatureCase{"file.bin", "RIFF\x24\0\0\0WAVEfmt "sv, "application/octet-stream"},
                    SignatureCase{"file.bin", "\xFF\xD8\xFF\xE0"sv, "image/jpeg"},
                    SignatureCase{"file.bin", "GIF87a"sv, "image/gif"},
                    SignatureCase{"file.bin", "GIF89a\x01\0"sv, "image/gif"},
                    SignatureCase{"file.bin", "wOFF\0\x01\0\0"sv, "application/font-woff"},
                    SignatureCase{"file.bin", "wOF2OTTO"sv, "application/font-woff"},
                    SignatureCase{"file.bin", "OTTO\0\x0A"sv, "application/font-sfnt"},
                    SignatureCase{"file.bin", "\0\x01\0\0\0\x0A"sv, "application/font-sfnt"},
                    SignatureCase{"file.bin", "\0\x01\0\x01"sv, "application/octet-stream"},
                    SignatureCase{"file.bin", "%PDF-1.7"sv, "application/pdf"},
                    SignatureCase{"file.bin", "PK\x03\x04"sv, "application/zip"},
                    SignatureCase{"file.bin", "\x89PN"sv, "application/octet-stream"},
                    SignatureCase{"file.bin", ""sv, "application/octet-stream"},
                    SignatureCase{"home", "\x89PNG\r\n\x1A\n"sv, "image/png"},
                    // An ".svg" name is never sniffed.
                    SignatureCase{"icon.svg", "\x89PNG\r\n\x1A\n"sv, "image/svg+xml"},
                    SignatureCase{"icon.svg", "<html>"sv, "image/svg+xml"}));

// Up to the space or ">", tag and doctype names match case-insensitively, and blanks (space, tab,
// CR, LF, FF) may lead. A vertical tab, a leading letter, "/>" or a bare name does not count. The
// content then falls back to the ".txt" type. HTML content even overrides a ".js" name.
INSTANTIATE_TEST_SUITE_P(
    Html, TypesBySignature,
    testing::Values(SignatureCase{"notes.txt", "<html>", "text/html"},
                    SignatureCase{"notes.txt", "<html lang=\"en\">", "text/html"},
                    SignatureCase{"notes.txt", " \t\r\n\f<!DOCTYPE html>", "text/html"},
                    SignatureCase{"notes.txt", "<!doctype HTML>", "text/html"},
                    SignatureCase{"notes.txt", "<HEAD>", "text/html"},
                    SignatureCase{"notes.txt", "<script>", "text/html"},
                    SignatureCase{"notes.txt", "<iframe ", "text/html"},
                    SignatureCase{"notes.txt", "<h1>", "text/html"},
                    SignatureCase{"notes.txt", "<div>", "text/html"},
                    SignatureCase{"notes.txt", "<font>", "text/html"},
                    SignatureCase{"notes.txt", "<table>", "text/html"},
                    SignatureCase{"notes.txt", "<a href=x>", "text/html"},
                    SignatureCase{"notes.txt", "<style>", "text/html"},
                    SignatureCase{"notes.txt", "<title>", "text/html"},
                    SignatureCase{"notes.txt", "<b>", "text/html"},
                    SignatureCase{"notes.txt", "<body>", "text/html"},
                    SignatureCase{"notes.txt", "<br>", "text/html"},
                    SignatureCase{"notes.txt", "<p>", "text/html"},
                    SignatureCase{"notes.txt", "<!-- note -->", "text/html"},
                    SignatureCase{"_app/start.js", "<!DOCTYPE html>", "text/html"},
                    // Only a space or ">" ends a start tag, and only blanks may come before it.
                    SignatureCase{"notes.txt", "<html", "text/plain"},
                    SignatureCase{"notes.txt", "<pre>", "text/plain"},
                    SignatureCase{"notes.txt", "<br/>", "text/plain"},
                    SignatureCase{"notes.txt", "<h2>", "text/plain"},
                    SignatureCase{"notes.txt", "<!---->", "text/plain"},
                    SignatureCase{"notes.txt", "x<html>", "text/plain"},
                    SignatureCase{"notes.txt", "\v<html>", "text/plain"},
                    SignatureCase{"notes.txt", "   ", "text/plain"}));

}  // namespace
}  // namespace tembu::assets

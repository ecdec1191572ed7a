/*
 * Chooses a response content type in up to three stages. The leading bytes are first checked
 * against a table of file signatures, then against HTML tag openings after leading whitespace.
 * Only when both fail is the extension after the last dot looked up. Names ending in .svg skip
 * sniffing, and a missing or unknown extension yields text/html.
 */
#include "assets/content_type.hpp"

#include <optional>

namespace tembu::assets {
namespace {

using namespace std::string_view_literals;

struct Signature {
    std::string_view pattern;
    std::string_view mask;  // empty: every byte must match; else 0xFF must match, 0x00 any
    std::string_view type;
};

// Checked in this order; the first match wins.
constexpr Signature signatures[] = {
    {"\x89PNG\r\n\x1A\n"sv, ""sv, "image/png"},
    {"RIFF\0\0\0\0WEBP"sv, "\xFF\xFF\xFF\xFF\0\0\0\0\xFF\xFF\xFF\xFF"sv, "image/webp"},
    {"\xFF\xD8\xFF"sv, ""sv, "image/jpeg"},
    {"GIF87a"sv, ""sv, "image/gif"},
    {"GIF89a"sv, ""sv, "image/gif"},
    {"wOFF"sv, ""sv, "application/font-woff"},
    {"wOF2"sv, ""sv, "application/font-woff"},
    {"OTTO"sv, ""sv, "application/font-sfnt"},
    {"\0\x01\0\0"sv, ""sv, "application/font-sfnt"},
    {"%PDF-"sv, ""sv, "application/pdf"},
    {"PK\x03\x04"sv, ""sv, "application/zip"},
};

// Matched case-insensitively after leading whitespace, and only when a space
// or ">" follows, as browsers sniff HTML.
constexpr std::string_view html_starts[] = {
    "<!DOCTYPE HTML", "<HTML", "<HEAD", "<SCRIPT", "<IFRAME", "<H1", "<DIV", "<FONT", "<TABLE",
    "<A", "<STYLE", "<TITLE", "<B", "<BODY", "<BR", "<P", "<!--",
};

struct Extension {
    std::string_view extension;
    std::string_view type;
};

// Compared exactly and case-sensitively, so "a.CSS" does not find "css" and falls to the default
// type.
constexpr Extension extensions[] = {
    {"bin", "application/octet-stream"},
    {"css", "text/css"},
    {"less", "text/css"},
    {"sass", "text/css"},
    {"styl", "text/css"},
    {"csv", "text/csv"},
    {"html", "text/html"},
    {"ico", "image/vnd.microsoft.icon"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"json", "application/json"},
    {"jsonld", "application/ld+json"},
    {"mp4", "video/mp4"},
    {"rtf", "application/rtf"},
    {"svg", "image/svg+xml"},
    {"txt", "text/plain"},
};

// A name with no dot, such as "about", is therefore served as text/html.
constexpr std::string_view unknown_extension_type = "text/html";

// Each content byte is ANDed with its mask byte before comparing, so a 0x00 mask position compares
// 0 with the pattern's 0 and matches any byte; this holds because the pattern has 0 wherever the
// mask does. Content shorter than the pattern never matches.
bool matches(std::string_view content, const Signature& signature) {
    if (content.size() < signature.pattern.size()) {
        return false;
    }
    for (std::size_t i = 0; i < signature.pattern.size(); ++i) {
        const auto byte = static_cast<unsigned char>(content[i]);
        const auto mask = signature.mask.empty() ? 0xFF : static_cast<unsigned char>(signature.mask[i]);
        if ((byte & mask) != static_cast<unsigned char>(signature.pattern[i])) {
            return false;
        }
    }
    return true;
}

// ASCII letters only and locale-free; bytes above 0x7F pass unchanged.
char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The table's tags are upper case, so only the content is converted. At least one byte must follow
// the tag: "<html>" matches "<HTML" because ">" follows, content of exactly "<html" fails, and
// "<abbr" does not match "<A" because "b" follows.
bool starts_with_tag(std::string_view content, std::string_view tag) {
    if (content.size() <= tag.size()) {
        return false;
    }
    for (std::size_t i = 0; i < tag.size(); ++i) {
        if (ascii_upper(content[i]) != tag[i]) {
            return false;
        }
    }
    const char next = content[tag.size()];
    return next == ' ' || next == '>';
}

bool starts_as_html(std::string_view content) {
    // Empty or whitespace-only content is never HTML.
    const auto first = content.find_first_not_of("\t\n\f\r ");
    if (first == std::string_view::npos) {
        return false;
    }
    content.remove_prefix(first);
    for (const auto tag : html_starts) {
        if (starts_with_tag(content, tag)) {
            return true;
        }
    }
    return false;
}

std::optional<std::string_view> sniffed_type(std::string_view content) {
    for (const auto& signature : signatures) {
        if (matches(content, signature)) {
            return signature.type;
        }
    }
    if (starts_as_html(content)) {
        return "text/html";
    }
    return std::nullopt;
}

std::string_view type_for_extension(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return unknown_extension_type;
    }
    const auto extension = name.substr(dot + 1);
    for (const auto& known : extensions) {
        if (known.extension == extension) {
            return known.type;
        }
    }
    return unknown_extension_type;
}

}  // namespace

std::string_view content_type_for(std::string_view name, std::string_view content) {
    // Because .svg names skip sniffing, an SVG that begins "<!-- " is served as image/svg+xml
    // rather than text/html.
    if (!name.ends_with(".svg")) {
        if (const auto sniffed = sniffed_type(content)) {
            return *sniffed;
        }
    }
    return type_for_extension(name);
}

}  // namespace tembu::assets

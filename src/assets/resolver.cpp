/*
 * Maps a web view request URI to an asset body and a content type. name_of strips the query, the
 * fragment, the app origin and a trailing slash, then percent-decodes the rest and makes it valid
 * UTF-8. find normalises a name into a table key. find_with_fallbacks tries the name, its .html
 * and /index.html forms, then the start document. resolve decompresses the entry it finds and
 * sniffs a type for the body.
 */
#include "assets/resolver.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <utility>

#include "assets/content_type.hpp"
#include "common/utf8.hpp"

namespace tembu::assets {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view start_document = "index.html";

// The path ends at the first ? or #, so "/a?b#c" gives "/a".
std::string_view without_query_or_fragment(std::string_view uri) { return uri.substr(0, uri.find_first_of("?#")); }

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The byte that a "%XX" escape at the start of the text stands for.
std::optional<char> escaped_byte(std::string_view text) {
    if (text.size() < 3 || text[0] != '%') {
        return std::nullopt;
    }
    const int high = hex_value(text[1]);
    const int low = hex_value(text[2]);
    if (high < 0 || low < 0) {
        return std::nullopt;
    }
    // Two hex digits give 0 to 255; "%2F" gives 2*16+15 = 47, a slash, which key_for then treats
    // as a separator.
    return static_cast<char>(high * 16 + low);
}

// Malformed escapes stay as they are.
std::string percent_decoded(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (const auto byte = escaped_byte(text.substr(i))) {
            bytes += *byte;
            // Skips the two hex digits; the loop's own ++i steps past the %.
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

// ".." components are kept: keys only ever meet the in-memory table, never a file system.
std::string key_for(std::string_view name) {
    // Both slash kinds split components, and empty and "." components are dropped: "a//./b\c"
    // becomes "/a/b/c", and an empty name becomes "/". Letting start reach name.size() collects
    // the final component after the last separator.
    std::string key;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
        const std::string_view component = name.substr(start, end - start);
        if (!component.empty() && component != ".") {
            key += '/';
            key += component;
        }
        start = end + 1;
    }
    return key.empty() ? "/" : key;
}

// A decoded name may hold control bytes; the diagnostic must stay one line.
std::string printable(std::string_view text) {
    std::string shown(text);
    std::replace_if(
        shown.begin(), shown.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == '\x7F'; }, '?');
    return shown;
}

void report_fallback(std::string_view name) {
    // Logged on every miss of the exact name, even when a fallback then succeeds.
    const std::string shown = printable(name);
    const std::string line = "Asset `" + shown + "` not found; fallback to " + shown + ".html\n";
    std::fputs(line.c_str(), stderr);
}

}  // namespace

Resolver::Resolver(const AssetTable& table, std::string scheme)
    : table_(table), origin_(std::move(scheme) + "://localhost") {}

Result<Asset> Resolver::resolve(std::string_view uri) const {
    const std::string name = name_of(uri);
    const AssetEntry* entry = find_with_fallbacks(name);
    if (entry == nullptr) {
        return make_error("No asset for `" + std::string(uri) + "`, not even /index.html");
    }
    auto bytes = decompress(table_, *entry);
    if (!bytes) {
        return make_error(bytes.error());
    }
    // The stored key is checked rather than the requested name, because a fallback may serve
    // index.html for a name such as "about".
    std::string body = std::string_view(entry->key).ends_with(".html") ? valid_utf8(std::move(bytes).value())
                                                                       : std::move(bytes).value();
    // The type comes from the requested name and the served body, not from the entry's key.
    const std::string_view type = content_type_for(name, body);
    return Asset{std::move(body), std::string(type)};
}

std::string Resolver::name_of(std::string_view uri) const {
    std::string_view path = without_query_or_fragment(uri);
    // A URI outside this origin becomes empty and so resolves to the start document.
    path = path.starts_with(origin_) ? path.substr(origin_.size()) : std::string_view{};
    // "/docs/" and "/docs" give the same name; the bare root "/" becomes empty.
    if (path.ends_with('/')) {
        path.remove_suffix(1);
    }
    const std::string decoded = valid_utf8(percent_decoded(path));
    // substr(1) drops the slash left after the origin, so "/about" becomes "about".
    return decoded.empty() ? std::string(start_document) : decoded.substr(1);
}

const AssetEntry* Resolver::find(std::string_view name) const {
    const std::string key = key_for(name);
    return table_.find(key.data(), key.size());
}

const AssetEntry* Resolver::find_with_fallbacks(const std::string& name) const {
    if (const AssetEntry* entry = find(name)) {
        return entry;
    }
    report_fallback(name);
    // For "about", tries "about.html" and then "about/index.html".
    for (const std::string_view suffix : {".html"sv, "/index.html"sv}) {
        if (const AssetEntry* entry = find(name + std::string(suffix))) {
            return entry;
        }
    }
    // The last resort; null only when the table has no start document.
    return find(start_document);
}

}  // namespace tembu::assets

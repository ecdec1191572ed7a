/*
 * Reads the update server's release manifest from parsed JSON and builds the URL used to ask for
 * it. parse_release checks the body in a fixed order: object, version, notes, pub_date, then
 * targets. It returns the first failure. Platform entries under "platforms" are kept as raw JSON
 * and only checked when entry_for looks up one key, so a bad entry for another platform never
 * fails the parse. Absent and null fields are treated alike throughout.
 */
#include "updater/manifest.hpp"

#include "common/utf8.hpp"
#include "updater/date_time.hpp"

namespace tembu::updater {
namespace {

using nlohmann::json;

Error json_error(const std::string& message) { return make_error("JSON error: " + message); }

Error missing_field(const std::string& name) { return json_error("missing field `" + name + "`"); }

Error field_not_set(const std::string& name) {
    return make_error("the `" + name + "` field was not set on the updater response");
}

std::string kind_of(const json& value) {
    switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "boolean";
    case json::value_t::string: return "text";
    case json::value_t::array: return "array";
    case json::value_t::object: return "object";
    // Integers, unsigned and floating values, and any other type without its own case, are all
    // named "number".
    default: return "number";
    }
}

Error wrong_type(const std::string& name, const std::string& expected, const json& value) {
    return json_error("invalid type for `" + name + "`: expected " + expected + ", found " + kind_of(value));
}

// Absent and null fields read as nothing.
const json* find_field(const json& object, const std::string& name) {
    const auto found = object.find(name);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

Result<std::optional<std::string>> optional_text(const json& object, const std::string& name) {
    const json* value = find_field(object, name);
    if (value == nullptr) return std::optional<std::string>{};
    if (!value->is_string()) return wrong_type(name, "text", *value);
    return std::optional<std::string>{value->get<std::string>()};
}

// The missing-field error comes from the caller's function, so one reader serves both error
// styles; a present value of the wrong type is always reported through wrong_type.
Result<std::string> required_text(const json& object, const std::string& name, Error (*missing)(const std::string&)) {
    auto text = optional_text(object, name);
    if (!text) return make_error(text.error());
    if (!text.value()) return missing(name);
    return std::move(*text.value());
}

Result<bool> optional_flag(const json& object, const std::string& name) {
    const json* value = find_field(object, name);
    // A missing or null flag reads as false.
    if (value == nullptr) return false;
    if (!value->is_boolean()) return wrong_type(name, "boolean", *value);
    return value->get<bool>();
}

// `missing` tells how an absent url or signature is reported.
Result<PlatformEntry> read_entry(const json& object, Error (*missing)(const std::string&)) {
    // url is read before signature, so when both are absent only url is named.
    auto url = required_text(object, "url", missing);
    if (!url) return make_error(url.error());
    auto signature = required_text(object, "signature", missing);
    if (!signature) return make_error(signature.error());
    auto elevated = optional_flag(object, "with_elevated_task");
    if (!elevated) return make_error(elevated.error());
    return PlatformEntry{std::move(url.value()), std::move(signature.value()), elevated.value()};
}

Result<Version> read_version(const json& body) {
    // A present "version" key wins even when null, which then reports it missing; "name" is read
    // only when "version" is absent.
    const char* name = body.contains("version") ? "version" : "name";
    // The lambda ignores the name it is given, so a missing "name" is still reported as missing
    // field `version`.
    auto text = required_text(body, name, [](const std::string&) { return missing_field("version"); });
    if (!text) return make_error(text.error());
    auto version = parse_version(text.value());
    if (!version) return make_error("Unable to compare version: " + version.error());
    return version;
}

Result<void> check_pub_date(const json& body) {
    auto date = optional_text(body, "pub_date");
    if (!date) return make_error(date.error());
    // The date is only validated, never stored; absent or null passes.
    if (!date.value()) return {};
    auto checked = check_date_time(*date.value());
    if (!checked) return make_error("invalid value for `pub_date`: " + checked.error());
    return {};
}

// The platforms object, or the single-platform entry when there is none.
Result<void> read_targets(const json& body, Release& release) {
    // A non-null platforms field takes precedence over any top-level url and signature, which are
    // then not read.
    if (const json* platforms = find_field(body, "platforms")) {
        if (!platforms->is_object()) return wrong_type("platforms", "object", *platforms);
        release.platforms = *platforms;
        return {};
    }
    auto single = read_entry(body, field_not_set);
    if (!single) return make_error(single.error());
    release.single = std::move(single.value());
    return {};
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a replacement that contains the pattern is
    // not replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%XX" becomes its byte; a "%" not followed by two hex digits stays as it is.
std::string percent_decoded(std::string_view text) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The i + 2 < size test ensures both digits exist, so a trailing "%" or "%4" stays as it
        // is; "a%20b" gives "a b".
        const bool escape =
            text[i] == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0;
        if (!escape) {
            decoded += text[i];
            continue;
        }
        decoded += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
        i += 2;
    }
    return decoded;
}

}  // namespace

Result<Release> parse_release(const json& body) {
    if (!body.is_object()) return json_error("expected an object, found " + kind_of(body));
    auto version = read_version(body);
    if (!version) return make_error(version.error());
    auto notes = optional_text(body, "notes");
    if (!notes) return make_error(notes.error());
    if (auto date = check_pub_date(body); !date) return make_error(date.error());

    // platforms and single start empty; read_targets fills exactly one of them on success.
    Release release{std::move(version.value()), std::move(notes.value()), std::nullopt, std::nullopt};
    if (auto targets = read_targets(body, release); !targets) return make_error(targets.error());
    return release;
}

Result<PlatformEntry> entry_for(const Release& release, const std::string& platform_key) {
    if (!release.platforms) {
        // With neither form present the result is the url-not-set error.
        if (!release.single) return field_not_set("url");
        return *release.single;
    }
    const auto found = release.platforms->find(platform_key);
    if (found == release.platforms->end())
        return make_error("the platform `" + platform_key + "` was not found on the response `platforms` object");
    if (!found->is_object()) return wrong_type(platform_key, "object", *found);
    // Missing fields inside a platform entry are reported as JSON errors, unlike the single form's
    // not-set errors.
    return read_entry(*found, missing_field);
}

std::string endpoint_for(std::string_view url_template, std::string_view current_version, std::string_view target,
                         std::string_view arch) {
    // Decoding comes before substitution, so "%7B%7Btarget%7D%7D" becomes {{target}} and is
    // replaced, while percent signs in the substituted values are left alone.
    std::string url = valid_utf8(percent_decoded(url_template));
    replace_all(url, "{{current_version}}", current_version);
    replace_all(url, "{{target}}", target);
    replace_all(url, "{{arch}}", arch);
    return url;
}

}  // namespace tembu::updater

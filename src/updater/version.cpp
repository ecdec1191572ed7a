/*
 * Parses semantic-version text into a Version and orders two versions by semver precedence.
 * parse_version strips leading 'v's and cuts off the "+build" part and then the "-pre-release"
 * part. parse_core and parse_number read the three numbers, and parse_identifiers checks the
 * dot-separated identifiers. compare_versions compares the core numbers first, then whether a
 * pre-release is present, then the pre-release identifiers pairwise through compare_identifiers.
 * Error messages quote the offending text in backticks.
 */
#include "updater/version.hpp"

#include <algorithm>
#include <charconv>
#include <tuple>

namespace tembu::updater {
namespace {

bool all_digits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool identifier_char(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// Always yields at least one part: "" gives {""}, and "1..2" gives {"1","","2"}. For the last
// part, end is npos, and substr clamps the oversized count to the rest of the text.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::string quoted(std::string_view text) { return "`" + std::string(text) + "`"; }

Result<unsigned long long> parse_number(std::string_view field) {
    unsigned long long value = 0;
    // "0" is accepted but "01" is rejected. from_chars also fails on values beyond unsigned long
    // long, which reports the same error.
    const bool leading_zero = field.size() > 1 && field.front() == '0';
    if (!all_digits(field) || leading_zero ||
        std::from_chars(field.data(), field.data() + field.size(), value).ec != std::errc{})
        return make_error("invalid version number " + quoted(field));
    return value;
}

// Numeric pre-release identifiers take no leading zero; build identifiers may.
Result<std::vector<std::string>> parse_identifiers(std::string_view text, std::string_view what, bool numeric_strict) {
    std::vector<std::string> identifiers;
    for (const auto identifier : split(text, '.')) {
        // Only identifiers made entirely of digits are checked, so pre-release "01" is rejected
        // while "0", "0a" and build "01" pass.
        const bool bad_number =
            numeric_strict && all_digits(identifier) && identifier.size() > 1 && identifier[0] == '0';
        // An empty identifier, as in "rc..1" or a trailing dot, is rejected.
        if (identifier.empty() || bad_number || !std::all_of(identifier.begin(), identifier.end(), identifier_char))
            return make_error("invalid " + std::string(what) + " identifier " + quoted(identifier));
        identifiers.emplace_back(identifier);
    }
    return identifiers;
}

Result<Version> parse_core(std::string_view core) {
    const auto fields = split(core, '.');
    if (fields.size() != 3) return make_error(quoted(core) + " is not of the form major.minor.patch");
    Version version;
    unsigned long long* targets[] = {&version.major, &version.minor, &version.patch};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        auto number = parse_number(fields[i]);
        if (!number) return make_error(number.error());
        *targets[i] = number.value();
    }
    return version;
}

std::string joined(const std::vector<std::string>& identifiers) {
    std::string text;
    for (const auto& identifier : identifiers) text += (text.empty() ? "" : ".") + identifier;
    return text;
}

std::strong_ordering compare_identifiers(const std::string& a, const std::string& b) {
    const bool a_numeric = all_digits(a);
    const bool b_numeric = all_digits(b);
    // A numeric identifier ranks below an alphanumeric one: "1" < "alpha".
    if (a_numeric != b_numeric) return a_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
    // Without leading zeros a longer number is the larger one, whatever its size.
    if (a_numeric && a.size() != b.size()) return a.size() <=> b.size();
    // Same-length numbers and alphanumeric identifiers compare bytewise, so "Beta" < "alpha"
    // because uppercase sorts first.
    return a <=> b;
}

}  // namespace

std::string Version::to_string() const {
    std::string text = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
    if (!pre_release.empty()) text += "-" + joined(pre_release);
    if (!build.empty()) text += "+" + build;
    return text;
}

Result<Version> parse_version(std::string_view text) {
    // Every leading 'v' is removed, so "vv1.0.0" parses and "vvv" becomes empty.
    text.remove_prefix(std::min(text.find_first_not_of('v'), text.size()));
    if (text.empty()) return make_error("empty text, expected a semantic version");

    // The first '+' ends the release part. A '-' after it belongs to the build, so "1.0.0+b-1" has
    // no pre-release.
    const std::size_t plus = text.find('+');
    const std::string_view build = plus == std::string_view::npos ? std::string_view{} : text.substr(plus + 1);
    const std::string_view release = text.substr(0, plus);
    // Only the first dash splits, so "1.0.0-rc-1" has the single identifier "rc-1".
    const std::size_t dash = release.find('-');

    auto version = parse_core(release.substr(0, dash));
    if (!version) return version;
    if (dash != std::string_view::npos) {
        auto identifiers = parse_identifiers(release.substr(dash + 1), "pre-release", true);
        if (!identifiers) return make_error(identifiers.error());
        version.value().pre_release = std::move(identifiers.value());
    }
    if (plus != std::string_view::npos) {
        auto identifiers = parse_identifiers(build, "build", false);
        if (!identifiers) return make_error(identifiers.error());
        // The build is only validated here and is stored as the raw text, not as split
        // identifiers.
        version.value().build = std::string(build);
    }
    return version;
}

std::strong_ordering compare_versions(const Version& a, const Version& b) {
    if (const auto core = std::tie(a.major, a.minor, a.patch) <=> std::tie(b.major, b.minor, b.patch); core != 0)
        return core;
    // If exactly one side has a pre-release, the side without one is greater. For a=1.0.0 and
    // b=1.0.0-rc.1, true <=> false gives greater. Two empty lists compare equal.
    if (a.pre_release.empty() || b.pre_release.empty()) return a.pre_release.empty() <=> b.pre_release.empty();
    // A list that is a prefix of the other is less, so "rc" < "rc.1".
    return std::lexicographical_compare_three_way(a.pre_release.begin(), a.pre_release.end(), b.pre_release.begin(),
                                                  b.pre_release.end(), compare_identifiers);
}

}  // namespace tembu::updater

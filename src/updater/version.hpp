#pragma once

#include <compare>
#include <string>
#include <string_view>
#include <vector>

#include "common/result.hpp"

namespace tembu::updater {

// A semantic version (major.minor.patch[-pre.release][+build]).
struct Version {
    unsigned long long major = 0;
    unsigned long long minor = 0;
    unsigned long long patch = 0;
    std::vector<std::string> pre_release;  // dot-separated identifiers
    std::string build;                     // kept for display, ignored in precedence

    std::string to_string() const;
};

// Leading "v" characters are ignored ("v1.0.10" is 1.0.10). The error names the fault alone;
// the manifest reports it after "Unable to compare version: ".
Result<Version> parse_version(std::string_view text);

// Semantic-version precedence: 1.0.10 > 1.0.9, 1.0.0-rc.1 < 1.0.0; build metadata ignored.
std::strong_ordering compare_versions(const Version& a, const Version& b);

}  // namespace tembu::updater

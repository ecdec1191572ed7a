#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "common/result.hpp"
#include "updater/version.hpp"

namespace tembu::updater {

// Where and how one platform's package is downloaded.
struct PlatformEntry {
    std::string url;
    std::string signature;  // Base64 of a minisign signature file
    bool with_elevated_task = false;
};

// The update server's release manifest.
struct Release {
    Version version;
    std::optional<std::string> notes;
    std::optional<nlohmann::json> platforms;  // object of platform key -> entry
    std::optional<PlatformEntry> single;      // the single-platform form, when platforms is absent
};

// Errors: "JSON error: ..." for a wrong shape, "invalid value for `pub_date`: ...",
// "the `url` field was not set on the updater response",
// "the `signature` field was not set on the updater response",
// "Unable to compare version: ..." for an unparsable version.
Result<Release> parse_release(const nlohmann::json& body);

// The entry for platform_key ("linux-x86_64", "windows-i686"); an error naming the key and
// the platforms object when platforms lacks it.
Result<PlatformEntry> entry_for(const Release& release, const std::string& platform_key);

// The endpoint template in URL form, percent-decoded (invalid UTF-8 replaced), with
// {{current_version}}, {{target}} and {{arch}} replaced in that order.
std::string endpoint_for(std::string_view url_template, std::string_view current_version, std::string_view target,
                         std::string_view arch);

}  // namespace tembu::updater

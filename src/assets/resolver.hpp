#pragma once

#include <string>
#include <string_view>

#include "assets/table.hpp"
#include "common/result.hpp"

namespace tembu::assets {

struct Asset {
    std::string body;
    std::string content_type;
};

// Answers the web view's requests for "<scheme>://localhost/..." from an asset
// table. Pages are client-routed, so a missing name falls back to its ".html",
// its "/index.html", and finally the start document "/index.html".
class Resolver {
public:
    // The table must outlive the resolver.
    Resolver(const AssetTable& table, std::string scheme);

    // An error only when not even "/index.html" exists, or the table is corrupt.
    Result<Asset> resolve(std::string_view uri) const;

private:
    std::string name_of(std::string_view uri) const;
    const AssetEntry* find(std::string_view name) const;
    const AssetEntry* find_with_fallbacks(const std::string& name) const;

    const AssetTable& table_;
    std::string origin_;
};

}  // namespace tembu::assets

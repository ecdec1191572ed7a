#pragma once

#include <string>
#include <string_view>

namespace tembu::bridge {

// Addresses the shell hands to the default handler: mail, phone and web links.
// \w is Unicode-aware, so "https://ü..." is accepted as a browser would.
inline constexpr std::string_view kOpenPattern = R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)";

bool open_allowed(const std::string& address);

}  // namespace tembu::bridge

#pragma once

#include <string_view>

namespace tembu::assets {

// The type to serve: a recognised file signature at the start of the content
// decides (except for ".svg" names), otherwise the name's extension.
std::string_view content_type_for(std::string_view name, std::string_view content);

}  // namespace tembu::assets

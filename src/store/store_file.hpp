#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace tembu::store {

Result<std::string> read_file(const std::filesystem::path& file);

// Replaces `file` through a synced temporary beside it, so a crash leaves either the
// old or the new contents. Folders it creates and the file are private to the owner.
Result<void> write_private_file(const std::filesystem::path& file, std::string_view contents);

}  // namespace tembu::store

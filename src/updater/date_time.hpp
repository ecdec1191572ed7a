#pragma once

#include <string_view>

#include "common/result.hpp"

namespace tembu::updater {

// Checks an RFC 3339 date-time ("1996-12-19T16:39:57-08:00"); the error says what is wrong.
Result<void> check_date_time(std::string_view text);

}  // namespace tembu::updater

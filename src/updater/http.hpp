#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "common/result.hpp"

namespace tembu::updater {

struct HttpRequest {
    std::string url;
    std::string accept;
    std::string user_agent;
    long max_redirects = 5;
    // Called for every piece of the body with its size and the Content-Length, if any.
    std::function<void(std::size_t piece, std::optional<std::uint64_t> content_length)> on_piece;
    std::function<bool()> cancelled;  // polled while the transfer runs
};

struct HttpResponse {
    long status = 0;
    std::string body;
};

// A GET without a time limit of its own. Transport failures are errors; any
// HTTP status is a response.
Result<HttpResponse> http_get(const HttpRequest& request);

}  // namespace tembu::updater

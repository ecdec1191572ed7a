#pragma once

// Page messages as the host sees them arrive. A bench page makes sequential
// calls in named phases: it posts "phase:<name>" before each phase, "done" at
// the end, or "failed:<reason>". A call's round trip is the time from its
// arrival to the next arrival, which the page sends only once it has the answer.

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tembu::bench {

using Clock = std::chrono::steady_clock;

enum class Arrival { call, marker, end };

struct Series {
    std::string name;
    std::vector<Clock::time_point> arrivals;
};

struct Summary {
    std::string name;
    std::size_t count = 0;
    double median_us = 0;
    double p90_us = 0;
    double p99_us = 0;
};

class RoundTripLog {
public:
    // Call first thing on arrival, with the time taken before anything else.
    Arrival record(std::string_view text, Clock::time_point at);

    // Every phase but the warm-ups.
    std::vector<Summary> summaries() const;
    // Empty unless the page reported a failure.
    const std::string& failure() const { return failure_; }

private:
    std::vector<Series> series_;
    bool open_ = false;
    std::string failure_;
};

}  // namespace tembu::bench

/*
 * Turns arrival stamps into statistics for each phase. record adds each arrival time to the open
 * phase, starts a new Series at a "phase:" marker, and closes the open phase at "done" or
 * "failed:". summaries turns each series that is not a warm-up into the gaps between consecutive
 * stamps and reports nearest-rank median, p90 and p99 in microseconds.
 */
#include "round_trip_log.hpp"

#include <algorithm>
#include <cmath>

namespace tembu::bench {

namespace {

constexpr std::string_view kPhase = "phase:";
constexpr std::string_view kFailed = "failed:";
constexpr std::string_view kWarmUp = "warmup";
// Room for a phase's arrivals, so recording never reallocates mid-phase.
constexpr std::size_t kExpectedCalls = 4096;

// Arrivals n give n - 1 intervals; zero or one arrival gives none.
std::vector<double> intervals_us(const std::vector<Clock::time_point>& arrivals) {
    std::vector<double> intervals;
    for (std::size_t i = 1; i < arrivals.size(); ++i)
        intervals.push_back(std::chrono::duration<double, std::micro>(arrivals[i] - arrivals[i - 1]).count());
    return intervals;
}

// Nearest-rank percentile of sorted values.
double percentile(const std::vector<double>& sorted, double fraction) {
    // Example: with 10 values, 0.9 gives rank 9, which is sorted[8], and 0.99 gives ceil(9.9) =
    // 10, which is sorted[9]. The clamp turns rank 0 into the first element.
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

Summary summarize(const Series& series) {
    std::vector<double> sorted = intervals_us(series.arrivals);
    std::sort(sorted.begin(), sorted.end());
    // A phase with no intervals keeps only its name, with a count and percentiles of zero.
    if (sorted.empty()) return {series.name};
    return {series.name, sorted.size(), percentile(sorted, 0.5), percentile(sorted, 0.9), percentile(sorted, 0.99)};
}

}  // namespace

Arrival RoundTripLog::record(std::string_view text, Clock::time_point at) {
    // The stamp goes into the open phase before the text is classified. This way the marker or
    // "done" that follows a phase's last call closes that call's interval, while the new series
    // starts empty.
    if (open_) series_.back().arrivals.push_back(at);
    if (text.starts_with(kPhase)) {
        series_.push_back({std::string(text.substr(kPhase.size())), {}});
        series_.back().arrivals.reserve(kExpectedCalls);
        open_ = true;
        return Arrival::marker;
    }
    if (text == "done" || text.starts_with(kFailed)) {
        // Only a failure stores a reason; "done" leaves failure_ empty.
        if (text.starts_with(kFailed)) failure_ = text.substr(kFailed.size());
        open_ = false;
        return Arrival::end;
    }
    return Arrival::call;
}

std::vector<Summary> RoundTripLog::summaries() const {
    std::vector<Summary> result;
    for (const Series& series : series_)
        if (series.name != kWarmUp) result.push_back(summarize(series));
    return result;
}

}  // namespace tembu::bench

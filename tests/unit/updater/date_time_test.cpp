/*
 * Table-driven checks of check_date_time, listing texts it must accept and texts it must reject
 * with an exact message. Accepted forms include lower-case t and z, a space in place of T, a leap
 * second, fractions of up to nine digits, numeric offsets and leap days. Rejections are grouped by
 * message: input ending early, a malformed character, a field out of range, or extra text after a
 * complete value.
 */
#include "updater/date_time.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace tembu::updater {
namespace {

class AcceptsDateTimes : public testing::TestWithParam<std::string_view> {};

TEST_P(AcceptsDateTimes, of_rfc_3339) {
    const auto checked = check_date_time(GetParam());
    EXPECT_TRUE(checked) << checked.error();
}

INSTANTIATE_TEST_SUITE_P(Texts, AcceptsDateTimes,
                         testing::Values("2024-02-29T23:59:59Z", "1996-12-19T16:39:57-08:00", "2000-02-29t00:00:00z",
                                         "2023-06-01 12:30:00+05:30", "1990-12-31T23:59:60Z",
                                         "2023-11-07T10:00:00.123456789+00:00", "0000-01-01T00:00:00.0Z",
                                         "2023-04-30T00:00:00Z"));

struct RejectCase {
    std::string_view text;
    std::string_view error;
};

// Makes gtest print the checked text in failure output instead of the struct's raw bytes.
void PrintTo(const RejectCase& c, std::ostream* out) { *out << c.text; }

class RejectsDateTimes : public testing::TestWithParam<RejectCase> {};

TEST_P(RejectsDateTimes, naming_the_fault) {
    const auto checked = check_date_time(GetParam().text);
    ASSERT_FALSE(checked) << GetParam().text;
    EXPECT_EQ(checked.error(), GetParam().error);
}

constexpr std::string_view end = "premature end of input";
constexpr std::string_view invalid = "input contains invalid characters";
constexpr std::string_view range = "input is out of range";

// Seconds and a zone are required, and offsets need a colon. A dot must be followed by digits.
// Range cases follow the calendar: April has 30 days, 2023 and 1900 have no 29 February (1900 is a
// century not divisible by 400), and 2024 stops at the 29th. Hour 24, minute 60, second 61 and
// offsets of 24 hours or 60 minutes are refused, while second 60 passes.
INSTANTIATE_TEST_SUITE_P(
    Texts, RejectsDateTimes,
    testing::Values(RejectCase{"", end}, RejectCase{"2023-06-01", end}, RejectCase{"2023-06-01T12:30:00", end},
                    RejectCase{"2023-06-01T12:30:00+05", end}, RejectCase{"2023-06-01T12:30:00.", end},
                    RejectCase{"2023-6-01T12:30:00Z", invalid}, RejectCase{"2023/06/01T12:30:00Z", invalid},
                    RejectCase{"2023-06-01X12:30:00Z", invalid}, RejectCase{"2023-06-01T12:30:00.Z", invalid},
                    RejectCase{"2023-06-01T12:30:00+0530", invalid}, RejectCase{"2023-06-01T12:30Z", invalid},
                    RejectCase{"2023-06-01T12:30:00UTC", invalid}, RejectCase{"2023-00-01T12:30:00Z", range},
                    RejectCase{"2023-13-01T12:30:00Z", range}, RejectCase{"2023-06-00T12:30:00Z", range},
                    RejectCase{"2023-04-31T12:30:00Z", range}, RejectCase{"2023-02-29T12:30:00Z", range},
                    RejectCase{"1900-02-29T12:30:00Z", range}, RejectCase{"2024-02-30T12:30:00Z", range},
                    RejectCase{"2023-06-01T24:00:00Z", range}, RejectCase{"2023-06-01T12:60:00Z", range},
                    RejectCase{"2023-06-01T12:30:61Z", range}, RejectCase{"2023-06-01T12:30:00+24:00", range},
                    RejectCase{"2023-06-01T12:30:00-05:60", range},
                    RejectCase{"2023-06-01T12:30:00Z ", "trailing input"},
                    RejectCase{"2023-06-01T12:30:00+05:30:00", "trailing input"}));

}  // namespace
}  // namespace tembu::updater

#include "updater/date_time.hpp"

#include <string>

namespace tembu::updater {
namespace {

constexpr std::string_view premature_end = "premature end of input";
constexpr std::string_view invalid_characters = "input contains invalid characters";
constexpr std::string_view out_of_range = "input is out of range";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int days_in_month(int year, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Reads left to right and keeps the first failure, so a whole grammar reads as a
// straight sequence. After a failure nothing is consumed and numbers read as their minimum,
// which keeps later range checks well-defined.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // Exactly `count` digits whose value lies in [min, max].
    int number(std::size_t count, int min, int max) {
        int value = 0;
        for (std::size_t i = 0; i < count && ok(); ++i) value = value * 10 + (digit() - '0');
        if (ok() && (value < min || value > max)) fail(out_of_range);
        return ok() ? value : min;
    }

    // Answers whether the next character is `c`, taking it if so.
    bool skip(char c) {
        if (!ok() || pos_ >= text_.size() || text_[pos_] != c) return false;
        ++pos_;
        return true;
    }

    // One digit or more.
    void digits() {
        digit();
        while (ok() && pos_ < text_.size() && is_digit(text_[pos_])) ++pos_;
    }

    void fail(std::string_view why) {
        if (ok()) error_ = why;
    }

    Result<void> finish() {
        if (ok() && pos_ != text_.size()) fail("trailing input");
        if (!ok()) return make_error(error_);
        return {};
    }

    // The next character when it is one of `choices`; '\0' after a failure.
    char one_of(std::string_view choices) {
        if (!ok()) return '\0';
        if (pos_ >= text_.size()) {
            fail(premature_end);
            return '\0';
        }
        if (choices.find(text_[pos_]) == std::string_view::npos) {
            fail(invalid_characters);
            return '\0';
        }
        return text_[pos_++];
    }

private:
    bool ok() const { return error_.empty(); }

    char digit() { return one_of("0123456789"); }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string error_;
};

}  // namespace

Result<void> check_date_time(std::string_view text) {
    Reader reader(text);
    const int year = reader.number(4, 0, 9999);
    reader.one_of("-");
    const int month = reader.number(2, 1, 12);
    reader.one_of("-");
    const int day = reader.number(2, 1, 31);
    if (day > days_in_month(year, month)) reader.fail(out_of_range);
    reader.one_of("Tt ");
    reader.number(2, 0, 23);
    reader.one_of(":");
    reader.number(2, 0, 59);
    reader.one_of(":");
    reader.number(2, 0, 60);  // 60 is a leap second
    if (reader.skip('.')) reader.digits();
    if (const char zone = reader.one_of("Zz+-"); zone == '+' || zone == '-') {
        reader.number(2, 0, 23);
        reader.one_of(":");
        reader.number(2, 0, 59);
    }
    return reader.finish();
}

}  // namespace tembu::updater

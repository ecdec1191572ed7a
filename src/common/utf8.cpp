/*
 * Replaces ill-formed UTF-8 with U+FFFD, one replacement per maximal ill-formed subsequence. A
 * first pass measures the longest valid prefix; when that is the whole text, the string is
 * returned untouched. Otherwise the prefix is copied and the rest is walked sequence by sequence,
 * with each bad run replaced.
 */
#include "common/utf8.hpp"

#include <string_view>

namespace tembu {
namespace {

constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

// Well-formed multi-byte sequences by lead byte: only the second byte has a
// range narrower than 80..BF (this excludes overlongs, surrogates and values past U+10FFFF).
struct LeadByte {
    unsigned char first;
    unsigned char last;
    std::size_t continuation_bytes;
    unsigned char second_min;
    unsigned char second_max;
};

constexpr LeadByte lead_bytes[] = {
    {0xC2, 0xDF, 1, 0x80, 0xBF},
    {0xE0, 0xE0, 2, 0xA0, 0xBF},
    {0xE1, 0xEC, 2, 0x80, 0xBF},
    {0xED, 0xED, 2, 0x80, 0x9F},
    {0xEE, 0xEF, 2, 0x80, 0xBF},
    {0xF0, 0xF0, 3, 0x90, 0xBF},
    {0xF1, 0xF3, 3, 0x80, 0xBF},
    {0xF4, 0xF4, 3, 0x80, 0x8F},
};

struct Sequence {
    std::size_t length;  // when ill-formed: of the maximal ill-formed subsequence
    bool valid;
};

const LeadByte* lead_byte_of(unsigned char byte) {
    for (const auto& lead : lead_bytes) {
        if (byte >= lead.first && byte <= lead.last) {
            return &lead;
        }
    }
    return nullptr;
}

// Precondition: text is non-empty, which both callers ensure by checking at < size. Only the first
// continuation byte uses the lead's narrower range; later ones reset to 80..BF. For "\xE0\x80",
// 0x80 is below A0, so {1, false} and only the lead is replaced; for a text ending "\xE2\x82", the
// end is reached at i == 2, giving {2, false} and one U+FFFD for both bytes.
Sequence sequence_at(std::string_view text) {
    const auto first = static_cast<unsigned char>(text[0]);
    if (first < 0x80) {
        return {1, true};
    }
    const LeadByte* lead = lead_byte_of(first);
    if (lead == nullptr) {
        // Stray continuation bytes, C0, C1 and F5..FF have no table entry, so each becomes its own
        // one-byte replacement.
        return {1, false};
    }
    unsigned char min = lead->second_min;
    unsigned char max = lead->second_max;
    for (std::size_t i = 1; i <= lead->continuation_bytes; ++i) {
        if (i == text.size()) {
            return {i, false};
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < min || byte > max) {
            return {i, false};
        }
        min = 0x80;
        max = 0xBF;
    }
    return {lead->continuation_bytes + 1, true};
}

std::size_t valid_prefix_length(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const Sequence sequence = sequence_at(text.substr(at));
        if (!sequence.valid) {
            break;
        }
        at += sequence.length;
    }
    return at;
}

// Restarts from the end of the valid prefix, so the prefix bytes are copied once and not decoded
// again.
std::string repaired(std::string_view text, std::size_t at) {
    std::string result(text.substr(0, at));
    while (at < text.size()) {
        const Sequence sequence = sequence_at(text.substr(at));
        result += sequence.valid ? text.substr(at, sequence.length) : replacement_character;
        at += sequence.length;
    }
    return result;
}

}  // namespace

std::string valid_utf8(std::string text) {
    const std::size_t valid_length = valid_prefix_length(text);
    if (valid_length == text.size()) {
        return text;
    }
    return repaired(text, valid_length);
}

}  // namespace tembu

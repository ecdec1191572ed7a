/*
 * Reads the operating system's random source through getrandom and turns the bytes into the
 * per-process invoke key (Z85 text) and into hidden script names (prefix plus hex). Both makers
 * fail, instead of returning a weaker value, when the random source fails.
 */
#include "bridge/invoke_key.hpp"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

namespace tembu::bridge {

namespace {

constexpr char kZ85Alphabet[] =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";

}  // namespace

std::string z85_encode(std::span<const std::uint8_t> data) {
    std::string text;
    text.reserve(data.size() / 4 * 5);
    // Only whole groups of four bytes are read; the 16 bytes of make_invoke_key give four groups
    // and a 20-character key.
    for (std::size_t i = 0; i + 4 <= data.size(); i += 4) {
        std::uint32_t value = (std::uint32_t{data[i]} << 24) | (std::uint32_t{data[i + 1]} << 16) |
                              (std::uint32_t{data[i + 2]} << 8) | std::uint32_t{data[i + 3]};
        char group[5];
        // Digits are produced from least to most significant and written right to left, so the
        // group reads most significant first.
        for (int digit = 4; digit >= 0; --digit) {
            group[digit] = kZ85Alphabet[value % 85];
            value /= 85;
        }
        text.append(group, 5);
    }
    return text;
}

Result<void> fill_random(std::span<std::uint8_t> buffer) {
    std::size_t filled = 0;
    while (filled < buffer.size()) {
        // getrandom may return fewer bytes than asked, so the loop continues until the buffer is
        // full; an interrupted call is retried.
        ssize_t got = getrandom(buffer.data() + filled, buffer.size() - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            return make_error(std::string("the random source failed: ") + std::strerror(errno));
        }
        filled += static_cast<std::size_t>(got);
    }
    return {};
}

Result<std::string> make_invoke_key() {
    std::array<std::uint8_t, 16> bytes{};
    if (auto filled = fill_random(bytes); !filled) return make_error(filled.error());
    return z85_encode(bytes);
}

Result<std::string> make_hidden_name(const std::string& prefix) {
    std::array<std::uint8_t, 8> bytes{};
    if (auto filled = fill_random(bytes); !filled) return make_error(filled.error());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name = prefix;
    for (std::uint8_t byte : bytes) {
        // Each byte becomes two lowercase hex digits, high half first, so 8 bytes add 16
        // characters to the prefix.
        name += kHex[byte >> 4];
        name += kHex[byte & 0xF];
    }
    return name;
}

}  // namespace tembu::bridge

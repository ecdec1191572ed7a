#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "common/result.hpp"

namespace tembu::bridge {

// Z85 text of data whose length is a multiple of four (ZeroMQ RFC 32).
std::string z85_encode(std::span<const std::uint8_t> data);

// Fills buffer from the operating system's random source.
Result<void> fill_random(std::span<std::uint8_t> buffer);

// The per-process secret that pages must send with every command.
Result<std::string> make_invoke_key();

// A JavaScript identifier that pages cannot guess in advance.
Result<std::string> make_hidden_name(const std::string& prefix);

}  // namespace tembu::bridge

#pragma once

// Rules of the Windows machine identifier that need no Windows to run, so the
// Windows backend only reads the registry and everything else is tested here.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "common/result.hpp"

namespace tembu::platform::windows {

// Registry value types and access rights, as the registry API numbers them.
inline constexpr std::uint32_t kRegString = 1;
inline constexpr std::uint32_t kRegExpandString = 2;
inline constexpr std::uint32_t kRegMultiString = 7;
inline constexpr std::uint32_t kKeyRead = 0x20019;
inline constexpr std::uint32_t kKeyWow64_64Key = 0x0100;

// Access rights for opening the Cryptography key. wow64 is the answer of the
// "32-bit process on 64-bit Windows" query, nullopt when the query is missing:
// only a 32-bit process under 64-bit Windows must ask for the 64-bit view.
std::uint32_t machine_guid_key_access(std::optional<bool> wow64);

// The MachineGuid value as text: UTF-16LE (an odd last byte ignored, unpaired
// surrogates as U+FFFD), trailing NULs removed, inner NULs of a multi-string
// as line feeds, white space trimmed. Other value types are an error.
Result<std::string> decode_machine_guid(std::uint32_t value_type, std::span<const std::uint8_t> bytes);

}  // namespace tembu::platform::windows

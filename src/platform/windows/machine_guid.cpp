/*
 * Turns the raw bytes of the MachineGuid registry value into UTF-8 text and picks the access
 * rights for opening its key, all without a Windows call. decode_machine_guid checks the value
 * type and pairs bytes into little-endian UTF-16 units with utf16_units. It then strips trailing
 * NULs, turns the inner NULs of a multi-string into line feeds, and converts with utf16_to_utf8
 * before trimming.
 */
#include "platform/windows/machine_guid.hpp"

#include "common/text.hpp"

namespace tembu::platform::windows {

namespace {

std::u16string utf16_units(std::span<const std::uint8_t> bytes) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // The bound i + 1 < size drops an odd last byte, so bytes {0x41, 0x00, 0x42} give the single
    // unit 0x0041.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    return units;
}

std::string utf16_to_utf8(const std::u16string& units) {
    std::string text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        char16_t unit = units[i];
        bool high = unit >= 0xD800 && unit <= 0xDBFF;
        bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        // A high surrogate followed by a low one forms one code point: 0xD83D, 0xDE00 give 0x10000
        // + (0x3D << 10) + 0x200 = 0x1F600.
        if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            append_utf8(text, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00));
            ++i;
        } else {
            append_utf8(text, (high || low) ? char32_t{0xFFFD} : char32_t{unit});
        }
    }
    return text;
}

}  // namespace

std::uint32_t machine_guid_key_access(std::optional<bool> wow64) {
    return wow64.value_or(false) ? (kKeyRead | kKeyWow64_64Key) : kKeyRead;
}

Result<std::string> decode_machine_guid(std::uint32_t value_type, std::span<const std::uint8_t> bytes) {
    if (value_type != kRegString && value_type != kRegExpandString && value_type != kRegMultiString)
        return make_error("MachineGuid has the registry value type " + std::to_string(value_type) +
                          ", which is not text");
    std::u16string units = utf16_units(bytes);
    while (!units.empty() && units.back() == u'\0') units.pop_back();
    if (value_type == kRegMultiString)
        for (char16_t& unit : units)
            if (unit == u'\0') unit = u'\n';
    return trim_unicode_space(utf16_to_utf8(units));
}

}  // namespace tembu::platform::windows

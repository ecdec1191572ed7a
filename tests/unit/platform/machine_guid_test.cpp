/*
 * Tests how the machine GUID registry value is read. Text value types are decoded from UTF-16LE
 * bytes into trimmed UTF-8, and any other value type is an error. The key access mask adds the
 * 64-bit view only when a 32-bit process runs on 64-bit Windows.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/windows/machine_guid.hpp"

namespace tembu::platform::windows {
namespace {

// Writes the low byte and then the high byte of each code unit, the UTF-16LE layout the decoder
// reads.
std::vector<std::uint8_t> utf16le(std::u16string_view text) {
    std::vector<std::uint8_t> bytes;
    for (char16_t unit : text) {
        bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    return bytes;
}

TEST(MachineGuid, DecodesTheTextValueTypes) {
    struct Case {
        const char* name;
        std::uint32_t type;
        std::vector<std::uint8_t> bytes;
        std::string expected;
    };
    // One byte past the last whole code unit, which the decoder must drop.
    auto odd = utf16le(u"ab");
    odd.push_back(0x41);
    // Multi-string NULs become "\n", with the final terminators removed. A lone surrogate becomes
    // U+FFFD (EF BF BD), while a valid pair becomes a single four-byte sequence.
    const std::vector<Case> cases = {
        {"string with trailing NULs", kRegString, utf16le(u"4c4c-44\0\0"), "4c4c-44"},
        {"expandable string is not expanded", kRegExpandString, utf16le(u"%SystemRoot%"), "%SystemRoot%"},
        {"multi-string NULs become line feeds", kRegMultiString, utf16le(std::u16string(u"a\0b\0\0", 5)), "a\nb"},
        {"odd last byte ignored", kRegString, odd, "ab"},
        {"unpaired surrogates", kRegString, utf16le(u"\xD800x\xDC00"), "\xEF\xBF\xBDx\xEF\xBF\xBD"},
        {"surrogate pair", kRegString, utf16le(u"\xD83D\xDE00"), "\xF0\x9F\x98\x80"},
        {"Unicode white space trimmed", kRegString, utf16le(u"\x3000\t guid \x00A0\n"), "guid"},
        {"empty", kRegString, {}, ""},
    };
    for (const auto& each : cases) {
        auto decoded = decode_machine_guid(each.type, each.bytes);
        ASSERT_TRUE(decoded.ok()) << each.name;
        EXPECT_EQ(decoded.value(), each.expected) << each.name;
    }
}

TEST(MachineGuid, OtherValueTypesAreAnError) {
    // Neither type is a text type, so both must fail with "not text" however text-like the bytes
    // are.
    const std::uint32_t kDword = 4, kBinary = 3;
    for (std::uint32_t type : {kDword, kBinary}) {
        auto decoded = decode_machine_guid(type, utf16le(u"guid"));
        ASSERT_FALSE(decoded.ok());
        EXPECT_NE(decoded.error().find("not text"), std::string::npos);
    }
}

TEST(MachineGuid, OnlyA32BitProcessOn64BitWindowsAsksForThe64BitView) {
    EXPECT_EQ(machine_guid_key_access(true), kKeyRead | kKeyWow64_64Key);
    EXPECT_EQ(machine_guid_key_access(false), kKeyRead);
    // An unknown answer to whether the process runs under 64-bit Windows is treated like false, so
    // only the default view is requested.
    EXPECT_EQ(machine_guid_key_access(std::nullopt), kKeyRead);
}

}  // namespace
}  // namespace tembu::platform::windows

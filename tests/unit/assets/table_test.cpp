/*
 * Checks the bundled asset table against the fixture directory on disk. Each regular file under
 * test::fixture_dir must be found under its "/"-prefixed relative key and must decompress to the
 * same bytes, and the table's count must equal the number of files. Each used slot must be the one
 * find returns for its key, and lookups must match keys exactly. An entry whose offset or sizes
 * have been altered must fail to decompress instead of yielding data.
 */
#include "assets/table.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "fixture_files.hpp"

namespace tembu::assets {
namespace {

using namespace std::string_view_literals;

// Passes pointer and length together, so a key with an embedded NUL such as "/index.html\0"
// reaches the table whole instead of ending at the NUL.
const AssetEntry* find(const AssetTable& table, std::string_view key) { return table.find(key.data(), key.size()); }

TEST(BundledAssets, hold_every_fixture_file_as_it_is_on_disk) {
    const AssetTable& table = bundled_assets();
    std::size_t files = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(test::fixture_dir)) {
        if (!file.is_regular_file()) {
            continue;
        }
        ++files;
        // Keys take forward slashes through generic_string and gain a leading "/", so a fixture at
        // fixture_dir/css/a.css is looked up as "/css/a.css" on every platform.
        const std::string key = "/" + file.path().lexically_relative(test::fixture_dir).generic_string();
        SCOPED_TRACE(key);
        const AssetEntry* entry = find(table, key);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->key, key);
        const auto bytes = decompress(table, *entry);
        ASSERT_TRUE(bytes.ok()) << bytes.error();
        EXPECT_EQ(bytes.value(), test::fixture_bytes(file.path()));
    }
    // Every file was found above, so an equal count also means the table holds no entries beyond
    // the fixtures.
    EXPECT_EQ(table.count, files);
}

TEST(BundledAssets, list_each_entry_in_exactly_one_slot) {
    const AssetTable& table = bundled_assets();
    std::size_t used = 0;
    for (const AssetEntry& slot : table.slots) {
        // A key starting with NUL marks an unused slot; a used slot that find does not return
        // would be a duplicate or unreachable entry.
        if (*slot.key != '\0') {
            ++used;
            EXPECT_EQ(find(table, slot.key), &slot) << slot.key;
        }
    }
    EXPECT_EQ(used, table.count);
}

class FindsOnlyExactKeys : public testing::TestWithParam<std::string_view> {};

TEST_P(FindsOnlyExactKeys, so_near_misses_are_absent) {
    EXPECT_EQ(find(bundled_assets(), GetParam()), nullptr);
}

// Each near miss differs from "/index.html" by case, a missing or extra slash, a trailing NUL, a
// "./" segment or a truncated name; none of them may be normalized into a hit.
INSTANTIATE_TEST_SUITE_P(Keys, FindsOnlyExactKeys,
                         testing::Values("", "/", "index.html", "/index.htm", "/index.html/", "/INDEX.HTML",
                                         "/index.html\0"sv, "//index.html", "/./index.html", "/home"));

struct Damage {
    std::string_view what;
    std::uint32_t offset_delta;
    std::uint32_t compressed_size_delta;
    std::uint32_t size_delta;
};

class RejectsDamagedEntries : public testing::TestWithParam<Damage> {};

TEST_P(RejectsDamagedEntries, instead_of_serving_them) {
    const AssetTable& table = bundled_assets();
    AssetEntry entry = *find(table, "/index.html");
    // Deltas wrap as unsigned 32-bit values, so static_cast<std::uint32_t>(-1) subtracts one; for
    // example, size minus one claims one byte less than the stream inflates to.
    entry.offset += GetParam().offset_delta;
    entry.compressed_size += GetParam().compressed_size_delta;
    entry.size += GetParam().size_delta;

    EXPECT_FALSE(decompress(table, entry).ok());
}

INSTANTIATE_TEST_SUITE_P(
    Entries, RejectsDamagedEntries,
    testing::Values(Damage{"size too large", 0, 0, 1}, Damage{"size too small", 0, 0, static_cast<std::uint32_t>(-1)},
                    Damage{"stream cut short", 0, static_cast<std::uint32_t>(-1), 0},
                    Damage{"past the blob", 0x7FFFFFFF, 0, 0}, Damage{"longer than the blob", 0, 0x7FFFFFFF, 0}),
    [](const testing::TestParamInfo<Damage>& info) {
        // Parameter names may hold only letters, digits and underscores, so "size too large"
        // becomes "size_too_large".
        std::string name(info.param.what);
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

}  // namespace
}  // namespace tembu::assets

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "common/result.hpp"

namespace tembu::assets {

// One file of an asset folder, stored as a single Brotli stream in the blob.
struct AssetEntry {
    const char* key;       // "/" + the file's path relative to the folder
    std::uint32_t offset;  // of the compressed stream in the blob
    std::uint32_t compressed_size;
    std::uint32_t size;  // decompressed
};

// The files of one folder, indexed by a perfect hash generated at build time.
struct AssetTable {
    // Exact-key lookup; null when the key is absent. Allocates nothing.
    const AssetEntry* (*find)(const char* key, std::size_t length);
    const unsigned char* blob;
    std::size_t blob_size;
    std::size_t count;
    // Every slot of the hash table; an unused slot has an empty key.
    std::span<const AssetEntry> slots;
};

// The table compiled into this executable; each executable links exactly one.
const AssetTable& bundled_assets();

// The entry's original bytes, decoded in one shot into a buffer of its stored size.
Result<std::string> decompress(const AssetTable& table, const AssetEntry& entry);

}  // namespace tembu::assets

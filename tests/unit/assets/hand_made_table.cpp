/*
 * Builds an AssetTable in memory from hand_made_files, compressing each file with Brotli the way a
 * generated table is. The compressed streams are concatenated into one blob, and each entry
 * records its key, offset, compressed size and original size. One static instance is built on
 * first use. The table's lookup is a plain function pointer, so it reaches that instance through
 * find_in_instance.
 */
#include "hand_made_table.hpp"

#include <brotli/encode.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace tembu::assets::test {
namespace {

std::string compressed(std::string_view bytes) {
    // Sized to the encoder's worst-case bound, then shrunk to the real output size.
    std::string stream(BrotliEncoderMaxCompressedSize(bytes.size()), '\0');
    std::size_t stream_size = stream.size();
    if (!BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                               reinterpret_cast<const std::uint8_t*>(bytes.data()), &stream_size,
                               reinterpret_cast<std::uint8_t*>(stream.data()))) {
        throw std::runtime_error("cannot compress a hand-made file");
    }
    stream.resize(stream_size);
    return stream;
}

class HandMadeTable {
public:
    HandMadeTable();
    const AssetTable& table() const { return table_; }
    const AssetEntry* find(std::string_view key) const;

private:
    std::vector<AssetEntry> entries_;
    std::string blob_;
    AssetTable table_{};
};

const HandMadeTable& instance() {
    // Built once, and function-local static initialisation is thread-safe. The table's pointers
    // into entries_ and blob_ stay valid because the instance is never changed after construction.
    static const HandMadeTable table;
    return table;
}

const AssetEntry* find_in_instance(const char* key, std::size_t length) {
    return instance().find(std::string_view(key, length));
}

HandMadeTable::HandMadeTable() {
    for (const HandMadeFile& file : hand_made_files) {
        const std::string stream = compressed(file.content);
        // The offset is the blob size before appending, so the first stream starts at 0 and the
        // second at the first stream's size.
        entries_.push_back({file.key.data(), static_cast<std::uint32_t>(blob_.size()),
                            static_cast<std::uint32_t>(stream.size()),
                            static_cast<std::uint32_t>(file.content.size())});
        blob_ += stream;
    }
    table_ = {&find_in_instance, reinterpret_cast<const unsigned char*>(blob_.data()), blob_.size(), entries_.size(),
              entries_};
}

const AssetEntry* HandMadeTable::find(std::string_view key) const {
    // Linear search; the first entry with an equal key wins.
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const AssetEntry& entry) { return entry.key == key; });
    return found == entries_.end() ? nullptr : &*found;
}

}  // namespace

const AssetTable& hand_made_table() { return instance().table(); }

}  // namespace tembu::assets::test

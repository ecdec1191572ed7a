/*
 * Decodes one asset from the shared compressed blob after checking that the entry's byte range
 * lies inside the blob. An out-of-range entry, a Brotli failure or a length mismatch all produce
 * the same corrupt-asset error.
 */
#include "assets/table.hpp"

#include <brotli/decode.h>

namespace tembu::assets {
namespace {

bool within_blob(const AssetTable& table, const AssetEntry& entry) {
    // The size is compared with blob_size minus offset only after offset is known to fit, so
    // offset plus compressed_size never has to be computed and cannot overflow.
    return entry.offset <= table.blob_size && entry.compressed_size <= table.blob_size - entry.offset;
}

}  // namespace

Result<std::string> decompress(const AssetTable& table, const AssetEntry& entry) {
    const auto corrupt = [&] { return make_error("Asset `" + std::string(entry.key) + "` is corrupt"); };
    if (!within_blob(table, entry)) {
        return corrupt();
    }
    std::string body(entry.size, '\0');
    std::size_t decoded_size = body.size();
    const auto status = BrotliDecoderDecompress(entry.compressed_size, table.blob + entry.offset, &decoded_size,
                                                reinterpret_cast<std::uint8_t*>(body.data()));
    // Output shorter than the stored size is rejected here; longer output fails inside Brotli,
    // because the buffer holds exactly entry.size bytes.
    if (status != BROTLI_DECODER_RESULT_SUCCESS || decoded_size != body.size()) {
        return corrupt();
    }
    return body;
}

}  // namespace tembu::assets

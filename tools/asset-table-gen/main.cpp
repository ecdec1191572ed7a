// Compresses every file under a folder into one blob of Brotli streams and
// writes the gperf keyword file that indexes it:
//   asset-table-gen <input folder> <output folder>
// writes <output folder>/assets.blob and <output folder>/assets.gperf.

#include <brotli/encode.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/utf8.hpp"
#include "common/result.hpp"

namespace tembu::assets {
namespace {

namespace fs = std::filesystem;

struct SourceFile {
    std::string key;
    fs::path path;
};

// generic_string joins parts with '/' on every platform, so "img\a.png" from Windows and
// "img/a.png" both give "/img/a.png".
std::string key_of(const fs::path& relative) { return "/" + relative.generic_string(); }

// Requests are split at backslashes and decoded to valid UTF-8: such a key could never be asked for.
bool reachable(std::string_view key) {
    // A key passes only if it holds no backslash and valid_utf8 hands it back unchanged.
    return key.find('\\') == std::string_view::npos && valid_utf8(std::string(key)) == key;
}

// Sorted by key, so that the same folder always gives the same table.
Result<std::vector<SourceFile>> files_under(const fs::path& folder) {
    std::error_code error;
    std::vector<SourceFile> files;
    // The loop stops at the first listing error, and the check after the loop reports it.
    // Directories and other non-regular entries are skipped and get no key.
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file()) {
            continue;
        }
        std::string key = key_of(it->path().lexically_relative(folder));
        if (!reachable(key)) {
            // One unreachable name fails the whole run rather than being dropped silently.
            return make_error(it->path().string() + " cannot be requested: its name holds '\\' or is not UTF-8");
        }
        files.push_back({std::move(key), it->path()});
    }
    if (error) {
        return make_error("cannot list " + folder.string() + ": " + error.message());
    }
    if (files.empty()) {
        return make_error(folder.string() + " holds no files");
    }
    // Keys compare byte by byte. Distinct relative paths give distinct keys, so no two entries
    // tie.
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    return files;
}

Result<std::string> read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return make_error("cannot read " + path.string());
    }
    // Reads the whole file into memory. An empty file yields an empty string, not an error.
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Result<std::string> compressed(const std::string& bytes, const fs::path& path) {
    // BrotliEncoderMaxCompressedSize returns 0 when the bound would overflow. The empty check
    // below turns that case into an error instead of compressing into no room.
    std::string stream(BrotliEncoderMaxCompressedSize(bytes.size()), '\0');
    // This is passed in as the buffer's capacity, and BrotliEncoderCompress overwrites it with the
    // stream's real length.
    std::size_t stream_size = stream.size();
    const bool done =
        !stream.empty() && BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                                                 bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                 &stream_size, reinterpret_cast<std::uint8_t*>(stream.data()));
    if (!done) {
        return make_error("cannot compress " + path.string());
    }
    stream.resize(stream_size);
    return stream;
}

// Offsets and both sizes in each record must stay within a 32-bit unsigned range.
bool fits_in_32_bits(std::size_t value) { return value <= std::numeric_limits<std::uint32_t>::max(); }

// Keys are always quoted: file names may hold commas, blanks, quotes or a leading '#'.
std::string gperf_string(std::string_view key) {
    std::string quoted = "\"";
    for (const char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            char octal[5];
            std::snprintf(octal, sizeof octal, "\\%03o", byte);
            quoted += octal;
        } else {
            quoted += c;
        }
    }
    return quoted + '"';
}

const fs::path blob_name = "assets.blob";
const fs::path keywords_name = "assets.gperf";

// Partial outputs would look up to date to the build after a failure.
fs::path part_of(const fs::path& path) { return fs::path(path) += ".part"; }

// Appends each file's stream to the blob and its record to the keyword file;
// both appear under their final names only once complete.
class TableWriter {
public:
    // Writes the gperf declaration section and its "%%" separator, so every record add appends
    // lands in the keywords section.
    explicit TableWriter(const fs::path& output)
        : output_(output),
          blob_(part_of(output / blob_name), std::ios::binary),
          keywords_(part_of(output / keywords_name)) {
        keywords_ << "struct AssetEntry;\n%%\n";
    }

    Result<void> add(const SourceFile& file) {
        auto bytes = read_bytes(file.path);
        if (!bytes) {
            return make_error(bytes.error());
        }
        auto stream = compressed(bytes.value(), file.path);
        if (!stream) {
            return make_error(stream.error());
        }
        // Both the original size and the blob's end after this stream are checked before anything
        // is written. For example, with blob_size_ at 4294967000, a 400-byte stream ends at
        // 4294967400 and is refused.
        if (!fits_in_32_bits(bytes.value().size()) || !fits_in_32_bits(blob_size_ + stream.value().size())) {
            return make_error(file.path.string() + " does not fit a table limited to 4 GiB");
        }
        blob_.write(stream.value().data(), static_cast<std::streamsize>(stream.value().size()));
        // The record holds the key, the stream's starting offset, its compressed length and its
        // original length, in that order.
        keywords_ << gperf_string(file.key) << ", " << blob_size_ << ", " << stream.value().size() << ", "
                  << bytes.value().size() << '\n';
        // This must follow the record line so the offset printed above is where this stream
        // starts.
        blob_size_ += stream.value().size();
        return {};
    }

    Result<void> finish() {
        keywords_ << "%%\n";
        // Closing flushes the buffers. The failbit is sticky, so the test below also catches a
        // failed open or any earlier failed write.
        blob_.close();
        keywords_.close();
        if (!blob_ || !keywords_) {
            return make_error("cannot write to " + output_.string());
        }
        std::error_code error;
        // The blob is renamed first. If the keyword rename then fails, the new blob already sits
        // under its final name.
        for (const fs::path& name : {blob_name, keywords_name}) {
            fs::rename(part_of(output_ / name), output_ / name, error);
            if (error) {
                return make_error("cannot write " + (output_ / name).string() + ": " + error.message());
            }
        }
        return {};
    }

private:
    fs::path output_;
    std::ofstream blob_;
    std::ofstream keywords_;
    // Running total of bytes written, which is also the offset of the next stream.
    std::size_t blob_size_ = 0;
};

Result<void> write_table(const fs::path& input, const fs::path& output) {
    auto files = files_under(input);
    if (!files) {
        return make_error(files.error());
    }
    std::error_code error;
    // An existing folder is not an error here.
    fs::create_directories(output, error);
    if (error) {
        return make_error("cannot create " + output.string() + ": " + error.message());
    }
    TableWriter writer(output);
    for (const SourceFile& file : files.value()) {
        if (auto added = writer.add(file); !added) {
            // Returning early leaves the .part files behind, but nothing appears under the final
            // names.
            return added;
        }
    }
    return writer.finish();
}

}  // namespace
}  // namespace tembu::assets

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: asset-table-gen <input folder> <output folder>\n", stderr);
        // Exit status 2 means wrong usage, and 1 means the table could not be built.
        return 2;
    }
    const auto written = tembu::assets::write_table(argv[1], argv[2]);
    if (!written) {
        std::fprintf(stderr, "asset-table-gen: %s\n", written.error().c_str());
        return 1;
    }
    return 0;
}

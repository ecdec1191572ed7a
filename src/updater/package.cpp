/*
 * Turns a downloaded update package into an installer file on disk. The leading bytes pick the
 * package kind, and unknown input is refused before anything is written. Otherwise a fresh folder
 * is made under the temporary root. Either the bare installer is written there under a fixed name,
 * or the ZIP is read from memory with libzip, every entry is extracted, and the first top-level
 * .exe or .msi is chosen. A failed unpack removes the folder; a successful one leaves it for the
 * caller.
 */
#include "updater/package.hpp"

#include <zip.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "updater/path_text.hpp"

namespace tembu::updater {
namespace {

namespace fs = std::filesystem;
using Bytes = std::span<const unsigned char>;

Error invalid_format() { return make_error("invalid updater binary format"); }

bool starts_with(Bytes package, std::string_view prefix) {
    // Compares as unsigned bytes, so prefix characters above 0x7F match the package bytes.
    const auto same = [](char a, unsigned char b) { return static_cast<unsigned char>(a) == b; };
    return package.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), package.begin(), same);
}

// ".tmp" and six random letters or digits, like mkdtemp, which Windows lacks: creating
// the folder fails when the name is taken, so the folder found is always a fresh one.
Result<fs::path> make_fresh_folder(const fs::path& root) {
    constexpr std::string_view symbols = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, symbols.size() - 1);
    // With 62 symbols and six places a clash is rare. create_directory returns false without an
    // error when the name exists, which moves on to the next attempt, while a real error ends the
    // search at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = ".tmp";
        for (int i = 0; i < 6; ++i) name += symbols[pick(random)];
        std::error_code error;
        const fs::path folder = root / name;
        if (fs::create_directory(folder, error)) {
            // Narrows access to the owner; a failure here is not reported and the folder is still
            // returned.
            fs::permissions(folder, fs::perms::owner_all, error);
            return folder;
        }
        if (error) return make_error("cannot make a folder in `" + path_text(root) + "`: " + error.message());
    }
    return make_error("cannot make a fresh folder in `" + path_text(root) + "`");
}

Result<void> write_file(const fs::path& file, Bytes bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check makes a failed final flush count as a write error.
    out.close();
    if (!out) return make_error("cannot write `" + path_text(file) + "`");
    return {};
}

struct ArchiveCloser {
    // zip_discard closes without writing anything back; the archive is only read.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;
using Entry = std::unique_ptr<zip_file_t, EntryCloser>;

Result<Archive> open_archive(Bytes package) {
    zip_error_t error;
    zip_error_init(&error);
    // The third argument 0 tells libzip not to free the buffer, so package must outlive the
    // archive; extract_archive keeps both within one call.
    zip_source_t* source = zip_source_buffer_create(package.data(), package.size(), 0, &error);
    zip_t* archive = source == nullptr ? nullptr : zip_open_from_source(source, ZIP_RDONLY, &error);
    if (archive == nullptr) {
        // Opening failed, so the source was not handed to an archive and is freed here.
        zip_source_free(source);
        std::string message = "the update archive cannot be opened: " + std::string(zip_error_strerror(&error));
        zip_error_fini(&error);
        return make_error(std::move(message));
    }
    zip_error_fini(&error);
    return Archive(archive);
}

// Refuses names that would land outside the folder: absolute, drive-relative
// (any ':'), or with a ".." component, with either kind of slash.
bool stays_inside(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find(':') != std::string_view::npos)
        return false;
    // start may reach size, so the empty piece after a trailing slash is also checked; "a/../b"
    // and "..\x" are refused, "a/..b" and "dir/" pass.
    for (std::size_t start = 0; start <= name.size();) {
        const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

Error unreadable(const fs::path& file, std::string_view why) {
    return make_error("cannot read `" + path_text(file.filename()) + "` from the update archive: " + std::string(why));
}

Result<void> copy_entry(zip_t* archive, zip_uint64_t index, const fs::path& file) {
    const Entry entry(zip_fopen_index(archive, index, 0));
    if (!entry) return unreadable(file, zip_strerror(archive));
    std::ofstream out(file, std::ios::binary);
    std::array<char, 64 * 1024> buffer;
    zip_int64_t count = 0;
    while (out && (count = zip_fread(entry.get(), buffer.data(), buffer.size())) > 0) out.write(buffer.data(), count);
    if (count < 0) return unreadable(file, zip_file_strerror(entry.get()));
    out.close();
    if (!out) return make_error("cannot write `" + path_text(file) + "`");
    return {};
}

Result<void> extract_entry(zip_t* archive, zip_uint64_t index, const fs::path& folder) {
    // ZIP_FL_ENC_GUESS yields the name as UTF-8, which text_path expects.
    const char* raw_name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    if (raw_name == nullptr)
        return make_error("the update archive cannot be read: " + std::string(zip_strerror(archive)));
    const std::string_view name = raw_name;
    if (!stays_inside(name))
        return make_error("the update archive entry `" + std::string(name) + "` points outside its folder");

    const fs::path target = folder / text_path(name);
    std::error_code error;
    // A name ending in "/" is a folder entry, so the folder itself is made and nothing is copied;
    // for a file only its parent folders are made.
    fs::create_directories(name.ends_with('/') ? target : target.parent_path(), error);
    if (error) return make_error("cannot make `" + path_text(target) + "`: " + error.message());
    return name.ends_with('/') ? Result<void>{} : copy_entry(archive, index, target);
}

Result<void> extract_archive(Bytes package, const fs::path& folder) {
    auto archive = open_archive(package);
    if (!archive) return make_error(archive.error());
    const zip_int64_t count = zip_get_num_entries(archive.value().get(), 0);
    // The first failing entry stops extraction; files already written stay until unpack_installer
    // removes the folder.
    for (zip_int64_t index = 0; index < count; ++index) {
        auto extracted = extract_entry(archive.value().get(), static_cast<zip_uint64_t>(index), folder);
        if (!extracted) return extracted;
    }
    return {};
}

std::optional<InstallerKind> installer_kind(const fs::path& file) {
    std::string extension = path_text(file.extension());
    // ASCII lowercasing lets ".EXE" and ".Msi" match.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    if (extension == ".exe") return InstallerKind::program;
    if (extension == ".msi") return InstallerKind::package;
    return std::nullopt;
}

// The first installer directly in the folder, in the order the system lists it.
Result<Installer> first_installer(const fs::path& folder) {
    std::error_code error;
    // Only direct children are looked at, not subfolders. An iteration error, or one from
    // is_regular_file, ends the loop and gives the invalid-format error.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const auto kind = installer_kind(it->path());
        if (kind && it->is_regular_file(error)) return Installer{it->path(), *kind};
    }
    return invalid_format();
}

Result<Installer> unpack_into(Bytes package, PackageKind kind, const fs::path& folder) {
    if (kind == PackageKind::zip) {
        auto extracted = extract_archive(package, folder);
        if (!extracted) return make_error(extracted.error());
        return first_installer(folder);
    }
    const bool program = kind == PackageKind::installer_program;
    // A bare installer gets a fixed name, installer.exe or installer.msi, chosen by the kind from
    // package_kind.
    const Installer installer{folder / (program ? "installer.exe" : "installer.msi"),
                              program ? InstallerKind::program : InstallerKind::package};
    auto written = write_file(installer.path, package);
    if (!written) return make_error(written.error());
    return installer;
}

}  // namespace

PackageKind package_kind(std::span<const unsigned char> package) {
    using namespace std::string_view_literals;
    // ZIP signatures are tested first, then the others; an empty or short package matches none and
    // is unknown.
    if (starts_with(package, "PK\x03\x04"sv) || starts_with(package, "PK\x05\x06"sv) ||
        starts_with(package, "PK\x07\x08"sv) || starts_with(package, "PK00PK\x03\x04"sv))
        return PackageKind::zip;
    if (starts_with(package, "MZ"sv)) return PackageKind::installer_program;
    if (starts_with(package, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv)) return PackageKind::installer_package;
    return PackageKind::unknown;
}

Result<Installer> unpack_installer(std::span<const unsigned char> package, const std::filesystem::path& temp_root) {
    const PackageKind kind = package_kind(package);
    if (kind == PackageKind::unknown) return invalid_format();
    auto folder = make_fresh_folder(temp_root);
    if (!folder) return make_error(folder.error());
    auto installer = unpack_into(package, kind, folder.value());
    if (!installer) {
        std::error_code ignored;
        // Cleanup errors are ignored so the unpack error is what the caller sees.
        fs::remove_all(folder.value(), ignored);
    }
    return installer;
}

}  // namespace tembu::updater

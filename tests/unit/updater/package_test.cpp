/*
 * Tests package recognition and installer unpacking. package_kind is checked against a table of
 * leading-byte samples. unpack_installer is run on bare programs, bare packages and ZIPs built on
 * the fly with libzip. The UnpackInstaller fixture makes a fresh temporary base_ in SetUp, puts
 * the unpack root under it and removes the whole tree in TearDown, so every test starts with an
 * empty root. Each refusal is checked for its exact message and for leaving no folder behind in
 * the root. The escaping-entry suite reuses the fixture with one hostile entry name per parameter.
 */
#include "updater/package.hpp"

#include <stdlib.h>
#include <zip.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tembu::updater {
namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

// Views the text's bytes without copying, so the span is valid only while the viewed string lives;
// callers pass literals or strings that outlive the call.
std::span<const unsigned char> bytes_of(std::string_view text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// Reads the whole file in binary mode; if the file cannot be opened, nothing is streamed and the
// result is an empty string.
std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts with the eight-byte signature the recogniser maps to installer_package. The table below
// also checks a seven-byte prefix of it, which must come out unknown, so all eight bytes have to
// match.
constexpr std::string_view msi_header = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 rest of the compound file"sv;

struct KindCase {
    std::string_view bytes;
    PackageKind kind;
};

// GoogleTest uses this overload to name a failing case by its bytes instead of dumping the struct.
void PrintTo(const KindCase& c, std::ostream* out) { *out << testing::PrintToString(std::string(c.bytes)); }

class RecognisesPackages : public testing::TestWithParam<KindCase> {};

TEST_P(RecognisesPackages, by_their_first_bytes) {
    EXPECT_EQ(package_kind(bytes_of(GetParam().bytes)), GetParam().kind);
}

// The unknown rows pin down the edges: signatures cut short, a lowercase "mz", a "PK" tag outside
// the accepted set, and empty input. After a leading "PK00", only a following "PK\x03\x04" counts
// as ZIP; "PK\x05\x06" is accepted only at offset 0.
INSTANTIATE_TEST_SUITE_P(
    Signatures, RecognisesPackages,
    testing::Values(
        KindCase{"PK\x03\x04 local file"sv, PackageKind::zip}, KindCase{"PK\x05\x06 empty archive"sv, PackageKind::zip},
        KindCase{"PK\x07\x08 spanned"sv, PackageKind::zip}, KindCase{"PK00PK\x03\x04 spanned once"sv, PackageKind::zip},
        KindCase{"MZ\x90\x00"sv, PackageKind::installer_program}, KindCase{msi_header, PackageKind::installer_package},
        KindCase{"PK\x03"sv, PackageKind::unknown}, KindCase{"PK\x01\x02"sv, PackageKind::unknown},
        KindCase{"PK00PK\x05\x06"sv, PackageKind::unknown}, KindCase{"M"sv, PackageKind::unknown},
        KindCase{"mz"sv, PackageKind::unknown}, KindCase{"\xD0\xCF\x11\xE0\xA1\xB1\x1A"sv, PackageKind::unknown},
        KindCase{"%PDF-1.7"sv, PackageKind::unknown}, KindCase{""sv, PackageKind::unknown}));

class UnpackInstaller : public testing::Test {
protected:
    // mkdtemp replaces the trailing XXXXXX in place, so name must be a writable buffer. The ASSERT
    // ends the test when no folder could be made.
    void SetUp() override {
        std::string name = (fs::path(testing::TempDir()) / "tembu-updater-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr) << name;
        base_ = name;
        root_ = base_ / "root";
        fs::create_directory(root_);
    }
    // Removes the built archive and every unpacked folder together, because both live under base_.
    void TearDown() override { fs::remove_all(base_); }

    // A ZIP of (name, content) entries; a name ending in "/" is a folder.
    std::string zip_of(const std::vector<std::pair<std::string, std::string>>& entries) {
        // The archive is written to base_ rather than root_, so folders_in_root sees only what
        // unpack_installer created.
        const fs::path file = base_ / "made.zip";
        int error = 0;
        zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        EXPECT_NE(archive, nullptr) << error;
        for (const auto& [name, content] : entries) {
            const bool folder = name.ends_with('/');
            // The buffer source borrows content without taking ownership (freep is 0). entries
            // outlives zip_close, where libzip actually reads the data.
            zip_source_t* source = folder ? nullptr : zip_source_buffer(archive, content.data(), content.size(), 0);
            // Folder entries go through zip_dir_add and files through zip_file_add. Both return
            // the new index or -1, so a result of at least 0 means the entry was added.
            EXPECT_GE(folder ? zip_dir_add(archive, name.c_str(), 0) : zip_file_add(archive, name.c_str(), source, 0),
                      0)
                << name << ": " << zip_strerror(archive);
        }
        // The archive is written to disk at zip_close, so the file is only read after that call.
        EXPECT_EQ(zip_close(archive), 0);
        return read_file(file);
    }

    // Lists only the immediate children of root_, in the order the directory returns them.
    std::vector<fs::path> folders_in_root() const { return {fs::directory_iterator(root_), fs::directory_iterator()}; }

    // On failure the test is marked failed but keeps going with a default Installer. Later
    // expectations then fail with messages instead of calling value() on an error.
    Installer unpacked(std::string_view package) {
        auto installer = unpack_installer(bytes_of(package), root_);
        EXPECT_TRUE(installer) << installer.error();
        return installer ? installer.value() : Installer{};
    }

    // An ASSERT inside a void helper returns only from the helper. The final check confirms that
    // unpack_installer removed the temporary folder it created.
    void expect_refused(std::string_view package, std::string_view error) {
        const auto installer = unpack_installer(bytes_of(package), root_);
        ASSERT_FALSE(installer);
        EXPECT_EQ(installer.error(), error);
        EXPECT_TRUE(folders_in_root().empty()) << "a failed unpack leaves its folder behind";
    }

    fs::path base_;
    fs::path root_;
};

TEST_F(UnpackInstaller, writes_a_bare_program_or_package_into_a_fresh_folder) {
    const std::string program = "MZ program bytes";
    const std::string package(msi_header);
    const Installer exe = unpacked(program);
    const Installer msi = unpacked(package);

    EXPECT_EQ(exe.kind, InstallerKind::program);
    EXPECT_EQ(exe.path.filename(), "installer.exe");
    EXPECT_EQ(read_file(exe.path), program);
    EXPECT_EQ(msi.kind, InstallerKind::package);
    EXPECT_EQ(msi.path.filename(), "installer.msi");
    EXPECT_EQ(read_file(msi.path), package);

    // Each unpack gets its own folder directly under root_, named ".tmp" plus six more characters,
    // ten in total.
    EXPECT_NE(exe.path.parent_path(), msi.path.parent_path());
    for (const auto& folder : {exe.path.parent_path(), msi.path.parent_path()}) {
        EXPECT_EQ(folder.parent_path(), root_);
        EXPECT_TRUE(folder.filename().string().starts_with(".tmp")) << folder;
        EXPECT_EQ(folder.filename().string().size(), 10u) << folder;
    }
}

// Only top-level entries are candidates, so docs/guide.exe is passed over. Setup.EXE is chosen
// despite its uppercase extension, so the extension match ignores case. The rest of the archive is
// still extracted beside the installer.
TEST_F(UnpackInstaller, extracts_a_zip_and_takes_its_top_level_installer) {
    const Installer installer = unpacked(
        zip_of({{"README.txt", "read me"}, {"docs/", ""}, {"docs/guide.exe", "not this"}, {"Setup.EXE", "MZ setup"}}));

    EXPECT_EQ(installer.kind, InstallerKind::program);
    EXPECT_EQ(installer.path.filename(), "Setup.EXE");
    EXPECT_EQ(read_file(installer.path), "MZ setup");
    EXPECT_EQ(read_file(installer.path.parent_path() / "README.txt"), "read me");
    EXPECT_EQ(read_file(installer.path.parent_path() / "docs" / "guide.exe"), "not this");
}

// deep/ and deep/er/ are not entries of their own, so unpacking must create missing parent
// folders.
TEST_F(UnpackInstaller, takes_a_zipped_msi_and_makes_parent_folders_of_entries) {
    const Installer installer = unpacked(zip_of({{"deep/er/notes.txt", "n"}, {"tembu.msi", "msi"}}));

    EXPECT_EQ(installer.kind, InstallerKind::package);
    EXPECT_EQ(installer.path.filename(), "tembu.msi");
    EXPECT_EQ(read_file(installer.path.parent_path() / "deep" / "er" / "notes.txt"), "n");
}

// With several installers at the top level, the choice follows the directory listing order, not
// archive order or name. The test reads that order back instead of hard-coding it.
TEST_F(UnpackInstaller, takes_the_first_installer_the_folder_lists) {
    const Installer installer = unpacked(zip_of({{"b.msi", "1"}, {"a.exe", "2"}, {"c.exe", "3"}, {"d.MSI", "4"}}));

    fs::path first;
    for (const auto& entry : fs::directory_iterator(installer.path.parent_path())) {
        first = entry.path();
        break;
    }
    EXPECT_EQ(installer.path, first);
}

// "fake.exe/" is a folder with an installer-like name; it must be skipped so real.msi is chosen.
TEST_F(UnpackInstaller, skips_a_folder_named_like_an_installer) {
    const Installer installer = unpacked(zip_of({{"fake.exe/", ""}, {"fake.exe/inner.txt", "x"}, {"real.msi", "m"}}));
    EXPECT_EQ(installer.path.filename(), "real.msi");
}

// setup.txt has the right stem but the wrong extension, and bin/setup.exe is nested, so no
// top-level installer exists.
TEST_F(UnpackInstaller, refuses_a_zip_whose_installer_is_only_nested) {
    expect_refused(zip_of({{"bin/", ""}, {"bin/setup.exe", "MZ"}, {"setup.txt", "t"}}),
                   "invalid updater binary format");
}

TEST_F(UnpackInstaller, refuses_other_data) {
    expect_refused("#!/bin/sh\necho not an installer\n", "invalid updater binary format");
    expect_refused("", "invalid updater binary format");
}

// The "PK\x03\x04" prefix is recognised as ZIP, so the failure comes from opening the archive.
// Only the message prefix is fixed and the library's reason follows it, hence starts_with.
TEST_F(UnpackInstaller, refuses_a_damaged_zip) {
    const auto installer = unpack_installer(bytes_of("PK\x03\x04 and then nothing of a real archive"sv), root_);
    ASSERT_FALSE(installer);
    EXPECT_TRUE(installer.error().starts_with("the update archive cannot be opened: ")) << installer.error();
    EXPECT_TRUE(folders_in_root().empty());
}

// The temp root has to exist already, since unpacking does not create it. The error quotes the
// root path in backticks.
TEST_F(UnpackInstaller, refuses_a_missing_temp_root) {
    const auto installer = unpack_installer(bytes_of("MZ"sv), root_ / "gone");
    ASSERT_FALSE(installer);
    EXPECT_TRUE(installer.error().starts_with("cannot make a folder in `" + (root_ / "gone").string() + "`: "))
        << installer.error();
}

// Reuses the fixture so each hostile name is packed next to a valid setup.exe; the refusal must
// come from the bad name even though a usable installer is present.
class RefusesEscapingEntries : public UnpackInstaller, public testing::WithParamInterface<std::string> {};

TEST_P(RefusesEscapingEntries, and_writes_nothing_outside) {
    expect_refused(zip_of({{"setup.exe", "MZ"}, {GetParam(), "MZ evil"}}),
                   "the update archive entry `" + GetParam() + "` points outside its folder");
    // From a folder under root_, "../evil.exe" would land in root_ and "../../evil.exe" in base_,
    // so both places are checked.
    EXPECT_FALSE(fs::exists(base_ / "evil.exe"));
    EXPECT_FALSE(fs::exists(root_ / "evil.exe"));
}

// Besides parent steps, bare "..", and absolute POSIX paths, the backslash and drive-letter forms
// are refused too, even though on a POSIX host they would be ordinary file names.
INSTANTIATE_TEST_SUITE_P(Names, RefusesEscapingEntries,
                         testing::Values("../evil.exe", "../../evil.exe", "sub/../../evil.exe", "..", "../",
                                         "/tmp/evil.exe", "\\evil.exe", "sub\\..\\..\\evil.exe", "C:evil.exe",
                                         "C:/evil.exe"));

}  // namespace
}  // namespace tembu::updater

#pragma once

#include <filesystem>
#include <span>

#include "common/result.hpp"

namespace tembu::updater {

enum class PackageKind { zip, installer_program, installer_package, unknown };

// By signature: ZIP (PK 03 04 / 05 06 / 07 08, or PK00PK 03 04), "MZ", or the
// Windows Installer compound-file header.
PackageKind package_kind(std::span<const unsigned char> package);

enum class InstallerKind { program, package };  // an "exe" or an "msi"

struct Installer {
    std::filesystem::path path;
    InstallerKind kind;
};

// Makes a fresh ".tmp" folder under temp_root and puts the installer there: a ZIP is
// extracted and its first top-level "exe" or "msi" entry (in the order the folder lists
// them) is taken; a bare installer is written as a file ending in ".exe" or ".msi".
// Anything else: "invalid updater binary format".
Result<Installer> unpack_installer(std::span<const unsigned char> package, const std::filesystem::path& temp_root);

}  // namespace tembu::updater

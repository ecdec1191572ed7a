#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace tembu::assets::test {

inline const std::filesystem::path fixture_dir = TEMBU_FIXTURE_DIR;

// A fixture page as it is on disk, to compare with what the table serves.
inline std::string fixture_bytes(const std::filesystem::path& relative) {
    std::ifstream in(fixture_dir / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace tembu::assets::test

/*
 * Shared scaffolding for the store tests: helpers that read, write, list and stat files, a stderr
 * redirector, and the StoreTest fixture. StoreTest makes a fresh temporary root per test and
 * points a StoreCollection at a roaming folder under it that does not exist yet. Every change
 * event the collection reports is appended to changes_. run_ok and run_failing wrap
 * StoreCollection::run so that a wrong outcome fails the test yet still returns a printable value.
 * TearDown removes the whole root.
 */
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "store/store_collection.hpp"

namespace tembu::store::testing {

namespace fs = std::filesystem;
using nlohmann::json;

// mkdtemp replaces the trailing XXXXXX in place, which is why the name is a writable std::string
// passed through data().
inline fs::path make_temp_dir() {
    std::string name = (fs::path(::testing::TempDir()) / "tembu-store-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << name;
    return name;
}

// Reads the bytes exactly as stored. A missing file yields an empty string, because the stream
// fails to open and nothing is copied.
inline std::string read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates the parent folders first, so tests can place a file at any depth under roaming_.
inline void write_text(const fs::path& file, std::string_view text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

inline std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Masks to permission, setuid, setgid and sticky bits, so results compare directly with octal
// literals such as 0600.
inline unsigned mode_of(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) ADD_FAILURE() << "cannot stat " << path;
    return info.st_mode & 07777;
}

// Points fd 2 at a file for its lifetime, so stderr lines can be checked.
class StderrCapture {
public:
    // The capture file sits in its own temporary folder, which the destructor removes.
    StderrCapture() : file_(make_temp_dir() / "stderr") {
        const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Keeps a duplicate of the real stderr so that restore can put it back on fd 2.
        saved_ = ::dup(2);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~StderrCapture() {
        restore();
        fs::remove_all(file_.parent_path());
    }

    // Restores fd 2 before reading, so all buffered output has been flushed into the file.
    std::string finish() {
        restore();
        return read_text(file_);
    }

private:
    // The C stream is flushed before fd 2 is switched back, so buffered text lands in the capture
    // file. saved_ of -1 marks an earlier restore, which makes the destructor's call a no-op after
    // finish.
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
    }

    fs::path file_;
    int saved_ = -1;
};

class StoreTest : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(root_); }

    // The path is written last, so it replaces any path key already present in fields.
    static json args(std::string_view path, json fields = json::object()) {
        fields["path"] = path;
        return fields;
    }

    json run_ok(std::string_view command, const json& arguments) {
        auto answer = stores_.run(command, arguments);
        EXPECT_TRUE(answer.ok()) << command << " " << arguments << ": " << answer.error();
        // On failure a marker string is returned, so the caller's comparison fails visibly rather
        // than reading a missing value.
        return answer.ok() ? answer.value() : json("<failed>");
    }

    std::string run_failing(std::string_view command, const json& arguments) {
        auto answer = stores_.run(command, arguments);
        EXPECT_FALSE(answer.ok()) << command << " " << arguments << " answered " << answer.value();
        return answer.ok() ? std::string("<succeeded>") : answer.error();
    }

    void set(std::string_view path, const std::string& key, const json& value) {
        run_ok("set", args(path, {{"key", key}, {"value", value}}));
    }

    json get(std::string_view path, const std::string& key) { return run_ok("get", args(path, {{"key", key}})); }

    // Declaration order matters: roaming_ is built from root_, and stores_ comes after changes_,
    // which its listener appends to.
    const fs::path root_ = make_temp_dir();
    const fs::path roaming_ = root_ / "roaming";
    std::vector<json> changes_;
    StoreCollection stores_{roaming_, [this](const json& record) { changes_.push_back(record); }};
};

// Builds an object with path, key and value fields, for comparing against entries of changes_.
inline json change(std::string_view path, std::string_view key, const json& value) {
    return {{"path", path}, {"key", key}, {"value", value}};
}

}  // namespace tembu::store::testing

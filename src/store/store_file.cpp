/*
 * Reads files and replaces them atomically with POSIX calls. write_private_file first creates
 * missing parent folders with mode 0700 and writes into a mkostemp file beside the target. It then
 * syncs and closes that file, renames it over the target, and syncs the folder. UniqueFd closes
 * its descriptor when destroyed, and TempFile unlinks its file unless the rename succeeded, so a
 * failed save leaves no temporary file behind.
 */
#include "store/store_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <utility>
#include <vector>

namespace tembu::store {
namespace {

namespace fs = std::filesystem;

Error system_error(int code) { return make_error(std::generic_category().message(code)); }

class UniqueFd {
public:
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&&) = delete;
    ~UniqueFd() {
        if (fd_ >= 0) ::close(fd_);
    }

    int get() const { return fd_; }
    // close() reports late write errors, which a destructor would swallow.
    Result<void> close() {
        if (::close(std::exchange(fd_, -1)) != 0) return system_error(errno);
        return {};
    }

private:
    int fd_;
};

Result<void> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        // A write interrupted by a signal is retried. A short write drops the bytes already
        // written and loops for the rest.
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return system_error(errno);
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return {};
}

Result<void> make_private_dirs(const fs::path& dir) {
    std::vector<fs::path> missing;
    std::error_code ignored;
    // Walks upward to the first existing ancestor, then creates folders from the outermost missing
    // one down. For "a/b/c" with only "a" present, it makes "a/b" and then "a/b/c".
    for (fs::path p = dir; !p.empty() && !fs::exists(p, ignored); p = p.parent_path()) {
        missing.push_back(p);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // Another process may create it meanwhile; a non-folder fails at the file step.
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) return system_error(errno);
    }
    return {};
}

// Makes the rename itself durable; the new contents are already complete, so a
// failure here is not worth failing the save for.
void sync_folder(const fs::path& dir) {
    // An empty parent path means the file lies in the current folder.
    UniqueFd fd(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) ::fsync(fd.get());
}

// A temporary file that is removed unless it replaced its target.
class TempFile {
public:
    static Result<TempFile> create_beside(const fs::path& target) {
        std::string name = target.native() + ".XXXXXX";
        // mkostemp overwrites the six X's in name in place with a unique suffix. That is why
        // data() is passed and the name is kept for rename and unlink.
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);  // mode 0600
        if (fd < 0) return system_error(errno);
        return TempFile(UniqueFd(fd), std::move(name));
    }

    TempFile(TempFile&& other) noexcept
        : fd_(std::move(other.fd_)), name_(std::exchange(other.name_, {})) {}
    TempFile& operator=(TempFile&&) = delete;
    ~TempFile() {
        if (!name_.empty()) ::unlink(name_.c_str());
    }

    Result<void> write(std::string_view bytes) { return write_all(fd_.get(), bytes); }

    Result<void> replace(const fs::path& target) {
        // The contents are flushed and the descriptor closed before the rename, so a close error
        // still fails the save and the target only ever names fully written data.
        if (::fsync(fd_.get()) != 0) return system_error(errno);
        if (auto closed = fd_.close(); !closed) return closed;
        if (::rename(name_.c_str(), target.c_str()) != 0) return system_error(errno);
        // Clearing the name tells the destructor that the file is now the target and must not be
        // unlinked.
        name_.clear();
        return {};
    }

private:
    TempFile(UniqueFd fd, std::string name) : fd_(std::move(fd)), name_(std::move(name)) {}

    UniqueFd fd_;
    std::string name_;
};

}  // namespace

Result<std::string> read_file(const fs::path& file) {
    UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return system_error(errno);
    std::string contents;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return system_error(errno);
        // A read of zero bytes means end of file. Reading in 16 KiB chunks accepts files of any
        // size.
        if (got == 0) return contents;
        contents.append(buffer, static_cast<size_t>(got));
    }
}

Result<void> write_private_file(const fs::path& file, std::string_view contents) {
    if (auto dirs = make_private_dirs(file.parent_path()); !dirs) return dirs;
    auto temp = TempFile::create_beside(file);
    if (!temp) return make_error(temp.error());
    if (auto written = temp.value().write(contents); !written) return written;
    if (auto replaced = temp.value().replace(file); !replaced) return replaced;
    sync_folder(file.parent_path());
    return {};
}

}  // namespace tembu::store

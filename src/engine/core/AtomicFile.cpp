/*
 * Replaces a file by filling a temporary neighbour and renaming it into place. The order is write,
 * sync, close, rename, and a failure at any step stops the ones that would publish the data. The
 * first error code is kept and turned into the message.
 */
#include "engine/core/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace engine {
namespace {

std::string describe(const std::string& what, int err) { return what + ": " + std::strerror(err); }

}  // namespace

int writeAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        // Resumes after the bytes already taken: if 4 of 10 go through, the next call offers 6
        // from offset 4.
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A result of 0 does not set errno, and retrying it could loop forever.
            return n < 0 ? errno : EIO;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

bool writeFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    if (file.filename().empty()) {
        error = "no file name given";
        return false;
    }
    std::error_code ec;
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            error = "cannot make the folder " + file.parent_path().string() + ": " + ec.message();
            return false;
        }
    }
    std::filesystem::path temporary = file;
    // Appended to the full name, so "a.json" becomes "a.json.tmp". Staying in the same folder
    // keeps the rename within one file system.
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = describe("cannot write " + temporary.string(), errno);
        return false;
    }
    // Synced before the rename, so the new name never points at data still only in memory.
    int err = writeAll(fd, bytes.data(), bytes.size());
    if (err == 0 && ::fsync(fd) != 0) {
        err = errno;
    }
    // Closed even after a failure, so the descriptor does not leak; an earlier error takes
    // precedence over one from close().
    if (::close(fd) != 0 && err == 0) {
        err = errno;
    }
    if (err != 0) {
        error = describe("cannot write " + temporary.string(), err);
        std::filesystem::remove(temporary, ec);
        return false;
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        error = "cannot rename " + temporary.string() + " to " + file.string() + ": " + ec.message();
        // The message is built first because remove() overwrites ec.
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace engine

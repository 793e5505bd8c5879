/*
 * Turns RGBA rows into PNG bytes in memory, then writes them to a descriptor the caller holds or
 * to a named file. Encoding comes first, so a picture that cannot be encoded touches no file. For
 * a named file the bytes go to a new temporary beside it, which is closed and then renamed into
 * place; a failure on the way removes it.
 */
#include "engine/render/PngWriter.h"

#include "engine/core/AtomicFile.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wpedantic"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

std::string describe(const std::string& what, int err) { return what + ": " + std::strerror(err); }

bool encode(int width, int height, const std::vector<std::uint8_t>& rgba, std::vector<std::uint8_t>& png,
            std::string& error) {
    // The signs are checked before the product, which the cast carries out in size_t so that it
    // does not overflow int; a 2×3 picture needs exactly 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        error = "bad picture size " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    png.clear();
    // The encoder calls this with its output, maybe in several pieces, so it appends. It captures
    // nothing, as a plain function pointer is wanted; the vector arrives through `context`.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4) == 0) {
        error = "the picture could not be encoded as PNG";
        return false;
    }
    return true;
}

// The callers read 0 as success and anything else as an errno value. Without `engine::` the lookup
// would stop at this two-argument function.
int writeAll(int fd, const std::vector<std::uint8_t>& bytes) { return engine::writeAll(fd, bytes.data(), bytes.size()); }

// Used for the error message only: "a/b.png" gives "a/", "b.png" gives ".".
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// A name of our own in the target's folder (rename() moves within one file system only); the
// file is created with the usual mode, so the finished screenshot has the umask's permissions.
int createTemporary(const std::string& path, std::string& tempPath) {
    // The process id keeps processes apart and the atomic counter keeps threads apart: the first
    // picture "a/b.png" of process 42 goes to "a/.b.png.tmp42-0".
    static std::atomic<unsigned> counter{0};
    const auto slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = folder + "." + name + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name already taken is worth another try, with the next counter value. Any other
        // failure returns at once with errno still set for writePng's message.
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

bool writePngTo(int fd, int width, int height, const std::vector<std::uint8_t>& rgba, std::string& error) {
    std::vector<std::uint8_t> png;
    if (!encode(width, height, rgba, png, error)) {
        return false;
    }
    if (const int err = writeAll(fd, png); err != 0) {
        error = describe("cannot write the picture", err);
        return false;
    }
    return true;
}

bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, std::string& error) {
    std::vector<std::uint8_t> png;
    if (!encode(width, height, rgba, png, error)) {
        return false;
    }
    if (path.empty() || path.back() == '/') {
        error = "no file name given";
        return false;
    }
    // A device, a folder or a FIFO is never replaced by a picture.
    struct stat existing {};
    // A failing stat, as when nothing is there yet, lets the write go ahead.
    if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        error = "cannot write '" + path + "': not a regular file";
        return false;
    }
    std::string tempPath;
    const int fd = createTemporary(path, tempPath);
    if (fd < 0) {
        error = describe("cannot write '" + path + "' (no file can be made in '" + folderOf(path) + "')", errno);
        return false;
    }
    // `err` keeps the first failure, so a later one from close() does not hide why the write
    // stopped.
    int err = writeAll(fd, png);
    // close() is where some file systems report that the data did not fit.
    if (::close(fd) != 0 && err == 0) {
        err = errno;
    }
    // Renaming replaces the old picture in one step, so it happens only after every write and the
    // close have succeeded.
    if (err == 0 && ::rename(tempPath.c_str(), path.c_str()) != 0) {
        err = errno;
    }
    if (err != 0) {
        ::unlink(tempPath.c_str());
        error = describe("cannot write '" + path + "'", err);
        return false;
    }
    return true;
}

}  // namespace engine

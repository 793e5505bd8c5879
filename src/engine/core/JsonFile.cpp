#include "engine/core/JsonFile.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <exception>

namespace engine {
namespace {

// Parser messages quote the token they stopped at, which may be megabytes of one string.
constexpr std::size_t kMaxMessage = 300;

std::string shortened(std::string text) {
    if (text.size() > kMaxMessage) {
        text.resize(kMaxMessage);
        text += "...";
    }
    return text;
}

// The deepest nesting of brackets outside strings, stopping at the first past `cap` (a flat scan:
// nothing here recurses on the input). Returns the byte offset where `cap` was passed, or npos.
std::size_t firstTooDeep(std::string_view text, int cap) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > cap) {
                return i;
            }
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::string_view::npos;
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "is a folder, not a file";
    }
    if (S_ISFIFO(mode)) {
        return "is a FIFO, not a file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "is a device, not a file";
    }
    if (S_ISSOCK(mode)) {
        return "is a socket, not a file";
    }
    return "is not a regular file";
}

std::string sizeText(std::size_t bytes) {
    constexpr std::size_t kMB = 1024u * 1024u;
    return bytes % kMB == 0 ? fmt::format("{} MB", bytes / kMB) : fmt::format("{} bytes", bytes);
}

}  // namespace

JsonRead parseJson(std::string_view text, const JsonLimits& limits) {
    JsonRead out;
    if (text.size() > limits.maxBytes) {
        out.error = fmt::format("is larger than {}", sizeText(limits.maxBytes));
        return out;
    }
    if (const std::size_t at = firstTooDeep(text, limits.maxDepth); at != std::string_view::npos) {
        out.error = fmt::format("nests lists and objects deeper than {} levels (at byte {})", limits.maxDepth, at);
        return out;
    }
    try {
        out.value = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        // parse_error for the syntax, out_of_range for a number no double holds (1e999).
        out.value = nullptr;
        out.error = "not valid JSON: " + shortened(e.what());
    } catch (const std::exception& e) {
        out.value = nullptr;
        out.error = "cannot be parsed: " + shortened(e.what());
    }
    return out;
}

FileRead readContentFile(const std::filesystem::path& file, std::size_t maxBytes) {
    FileRead out;
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        out.error = fmt::format("cannot be read ({})", std::strerror(errno));
        return out;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        out.error = fmt::format("cannot be read ({})", std::strerror(errno));
        ::close(fd);
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.error = kindOf(st.st_mode);
        ::close(fd);
        return out;
    }
    // At most one byte past the cap: a file that grows while read is still refused, never read whole.
    char buffer[65536];
    while (out.bytes.size() <= maxBytes) {
        const std::size_t want = std::min(sizeof buffer, maxBytes + 1 - out.bytes.size());
        const ssize_t n = ::read(fd, buffer, want);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            out.error = fmt::format("cannot be read ({})", std::strerror(errno));
            out.bytes.clear();
            ::close(fd);
            return out;
        }
        if (n == 0) {
            break;
        }
        out.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (out.bytes.size() > maxBytes) {
        out.error = "is larger than " + sizeText(maxBytes);
        out.bytes.clear();
    }
    return out;
}

JsonRead readJsonFile(const std::filesystem::path& file, const JsonLimits& limits) {
    FileRead read = readContentFile(file, limits.maxBytes);
    if (!read.ok()) {
        JsonRead out;
        out.error = std::move(read.error);
        return out;
    }
    return parseJson(read.bytes, limits);
}

}  // namespace engine

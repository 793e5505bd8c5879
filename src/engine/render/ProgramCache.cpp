/*
 * Keeps linked programs on disk, one file each: a fixed header, then the driver's bytes. The key
 * stands both in the file name and in the header, so load finds an entry by name and checks it
 * again from inside. store writes under a temporary name and renames the result into place. The
 * object itself holds only the folder; the rest of the state is in the files.
 */
#include "engine/render/ProgramCache.h"

#include "engine/render/FrameSignature.h"

#include <fmt/format.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine {

namespace {

constexpr std::array<char, 8> kMagic = {'S', 'K', 'Y', 'P', 'R', 'G', '0', '1'};
constexpr std::size_t kMaxBinary = 64u << 20;  // no program comes near; anything larger is junk

// Written and read as raw memory, so the order and widths of the fields are the file format;
// changing them calls for a new kMagic, or old files would be misread.
struct Header {
    std::array<char, 8> magic = kMagic;
    std::uint64_t key = 0;
    std::uint32_t format = 0;
    std::uint32_t size = 0;
};

}  // namespace

std::filesystem::path ProgramCache::defaultFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && xdg[0] != '\0') {
        return std::filesystem::path(xdg) / "skyramp";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".cache" / "skyramp";
    }
    return {};
}

std::uint64_t ProgramCache::key(std::string_view driver, std::string_view vertexSource, std::string_view fragmentSource) {
    FrameSignature s;
    for (std::string_view part : {driver, vertexSource, fragmentSource}) {
        // The length goes in before the bytes so that the borders between parts count: "ab", "c"
        // and "a", "bc" would otherwise feed the same bytes.
        s.add(part.size());
        s.addBytes(part.data(), part.size());
    }
    return s.value();
}

std::filesystem::path ProgramCache::pathFor(std::string_view name, std::uint64_t key) const {
    // The key is padded to 16 hex digits: name "lit" with key 255 gives
    // "lit-00000000000000ff.glprog".
    return folder_ / fmt::format("{}-{:016x}.glprog", name, key);
}

std::optional<ProgramBinary> ProgramCache::load(std::string_view name, std::uint64_t key) const {
    if (!enabled()) {
        return std::nullopt;
    }
    std::ifstream in(pathFor(name, key), std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    Header h;
    // The size is checked before the resize below, so a damaged header cannot ask for gigabytes.
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || h.magic != kMagic || h.key != key || h.size == 0 ||
        h.size > kMaxBinary) {
        return std::nullopt;
    }
    ProgramBinary b;
    b.format = h.format;
    b.data.resize(h.size);
    if (!in.read(reinterpret_cast<char*>(b.data.data()), static_cast<std::streamsize>(h.size))) {
        return std::nullopt;  // shorter than its header says
    }
    if (in.peek() != std::ifstream::traits_type::eof()) {
        return std::nullopt;  // longer: not a file we wrote
    }
    return b;
}

bool ProgramCache::store(std::string_view name, std::uint64_t key, const ProgramBinary& binary) const {
    if (!enabled() || binary.data.empty() || binary.data.size() > kMaxBinary) {
        return false;
    }
    std::error_code ec;
    // The result is not looked at here: if the folder is missing, opening the temporary file fails
    // and the check after the writes returns false.
    std::filesystem::create_directories(folder_, ec);
    const std::filesystem::path path = pathFor(name, key);
    std::filesystem::path temp = path;
    // The address of `binary` keeps apart the temporary files of two different binaries being
    // stored at once in this process.
    temp += fmt::format(".{}.tmp", static_cast<const void*>(&binary));
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        Header h;
        h.key = key;
        h.format = binary.format;
        // The limit of 64 MiB checked above makes the cast to 32 bits lossless.
        h.size = static_cast<std::uint32_t>(binary.data.size());
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(binary.data.data()), static_cast<std::streamsize>(binary.data.size()));
        if (!out) {
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

void ProgramCache::forget(std::string_view name, std::uint64_t key) const {
    std::error_code ec;
    // The error code overload reports failure through `ec` instead of throwing, and a file already
    // gone is no error.
    std::filesystem::remove(pathFor(name, key), ec);
}

}  // namespace engine

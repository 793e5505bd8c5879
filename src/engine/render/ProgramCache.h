// ProgramCache: linked GL program binaries kept in the user's cache folder
// ($XDG_CACHE_HOME/skyramp, else ~/.cache/skyramp), so that a later start skips compiling.
// Entries are keyed by the driver (GL_RENDERER, GL_VERSION) and the shader sources; a missing,
// short, foreign or stale file is simply a miss, never an error.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ProgramBinary {
    std::uint32_t format = 0;        // the driver's binary format enum
    std::vector<std::uint8_t> data;  // what glGetProgramBinary gave
};

class ProgramCache {
public:
    // A cache in `folder` (made on the first store); an empty folder turns the cache off.
    explicit ProgramCache(std::filesystem::path folder) : folder_(std::move(folder)) {}
    // The user's cache folder for Skyramp, or an empty path when neither variable is set.
    static std::filesystem::path defaultFolder();

    // The key of a program: the driver's name and version and the sources.
    static std::uint64_t key(std::string_view driver, std::string_view vertexSource, std::string_view fragmentSource);

    bool enabled() const { return !folder_.empty(); }
    // The entry for `key`, or nothing when there is none or the file does not hold exactly one
    // entry of that key (short, wrong header, wrong length).
    std::optional<ProgramBinary> load(std::string_view name, std::uint64_t key) const;
    // Writes the entry (through a temporary file, so a crash leaves no half file); false on failure.
    bool store(std::string_view name, std::uint64_t key, const ProgramBinary& binary) const;
    // Removes the entry (a binary the driver refused).
    void forget(std::string_view name, std::uint64_t key) const;
    std::filesystem::path pathFor(std::string_view name, std::uint64_t key) const;

private:
    std::filesystem::path folder_;
};

}  // namespace engine

#include "game/trial/CourseDigest.h"

#include "engine/core/Fnv1a.h"
#include "engine/core/JsonFile.h"

#include <fmt/format.h>

namespace game::trial {

std::uint64_t courseDigest(const std::filesystem::path& file) {
    // The same checks as reading the course: a FIFO or a device in its place is never waited on.
    const engine::FileRead read = engine::readContentFile(file);
    return read.ok() ? engine::fnv1a64(read.bytes) : 0;
}

std::string digestText(std::uint64_t digest) { return fmt::format("{:016x}", digest); }

}  // namespace game::trial

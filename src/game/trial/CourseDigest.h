// CourseDigest: a fingerprint of a course file's bytes, so records belong to the course they were driven on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace game::trial {

// The FNV-1a digest (engine/core/Fnv1a.h) of the file's bytes, read with the content files' checks
// (a FIFO or a device in its place is not waited on); 0 when it cannot be read.
std::uint64_t courseDigest(const std::filesystem::path& file);
// 16 lower-case hex digits.
std::string digestText(std::uint64_t digest);

}  // namespace game::trial

// CourseDigest: a fingerprint of a course file's bytes, so records belong to the course they were driven on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace game::trial {

// FNV-1a, 64 bits: cheap, stable across builds and machines, and any edit to the file changes it.
std::uint64_t fnv1a64(std::string_view bytes);
// The digest of the file's bytes; 0 when it cannot be read.
std::uint64_t courseDigest(const std::filesystem::path& file);
// 16 lower-case hex digits.
std::string digestText(std::uint64_t digest);

}  // namespace game::trial

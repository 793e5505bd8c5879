// Fnv1a: the 64-bit FNV-1a digest, cheap and stable across builds and machines. One definition for
// every fingerprint the game keeps: course files, replay checksums, the frame signature.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace engine {

inline constexpr std::uint64_t kFnv1aSeed = 14695981039346656037ull;

// The digest of `size` bytes at `data`, carried on from `hash` (the seed for a fresh digest), so a
// digest can be built in pieces.
inline std::uint64_t fnv1a64(const void* data, std::size_t size, std::uint64_t hash = kFnv1aSeed) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash = (hash ^ p[i]) * 1099511628211ull;
    }
    return hash;
}

inline std::uint64_t fnv1a64(std::string_view bytes, std::uint64_t hash = kFnv1aSeed) {
    return fnv1a64(bytes.data(), bytes.size(), hash);
}

}  // namespace engine

#include "game/trial/CourseDigest.h"

#include <fmt/format.h>

#include <fstream>
#include <iterator>

namespace game::trial {

std::uint64_t fnv1a64(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::uint64_t courseDigest(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return 0;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return fnv1a64(bytes);
}

std::string digestText(std::uint64_t digest) { return fmt::format("{:016x}", digest); }

}  // namespace game::trial

/*
 * Shrinks a texture by repeated halving. The loop in mipChainBelow hands one level's pixels to
 * halve, which makes the next level from them, so rounding carries on from level to level. The
 * texture itself is only read, and a 1×1 texture gives an empty list.
 */
#include "engine/render/MipChain.h"

#include <algorithm>

namespace engine {

namespace {
// Halves one level: each texel the rounded mean of the (up to) 2×2 texels above it; an odd
// last column or row is averaged with itself.
MipLevel halve(int width, int height, const std::vector<std::uint8_t>& above) {
    MipLevel out;
    // A side of 1 stays 1 while the other goes on shrinking: 8×2 gives 4×1, then 2×1, then 1×1.
    out.width = std::max(1, width / 2);
    out.height = std::max(1, height / 2);
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    auto at = [&](int x, int y, int c) {
        return static_cast<int>(above[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                       static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(c)]);
    };
    for (int y = 0; y < out.height; ++y) {
        const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
        for (int x = 0; x < out.width; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            for (int c = 0; c < 4; ++c) {
                const int sum = at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c);
                // Adding 2 before the division rounds to nearest: 0, 0, 1, 1 sums to 2 and gives
                // 1, not 0.
                out.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                            static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}
}  // namespace

std::vector<MipLevel> mipChainBelow(const Texture& texture) {
    std::vector<MipLevel> levels;
    int width = texture.width(), height = texture.height();
    const std::vector<std::uint8_t>* above = &texture.pixels();
    while (width > 1 || height > 1) {
        levels.push_back(halve(width, height, *above));
        width = levels.back().width;
        height = levels.back().height;
        // The next push_back may move the levels, so the pointer is taken anew each time; halve
        // has finished reading before the list grows.
        above = &levels.back().pixels;
    }
    return levels;
}

}  // namespace engine

// MipChain: a texture's smaller levels, each the 2×2 average of the one above, made on the CPU.
#pragma once

#include "engine/render/Texture.h"

#include <cstdint>
#include <vector>

namespace engine {

struct MipLevel {
    int width = 1;
    int height = 1;
    std::vector<std::uint8_t> pixels;  // RGBA, row 0 at the bottom
};

// Every level below the texture's own, down to 1×1. A software rasteriser builds code for its
// own mipmap pass the first time a program asks for one (tens of milliseconds on llvmpipe, in the
// menu's first frame); averaging a few small UI pictures here costs far less.
std::vector<MipLevel> mipChainBelow(const Texture& texture);

}  // namespace engine

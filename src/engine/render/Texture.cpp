/*
 * Keeps pixels as one flat byte array, four bytes each, and numbers every texture built here from
 * a shared atomic counter that starts at 1. Writing a pixel leaves the version alone, so a caller
 * finishes a batch of writes with markChanged().
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>

namespace engine {

namespace {
std::uint64_t nextTextureId() {
    static std::atomic<std::uint64_t> counter{1};
    return counter.fetch_add(1);
}
}  // namespace

Texture::Texture(int width, int height, glm::u8vec4 fill)
    : width_(std::max(1, width)), height_(std::max(1, height)), id_(nextTextureId()) {
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = fill.r;
        pixels_[i + 1] = fill.g;
        pixels_[i + 2] = fill.b;
        pixels_[i + 3] = fill.a;
    }
}

void Texture::setPixel(int x, int y, glm::u8vec4 rgba) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    // In a picture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
    pixels_[i] = rgba.r;
    pixels_[i + 1] = rgba.g;
    pixels_[i + 2] = rgba.b;
    pixels_[i + 3] = rgba.a;
}

glm::u8vec4 Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return glm::u8vec4(0);
    }
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

}  // namespace engine

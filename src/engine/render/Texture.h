// Texture: an RGBA picture kept on the CPU (made procedurally); the GL renderer uploads it lazily.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Texture {
public:
    // A width × height picture filled with `fill`; sizes below 1 become 1.
    Texture(int width, int height, glm::u8vec4 fill = glm::u8vec4(255));

    std::string name;     // shown in log lines only
    bool smooth = true;   // linear filtering with mipmaps; false: nearest (pixel art, checker flags)

    int width() const { return width_; }
    int height() const { return height_; }
    // Row-major RGBA bytes, row 0 at the bottom (as GL reads them).
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    // Out-of-range coordinates are ignored.
    void setPixel(int x, int y, glm::u8vec4 rgba);
    glm::u8vec4 pixel(int x, int y) const;
    // Tells the renderer to upload again after pixels were changed.
    void markChanged() { ++version_; }

    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t id_;
    std::uint64_t version_ = 0;
};

}  // namespace engine

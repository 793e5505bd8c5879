/*
 * Draws the built-in icons from distance formulas and keeps them, with textures added later, in a
 * map by name. Each icon combines shapes with min (union) and max (intersection), turns the
 * distance into alpha, and lets the painter evaluate that at every pixel centre. The constructor
 * registers the four icons, so they can be found, or replaced by name, from then on.
 */
#include "engine/render/TextureLibrary.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {

namespace {
// Paints a texture from a signed distance function (px, negative inside) with a soft edge.
std::shared_ptr<Texture> paint(int size, const std::string& name,
                               const std::function<glm::vec4(glm::vec2 p)>& shade) {
    auto t = std::make_shared<Texture>(size, size, glm::u8vec4(255, 255, 255, 0));
    t->name = name;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // p in -1..1, y up.
            const glm::vec2 p((static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f,
                              (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f);
            const glm::vec4 c = glm::clamp(shade(p), glm::vec4(0.0f), glm::vec4(1.0f));
            t->setPixel(x, y, glm::u8vec4(c * 255.0f + 0.5f));
        }
    }
    return t;
}

// `half` already includes the rounded corners: the box is shrunk by r, then its distance is grown
// back by r. With half.x 0.62 and r 0.12, a point 0.62 right of the centre gets q.x = 0.12 and
// distance 0.
float boxDist(glm::vec2 p, glm::vec2 center, glm::vec2 half, float r) {
    const glm::vec2 q = glm::abs(p - center) - half + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// `px` is one pixel in p's units, so the edge fades over a single pixel: alpha is 0.5 at d = 0,
// and 1 from half a pixel inside.
glm::vec4 cover(float d, float px, float shade = 1.0f) {
    const float a = std::clamp(0.5f - d / px, 0.0f, 1.0f);
    return glm::vec4(shade, shade, shade, a);
}
}  // namespace

std::shared_ptr<Texture> makeLockIcon(int size) {
    const float px = 2.0f / static_cast<float>(size);
    return paint(size, "ui/lock", [px](glm::vec2 p) {
        const float body = boxDist(p, {0.0f, -0.3f}, {0.62f, 0.48f}, 0.12f);
        // Clamping y at 0.22 turns the ring's lower half into straight legs. They stop at y = 0,
        // hidden by the body, whose top is at 0.18.
        const float shackleRing = std::abs(glm::length(glm::vec2(p.x, std::max(p.y - 0.22f, 0.0f))) - 0.38f) - 0.11f;
        const float shackle = p.y > 0.0f ? shackleRing : 1.0f;
        const float hole = std::min(glm::length(p - glm::vec2(0.0f, -0.22f)) - 0.12f,
                                    boxDist(p, {0.0f, -0.45f}, {0.05f, 0.16f}, 0.03f));
        // Taking the max with the negated hole cuts it out of the union.
        const float d = std::max(std::min(body, shackle), -hole);
        return cover(d, px, p.y < -0.3f ? 0.86f : 1.0f);
    });
}

std::shared_ptr<Texture> makeCoinIcon(int size) {
    const float px = 2.0f / static_cast<float>(size);
    return paint(size, "ui/coin", [px](glm::vec2 p) {
        const float r = glm::length(p);
        const float d = r - 0.92f;
        const float rim = std::abs(r - 0.72f) - 0.05f;
        const float star = boxDist(p, {0.0f, 0.0f}, {0.1f, 0.42f}, 0.05f);
        float shade = 1.0f - 0.18f * std::clamp(-p.y, 0.0f, 1.0f);
        if (rim < 0.0f || star < 0.0f) {
            shade *= 0.72f;
        }
        return cover(d, px, shade);
    });
}

std::shared_ptr<Texture> makeArrowIcon(int size) {
    const float px = 2.0f / static_cast<float>(size);
    return paint(size, "ui/arrow", [px](glm::vec2 p) {
        // Points right: a triangle head and a shaft.
        const float slope = 0.7f / 0.85f;
        // Dividing by the root turns a vertical offset into a perpendicular distance, so the
        // slanted edges are as soft as the straight ones.
        const float head = std::max(-p.x, (std::abs(p.y) - (0.85f - p.x) * slope) / std::sqrt(1.0f + slope * slope));
        // The shaft ends at x = 0.02, just inside the head, which leaves no seam at x = 0.
        const float shaft = boxDist(p, {-0.4f, 0.0f}, {0.42f, 0.2f}, 0.06f);
        return cover(std::min(head, shaft), px);
    });
}

std::shared_ptr<Texture> makePauseIcon(int size) {
    const float px = 2.0f / static_cast<float>(size);
    return paint(size, "ui/pause", [px](glm::vec2 p) {
        const float a = boxDist(p, {-0.32f, 0.0f}, {0.18f, 0.7f}, 0.08f);
        const float b = boxDist(p, {0.32f, 0.0f}, {0.18f, 0.7f}, 0.08f);
        return cover(std::min(a, b), px);
    });
}

TextureLibrary::TextureLibrary(Engine& /*engine*/) {
    add("ui/lock", makeLockIcon(128));
    add("ui/coin", makeCoinIcon(128));
    add("ui/arrow", makeArrowIcon(128));
    add("ui/pause", makePauseIcon(128));
}

void TextureLibrary::add(std::string name, std::shared_ptr<Texture> texture) {
    auto it = textures_.find(name);
    if (it != textures_.end()) {
        // Holders of the old texture keep it alive through their own pointer; only later lookups
        // see the new one.
        it->second = std::move(texture);
    } else {
        textures_.emplace(std::move(name), std::move(texture));
    }
}

std::shared_ptr<Texture> TextureLibrary::find(std::string_view name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) {
        return it->second;
    }
    // The map is searched before this, so a name that was warned about is still found once it has
    // been added.
    if (warned_.find(name) == warned_.end()) {
        warned_.emplace(std::string(name), true);
        Log::warn("render", "no texture named '{}'; the image is drawn plain", name);
    }
    return nullptr;
}

}  // namespace engine

/*
 * Renders a mesh on the CPU into a small square texture with a transparent background. pictureOf
 * projects the vertices without perspective onto the view's right and up axes, fits their extent
 * into the square, and shades each triangle with one color. Canvas keeps the nearest triangle per
 * sample in its depth buffer, on a grid finer than the picture. Once all triangles are drawn, the
 * samples are averaged down into the texture's pixels.
 */
#include "engine/render/MeshPicture.h"

#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace engine {
namespace {

constexpr int kSupersample = 2;

struct Canvas {
    int side = 0;
    std::vector<float> depth;
    std::vector<glm::vec4> color;  // straight alpha; alpha 0 where nothing was drawn
    explicit Canvas(int s)
        : side(s), depth(static_cast<std::size_t>(s) * s, std::numeric_limits<float>::infinity()),
          color(static_cast<std::size_t>(s) * s, glm::vec4(0.0f)) {}

    // Fills the triangle of screen points (x, y in pixels, z the depth) where it is nearest.
    void triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& shade) {
        // Twice the signed area. Dividing the weights by it makes them positive inside the
        // triangle for either winding, so back faces are drawn too; near 0 the division would blow
        // up.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::abs(area) < 1e-8f) {
            return;
        }
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(side - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(side - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                // The three weights add up to 1 at the sample's center, and a negative one means
                // the sample lies outside the opposite edge.
                const float wa = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                const float wb = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                const float wc = 1.0f - wa - wb;
                if (wa < 0.0f || wb < 0.0f || wc < 0.0f) {
                    continue;
                }
                const float z = wa * a.z + wb * b.z + wc * c.z;
                const std::size_t k = static_cast<std::size_t>(y) * static_cast<std::size_t>(side) + static_cast<std::size_t>(x);
                // The nearer triangle replaces the color outright, even when it is translucent; at
                // equal depth the one drawn first stays.
                if (z < depth[k]) {
                    depth[k] = z;
                    color[k] = shade;
                }
            }
        }
    }
};

glm::u8vec4 toBytes(const glm::vec4& c) {
    // Adding 0.5 rounds to nearest, since the cast cuts off the fraction: 0.5 becomes 128 and 1
    // stays 255.
    const glm::vec4 v = glm::clamp(c, 0.0f, 1.0f) * 255.0f + 0.5f;
    return {static_cast<std::uint8_t>(v.r), static_cast<std::uint8_t>(v.g), static_cast<std::uint8_t>(v.b),
            static_cast<std::uint8_t>(v.a)};
}

}  // namespace

std::shared_ptr<Texture> pictureOf(const Mesh& mesh, int size, const PictureView& view) {
    size = std::max(size, 8);
    auto picture = std::make_shared<Texture>(size, size, glm::u8vec4(0));
    picture->name = mesh.name.empty() ? "mesh picture" : "picture of " + mesh.name;
    const auto& vertices = mesh.vertices();
    const auto& indices = mesh.indices();
    if (vertices.empty() || indices.empty()) {
        return picture;
    }
    const glm::vec3 forward = glm::normalize(view.forward);
    // view.up must not be parallel to forward, or the cross product is zero and has no direction
    // to normalize.
    const glm::vec3 right = glm::normalize(glm::cross(forward, view.up));
    const glm::vec3 up = glm::cross(right, forward);
    const glm::vec3 light = glm::normalize(view.towardLight);

    // Fit the mesh's outline, as seen, into the picture.
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vertex& v : vertices) {
        const glm::vec2 p(glm::dot(v.position, right), glm::dot(v.position, up));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const int side = size * kSupersample;
    // The longer side sets one scale for both axes, which keeps the proportions. With size 64,
    // margin 0.1 and an extent of 2, side is 128 and the scale is 0.8 * 128 / 2 = 51.2. The small
    // minimum avoids a division by zero when all points coincide on screen.
    const float extent = std::max({hi.x - lo.x, hi.y - lo.y, 1e-6f});
    const float scale = (1.0f - 2.0f * view.margin) * static_cast<float>(side) / extent;
    const glm::vec2 middle = 0.5f * (lo + hi);
    auto onScreen = [&](const glm::vec3& p) {
        // Subtracting the middle centers the mesh on the canvas. Rows grow along up, so row 0 is
        // the lowest, and depth grows away from the viewer, as the depth test expects.
        const glm::vec2 flat = (glm::vec2(glm::dot(p, right), glm::dot(p, up)) - middle) * scale;
        return glm::vec3(flat.x + 0.5f * static_cast<float>(side), flat.y + 0.5f * static_cast<float>(side),
                         glm::dot(p, forward));
    };

    Canvas canvas(side);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vertex& a = vertices[indices[i]];
        const Vertex& b = vertices[indices[i + 1]];
        const Vertex& c = vertices[indices[i + 2]];
        glm::vec3 normal = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(normal) < 1e-12f) {
            continue;
        }
        normal = glm::normalize(normal);
        if (glm::dot(normal, forward) > 0.0f) {
            normal = -normal;  // the face turned to the viewer is the one lit
        }
        // Ambient is the floor and the light fills the rest: ambient 0.3 with a dot product of 0.5
        // gives 0.3 + 0.7 * 0.5 = 0.65. Alpha is not lit.
        const float lit = view.ambient + (1.0f - view.ambient) * std::max(0.0f, glm::dot(normal, light));
        const glm::vec4 base = (a.color + b.color + c.color) / 3.0f * view.tint;
        canvas.triangle(onScreen(a.position), onScreen(b.position), onScreen(c.position),
                        glm::vec4(glm::vec3(base) * lit, base.a));
    }

    // Each picture pixel averages its samples, weighting colors by coverage.
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            glm::vec4 sum(0.0f);
            for (int sy = 0; sy < kSupersample; ++sy) {
                for (int sx = 0; sx < kSupersample; ++sx) {
                    const glm::vec4& s = canvas.color[static_cast<std::size_t>(y * kSupersample + sy) * static_cast<std::size_t>(side) +
                                                      static_cast<std::size_t>(x * kSupersample + sx)];
                    // Colors are summed times their alpha and divided by the summed alpha below,
                    // so empty samples don't darken an edge. One opaque red sample in four gives
                    // full red with alpha 0.25.
                    sum += glm::vec4(glm::vec3(s) * s.a, s.a);
                }
            }
            const float samples = static_cast<float>(kSupersample * kSupersample);
            const float alpha = sum.a / samples;
            const glm::vec3 rgb = sum.a > 0.0f ? glm::vec3(sum) / sum.a : glm::vec3(0.0f);
            picture->setPixel(x, y, toBytes(glm::vec4(rgb, alpha)));
        }
    }
    picture->markChanged();
    return picture;
}

}  // namespace engine

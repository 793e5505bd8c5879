/*
 * Thins a piece's samples to the rows a mesh needs. keptRows walks forward from each kept row,
 * asking rowsSpan whether one longer quad would still follow the samples it skips.
 */
#include "game/scenes/RoadRows.h"

#include "engine/core/Assert.h"

#include <array>

namespace game {

bool rowsSpan(const RoadPiece& r, std::size_t a, std::size_t b, float tolerance) {
    const auto& s = r.s;
    SKYRAMP_ASSERT(a < b && b < s.size(), "rows span forward within the piece");
    const float length = s[b].distance - s[a].distance;
    // Rows at the same distance would make the division for t below divide by zero, so only
    // neighbours, which skip nothing, are accepted.
    if (tolerance < 0.0f || length <= 0.0f) {
        return b == a + 1;
    }
    const std::array<float, 3> ys = {-r.T, 0.0f, r.H};
    for (std::size_t i = a + 1; i < b; ++i) {
        // The weight follows distance, not index: with samples at 0, 2 and 8 m, the middle one is
        // compared at t = 0.25.
        const float t = (s[i].distance - s[a].distance) / length;
        // x as a share of the half width and a fixed offset from it: the kerbs' inner edges and
        // the barriers' outer faces scale with each sample's own width.
        const std::array<glm::vec2, 5> xs = {glm::vec2(0.0f, 0.0f), {-1.0f, kKerb}, {1.0f, -kKerb},
                                             {-1.0f, -kBarrierT}, {1.0f, kBarrierT}};
        for (const glm::vec2& x : xs) {
            const auto across = [&](const CenterSample& c) { return x.x * c.width * 0.5f + x.y; };
            for (float y : ys) {
                const glm::vec3 want = edge(s[i], across(s[i]), y);
                const glm::vec3 drawn = glm::mix(edge(s[a], across(s[a]), y), edge(s[b], across(s[b]), y), t);
                if (glm::length(want - drawn) > tolerance) {
                    return false;
                }
            }
        }
    }
    return true;
}

std::vector<std::size_t> keptRows(const RoadPiece& r, float tolerance,
                                  const std::function<bool(std::size_t, std::size_t)>& sameLook) {
    // Needs at least one sample, since size() - 1 wraps on an empty list. A single sample gives
    // just row 0.
    const std::size_t last = r.s.size() - 1;
    std::vector<std::size_t> rows = {0};
    std::size_t a = 0;
    while (a < last) {
        std::size_t b = a + 1;
        // Step b runs from sample b to b + 1, so its look is tested together with the span that
        // would take it in. As b starts at a + 1, each pass moves on by at least one sample and
        // the loop ends at the last.
        while (b < last && sameLook(a, b) && rowsSpan(r, a, b + 1, tolerance)) {
            ++b;
        }
        rows.push_back(b);
        a = b;
    }
    return rows;
}

}  // namespace game

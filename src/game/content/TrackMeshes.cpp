/*
 * Builds course furniture as meshes from simple shapes. Each function clamps the sizes it is
 * given, fills a local MeshBuilder and returns the result of build() under a fixed name. The
 * builder keeps a current color, transform and part, so each must be set before the shapes it is
 * meant for. Shapes that vary draw from an Rng made from the seed argument: the same arguments
 * give the same draws, and an added or moved draw shifts the later ones. The two arches share
 * archFrame and add their second part after it.
 */
#include "game/content/TrackMeshes.h"

#include "engine/render/MeshBuilder.h"
#include "game/content/TrackPalette.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {

using engine::Mesh;
using engine::MeshBuilder;
using engine::rgb;
using namespace track;

std::shared_ptr<Mesh> waterMesh(float size, int cells, unsigned seed) {
    size = std::clamp(size, 1.0f, 20000.0f);
    // At least one cell keeps the division in p away from zero; 256 bounds the sheet at 257 x 257
    // heights and 131,072 triangles.
    cells = std::clamp(cells, 1, 256);
    Rng rng(seed);
    // Heights belong to grid corners, one more each way than cells (2 cells need 3 x 3), and are
    // all drawn before any triangle is made. Neighbouring cells so read the same height at a
    // shared corner, and the sheet has no cracks.
    std::vector<float> h(static_cast<std::size_t>((cells + 1) * (cells + 1)));
    for (float& v : h) {
        v = rng.range(-0.25f, 0.25f);
    }
    // Corner (i, j) of a sheet centred on the origin: with size 100 and 4 cells the step is 25,
    // and i = 0..4 gives x = -50..50. Heights lie row by row, j choosing the row.
    auto p = [&](int i, int j) {
        const float step = size / static_cast<float>(cells);
        return glm::vec3(-size * 0.5f + step * static_cast<float>(i), h[static_cast<std::size_t>(j * (cells + 1) + i)],
                         -size * 0.5f + step * static_cast<float>(j));
    };
    MeshBuilder b;
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            // One tint serves both triangles of a cell; their base colors differ a little, which
            // keeps the facets visible.
            const float tint = rng.range(-0.04f, 0.04f);
            b.setColor(glm::vec4(0.16f + tint, 0.47f + tint, 0.62f + tint, 1.0f));
            // Both triangles use the diagonal from (i, j) to (i + 1, j + 1), so together they
            // cover the cell once.
            b.triangleFacing(p(i, j), p(i + 1, j + 1), p(i + 1, j), glm::vec3(0, 1, 0));
            b.setColor(glm::vec4(0.18f + tint, 0.5f + tint, 0.64f + tint, 1.0f));
            b.triangleFacing(p(i, j), p(i, j + 1), p(i + 1, j + 1), glm::vec3(0, 1, 0));
        }
    }
    return b.build("water");
}

// Joins four rings of sixteen points into three sloping bands, then closes the top and the
// underside with triangle fans.
std::shared_ptr<Mesh> islandMesh(float radius, float height, unsigned seed) {
    radius = std::clamp(radius, 1.0f, 2000.0f);
    height = std::clamp(height, 0.5f, 200.0f);
    Rng rng(seed);
    MeshBuilder b;
    const int seg = 16;
    // One radius factor for each spoke, used at every level: bulges run from foot to top, and
    // bands that share a ring meet edge to edge.
    std::vector<float> jitter(seg);
    for (float& j : jitter) {
        j = rng.range(0.85f, 1.1f);
    }
    // The remainder makes point 16 the same as point 0 in both angle and jitter, so the last quad
    // closes the ring exactly.
    auto ring = [&](int i, float r, float y) {
        const float a = glm::two_pi<float>() * static_cast<float>(i % seg) / seg;
        const float k = jitter[static_cast<std::size_t>(i % seg)];
        return glm::vec3(std::cos(a) * r * k, y, std::sin(a) * r * k);
    };
    // Radius factor and height of each ring, from the foot up. A radius of 10 gives 13.5, 11.2,
    // 9.5 and 7 before jitter. Only the lowest ring follows `height`; the others keep fixed
    // heights.
    const float levels[4][2] = {{1.35f, -height}, {1.12f, -0.6f}, {0.95f, 0.2f}, {0.7f, 1.6f}};
    const glm::vec4 colors[3] = {rgb(222, 204, 150), rgb(120, 170, 70), rgb(96, 150, 60)};
    for (int l = 0; l < 3; ++l) {
        b.setColor(colors[l]);
        for (int i = 0; i < seg; ++i) {
            const glm::vec3 a0 = ring(i, radius * levels[l][0], levels[l][1]);
            const glm::vec3 a1 = ring(i + 1, radius * levels[l][0], levels[l][1]);
            const glm::vec3 c1 = ring(i + 1, radius * levels[l + 1][0], levels[l + 1][1]);
            const glm::vec3 c0 = ring(i, radius * levels[l + 1][0], levels[l + 1][1]);
            // Tells the quad which side is outside: the lower edge's midpoint with y removed, plus
            // an upward lean, because the slopes face up as well as out.
            const glm::vec3 out = (a0 + a1) * 0.5f * glm::vec3(1, 0, 1) + glm::vec3(0, radius * 0.3f, 0);
            b.quadFacing(a0, a1, c1, c0, out);
        }
    }
    // The apex lies 0.3 above the last ring, making the cap a low cone; the bottom point is level
    // with the lowest ring, so the underside is flat.
    const glm::vec3 top(0.0f, levels[3][1] + 0.3f, 0.0f), bottom(0.0f, -height, 0.0f);
    for (int i = 0; i < seg; ++i) {
        b.setColor(colors[2]);
        b.triangleFacing(ring(i, radius * levels[3][0], levels[3][1]), ring(i + 1, radius * levels[3][0], levels[3][1]), top,
                         glm::vec3(0, 1, 0));
        b.setColor(colors[0]);
        b.triangleFacing(ring(i, radius * levels[0][0], levels[0][1]), ring(i + 1, radius * levels[0][0], levels[0][1]), bottom,
                         glm::vec3(0, -1, 0));
    }
    return b.build("island");
}

std::shared_ptr<Mesh> coinMesh(float radius) {
    radius = std::clamp(radius, 0.05f, 10.0f);
    MeshBuilder b;
    // A quarter turn about Y carries the X axis onto Z, so the shapes below are written along X
    // while the coin faces along Z. It applies to shapes added before popTransform.
    b.pushTransform(glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(0, 1, 0)));
    b.setColor(rgb(232, 160, 24));
    b.cylinderX({0.0f, 0.0f, 0.0f}, radius, radius * 0.18f, 14);
    b.setColor(rgb(255, 212, 64));
    // Each piece has its own thickness along the axis (0.18, 0.26 and 0.3 of the radius), which
    // keeps their end faces out of one plane, where they would flicker.
    b.cylinderX({0.0f, 0.0f, 0.0f}, radius * 0.78f, radius * 0.26f, 14);
    b.setColor(rgb(255, 236, 140));
    b.box({0.0f, 0.0f, 0.0f}, {radius * 0.3f, radius * 0.9f, radius * 0.2f});
    b.popTransform();
    return b.build("coin");
}

std::shared_ptr<Mesh> nitroCanMesh(float height) {
    height = std::clamp(height, 0.1f, 20.0f);
    const float r = height * 0.27f;
    MeshBuilder b;
    b.setColor(rgb(180, 186, 196));
    // Sections are stacked by fractions of the height, each starting where the last ends: 0.08,
    // 0.38, 0.5, 0.72, 0.86 and finally 1. Changing one length means moving every section above
    // it.
    b.cylinder({0.0f, 0.0f, 0.0f}, r * 0.95f, r, height * 0.08f, 12);
    b.setColor(rgb(30, 96, 236));
    b.cylinder({0.0f, height * 0.08f, 0.0f}, r, r, height * 0.30f, 12);
    b.setColor(rgb(245, 245, 245));
    b.cylinder({0.0f, height * 0.38f, 0.0f}, r * 1.01f, r * 1.01f, height * 0.12f, 12);
    b.setColor(rgb(30, 96, 236));
    b.cylinder({0.0f, height * 0.5f, 0.0f}, r, r, height * 0.22f, 12);
    b.setColor(rgb(222, 40, 30));
    b.cylinder({0.0f, height * 0.72f, 0.0f}, r, r * 0.45f, height * 0.14f, 12);
    b.setColor(rgb(190, 196, 204));
    b.cylinder({0.0f, height * 0.86f, 0.0f}, r * 0.22f, r * 0.22f, height * 0.14f, 8);
    // An "N" on both faces.
    b.setColor(rgb(255, 255, 255));
    for (float side : {-1.0f, 1.0f}) {
        // The strokes are 0.02 deep and centred 0.005 outside the can's radius, so they reach from
        // r - 0.005 to r + 0.015. In height they span 0.14 to 0.30 of the can, inside the lower
        // blue section.
        const float z = side * (r + 0.005f);
        const float y = height * 0.22f, hN = height * 0.16f;
        b.box({-r * 0.35f, y, z}, {r * 0.14f, hN, 0.02f});
        b.box({r * 0.35f, y, z}, {r * 0.14f, hN, 0.02f});
        // The slanted stroke turns about its own middle before it is moved into place. Seen from
        // -Z, x runs the other way, so the angle changes sign with the side; with one sign for
        // both, one face would show a mirrored letter.
        b.pushTransform(glm::translate(glm::mat4(1.0f), {0.0f, y, z}) * glm::rotate(glm::mat4(1.0f), side * 0.62f, glm::vec3(0, 0, 1)));
        b.box({0.0f, 0.0f, 0.0f}, {r * 0.14f, hN * 1.15f, 0.02f});
        b.popTransform();
    }
    return b.build("nitro can");
}

namespace {
// Makes two posts, their feet and a beam. Post middles stand 0.9 beyond the road's edge: for width
// 10 that is x = 5.9, with the post's inner face at 5.45 and the wider foot's at 5.2. Color `a`
// takes the even bands and the beam, `c` the odd bands and the feet.
void archFrame(MeshBuilder& b, float width, float height, const glm::vec4& a, const glm::vec4& c, bool striped) {
    const float x = width * 0.5f + 0.9f;
    for (float side : {-1.0f, 1.0f}) {
        const int bands = striped ? 6 : 1;
        for (int i = 0; i < bands; ++i) {
            b.setColor(i % 2 == 0 ? a : c);
            // Six bands on a height of 6 are 1 each, centred at 0.5, 1.5 and so on to 5.5, so the
            // post ends exactly where the beam begins.
            const float h = height / static_cast<float>(bands);
            b.box({side * x, h * (static_cast<float>(i) + 0.5f), 0.0f}, {0.9f, h, 0.9f});
        }
        b.setColor(c);
        b.box({side * x, 0.2f, 0.0f}, {1.4f, 0.4f, 1.4f});
    }
    b.setColor(a);
    b.box({0.0f, height + 0.45f, 0.0f}, {2.0f * x + 0.9f, 0.9f, 0.9f});
}
}  // namespace

std::shared_ptr<Mesh> checkpointArchMesh(float width) {
    width = std::clamp(width, 2.0f, 60.0f);
    MeshBuilder b;
    archFrame(b, width, 5.6f, rgb(30, 170, 96), rgb(240, 240, 236), true);
    // The frame must be complete by now: shapes added from here on belong to part 1, which can
    // then be drawn differently.
    b.beginPart();
    b.setColor(rgb(120, 255, 180));
    // Deeper than the frame (0.95 against 0.9), so it stands out 0.025 on both faces. Its ends run
    // 0.05 into the posts, leaving no gap.
    b.box({0.0f, 5.55f, 0.0f}, {width + 1.0f, 0.18f, 0.95f});
    return b.build("checkpoint arch");
}

std::shared_ptr<Mesh> finishArchMesh(float width) {
    width = std::clamp(width, 2.0f, 60.0f);
    MeshBuilder b;
    archFrame(b, width, 6.0f, rgb(220, 40, 36), rgb(245, 245, 245), true);
    b.beginPart();
    const int cols = 16, rows = 3;
    // The banner runs from post middle to post middle, so its ends are hidden in the posts: width
    // 10 gives 11.8 in 16 columns of 0.7375.
    const float bw = (width + 1.8f) / static_cast<float>(cols), bh = 0.5f;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            b.setColor((r + c) % 2 == 0 ? rgb(20, 20, 22) : rgb(250, 250, 250));
            b.box({-(width + 1.8f) * 0.5f + bw * (static_cast<float>(c) + 0.5f), 5.1f + bh * static_cast<float>(r), 0.0f},
                  {bw, bh, 0.3f});
        }
    }
    return b.build("finish arch");
}

std::shared_ptr<Mesh> shipMesh(float length) {
    length = std::clamp(length, 5.0f, 400.0f);
    const float L = length, B = length * 0.2f;
    MeshBuilder b;
    // Outline as (x, z) points starting at the bow. A larger inset pulls the sides, bow and stern
    // inward, giving slabs that nest inside one another.
    auto hull = [&](float inset) {
        return std::vector<glm::vec2>{{0.0f, -L * 0.5f + inset}, {B * 0.5f - inset, -L * 0.28f}, {B * 0.5f - inset, L * 0.45f},
                                      {B * 0.4f - inset, L * 0.5f - inset}, {-B * 0.4f + inset, L * 0.5f - inset},
                                      {-B * 0.5f + inset, L * 0.45f}, {-B * 0.5f + inset, -L * 0.28f}};
    };
    // Heights are written for a ship of 40 and scaled by this, so a length of 80 doubles them.
    const float s = L / 40.0f;
    b.setColor(rgb(170, 36, 34));
    // Three slabs stacked without gaps, meeting at 0.6 and 3.2 and ending at 3.3, the deck on
    // which the boxes below stand.
    b.extrudeFloor(hull(0.15f * s), -2.5f * s, 0.6f * s);
    b.setColor(rgb(238, 238, 234));
    b.extrudeFloor(hull(0.0f), 0.6f * s, 3.2f * s);
    b.setColor(rgb(150, 112, 74));
    b.extrudeFloor(hull(0.3f * s), 3.2f * s, 3.3f * s);
    // Bridge and superstructure aft.
    b.setColor(rgb(245, 245, 240));
    b.box({0.0f, 5.0f * s, L * 0.3f}, {B * 0.75f, 3.4f * s, L * 0.22f});
    b.box({0.0f, 7.8f * s, L * 0.27f}, {B * 0.6f, 2.2f * s, L * 0.12f});
    b.setColor(rgb(30, 40, 54));
    // Centred almost on the upper house's front face at 0.21 L, so the dark strip shows 0.12 in
    // front of it.
    b.box({0.0f, 8.0f * s, L * 0.21f - 0.02f}, {B * 0.58f, 0.8f * s, 0.2f});
    b.setColor(rgb(210, 40, 36));
    b.cylinder({0.0f, 6.5f * s, L * 0.38f}, 1.2f * s, 1.0f * s, 4.5f * s, 10);
    b.setColor(rgb(30, 30, 32));
    b.cylinder({0.0f, 11.0f * s, L * 0.38f}, 1.0f * s, 1.0f * s, 0.8f * s, 10);
    b.setColor(rgb(200, 200, 200));
    b.strut({0.0f, 3.3f * s, -L * 0.2f}, {0.0f, 12.0f * s, -L * 0.2f}, 0.2f * s);
    // Containers on the fore deck.
    const glm::vec4 boxColors[] = {rgb(40, 120, 200), rgb(230, 140, 30), rgb(60, 160, 80), rgb(200, 50, 50)};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 2; ++j) {
            b.setColor(boxColors[(i + j) % 4]);
            // Rows are 0.07 L apart and boxes 0.06 L long, leaving narrow gaps. The middle at 4.6
            // less half of 2.6 puts the undersides on the deck at 3.3.
            b.box({(static_cast<float>(j) - 0.5f) * B * 0.42f, 4.6f * s, -L * 0.1f + static_cast<float>(i) * L * 0.07f},
                  {B * 0.38f, 2.6f * s, L * 0.06f});
        }
    }
    return b.build("ship");
}

std::shared_ptr<Mesh> ballMesh(float radius) {
    radius = std::clamp(radius, 0.05f, 50.0f);
    MeshBuilder b;
    // A beach ball: six colored gores between white ones and white caps at the poles, so its
    // roll shows and it reads as a ball, not a grey rock.
    const glm::vec4 gores[] = {rgb(230, 40, 40), rgb(250, 250, 250), rgb(30, 110, 230),
                               rgb(250, 250, 250), rgb(250, 200, 20), rgb(250, 250, 250)};
    constexpr int kSlices = 18, kRings = 10, kCapRings = 1;
    // Rings 0 and 10 are the poles, where the sine of the latitude is zero and the points of all
    // slices fall together.
    auto point = [radius](int slice, int ring) {
        const float lon = glm::two_pi<float>() * static_cast<float>(slice) / kSlices;
        const float lat = glm::pi<float>() * static_cast<float>(ring) / kRings;
        return radius * glm::vec3(std::sin(lat) * std::cos(lon), std::cos(lat), std::sin(lat) * std::sin(lon));
    };
    for (int i = 0; i < kSlices; ++i) {
        for (int j = 0; j < kRings; ++j) {
            const bool cap = j < kCapRings || j >= kRings - kCapRings;
            // Whole-number division gives each gore three slices: 0 to 2 take color 0, 3 to 5
            // color 1, up to 15 to 17 with color 5.
            b.setColor(cap ? rgb(250, 250, 250) : gores[(i * 6 / kSlices) % 6]);
            const glm::vec3 a = point(i, j), c = point(i + 1, j), d = point(i + 1, j + 1), e = point(i, j + 1);
            // The ball is centred on the origin, so the sum of a patch's corners already points
            // outward.
            const glm::vec3 out = glm::normalize(a + c + d + e);
            // At a pole two corners coincide, so a quad would have an edge of no length; a single
            // triangle covers the patch instead.
            if (j == 0) {
                b.triangleFacing(a, d, e, out);
            } else if (j == kRings - 1) {
                b.triangleFacing(a, c, d, out);
            } else {
                b.quadFacing(a, c, d, e, out);
            }
        }
    }
    return b.build("ball");
}

// Only the chosen case draws from the Rng. Cone, Crate and Tyres draw nothing and look the same
// for every seed; Flag uses the seed itself to pick a color.
std::shared_ptr<Mesh> propMesh(PropKind kind, unsigned seed) {
    Rng rng(seed);
    MeshBuilder b;
    switch (kind) {
        case PropKind::PineTree: {
            const float h = rng.range(6.0f, 10.0f);
            b.setColor(rgb(110, 76, 50));
            b.cylinder({0.0f, 0.0f, 0.0f}, 0.35f, 0.25f, h * 0.3f, 6);
            for (int i = 0; i < 3; ++i) {
                const float k = static_cast<float>(i);
                b.setColor(glm::vec4(0.16f + 0.03f * k, 0.42f + 0.05f * k + rng.range(-0.03f, 0.03f), 0.22f, 1.0f));
                // Tiers start 0.22 h apart but are 0.4 h tall, so each hides the tip of the one
                // below. With h = 10 they start at 2.2, 4.4 and 6.6, with radii 2.6, 2.1 and 1.6.
                b.cylinder({0.0f, h * (0.22f + 0.22f * k), 0.0f}, h * (0.26f - 0.05f * k), 0.0f, h * 0.4f, 7);
            }
            break;
        }
        case PropKind::RoundTree: {
            const float h = rng.range(4.5f, 7.0f);
            b.setColor(rgb(118, 82, 54));
            b.cylinder({0.0f, 0.0f, 0.0f}, 0.3f, 0.22f, h * 0.55f, 6);
            b.setColor(glm::vec4(0.3f + rng.range(-0.05f, 0.05f), 0.58f, 0.22f, 1.0f));
            // The crown reaches down to about 0.36 h, well below the trunk's end at 0.55 h, so no
            // gap shows between them.
            b.sphere({0.0f, h * 0.7f, 0.0f}, h * 0.34f, 1, h * 0.05f, seed);
            break;
        }
        case PropKind::Rock: {
            const float r = rng.range(1.0f, 2.6f);
            b.setColor(glm::vec4(glm::vec3(0.52f + rng.range(-0.06f, 0.06f)), 1.0f));
            // The squash is about y = 0 and moves the middle too, so about a quarter of the rock's
            // height stays below ground whatever the factor.
            b.pushTransform(glm::scale(glm::mat4(1.0f), {1.0f, rng.range(0.55f, 0.85f), 1.0f}));
            b.sphere({0.0f, r * 0.5f, 0.0f}, r, 1, r * 0.22f, seed);
            b.popTransform();
            break;
        }
        case PropKind::Cone:
            b.setColor(rgb(40, 40, 44));
            b.box({0.0f, 0.03f, 0.0f}, {0.5f, 0.06f, 0.5f});
            b.setColor(rgb(255, 110, 20));
            b.cylinder({0.0f, 0.06f, 0.0f}, 0.2f, 0.14f, 0.24f, 10);
            b.setColor(rgb(250, 250, 250));
            b.cylinder({0.0f, 0.3f, 0.0f}, 0.14f, 0.1f, 0.14f, 10);
            b.setColor(rgb(255, 110, 20));
            b.cylinder({0.0f, 0.44f, 0.0f}, 0.1f, 0.0f, 0.3f, 10);
            break;
        case PropKind::Flag: {
            b.setColor(rgb(200, 200, 204));
            b.cylinder({0.0f, 0.0f, 0.0f}, 0.06f, 0.05f, 5.0f, 6);
            const glm::vec4 colors[] = {rgb(230, 40, 40), rgb(30, 110, 230), rgb(250, 200, 20), rgb(40, 180, 90)};
            // Seeds four apart share a color: 1 and 5 both give blue.
            b.setColor(colors[seed % 4]);
            b.extrudeProfile({{0.0f, 4.9f}, {0.0f, 3.7f}, {-1.8f, 4.3f}}, 0.02f);
            break;
        }
        case PropKind::Building: {
            const float w = rng.range(8.0f, 14.0f), d = rng.range(8.0f, 14.0f);
            // A draw of 0.5 gives 3 + 4 = 7 floors, 22.4 tall. The range is 3 to 10, and 11 only
            // when next() returns exactly 1.
            const int floors = 3 + static_cast<int>(rng.next() * 8.0f);
            const float fh = 3.2f;
            const glm::vec4 walls[] = {rgb(236, 226, 208), rgb(200, 214, 226), rgb(232, 196, 170), rgb(210, 210, 214)};
            const glm::vec4 wall = walls[seed % 4];
            b.setColor(wall);
            b.box({0.0f, fh * floors * 0.5f, 0.0f}, {w, fh * floors, d});
            b.setColor(rgb(52, 70, 92));
            for (int f = 0; f < floors; ++f) {
                // Two boxes make each floor's windows: one stands 0.03 out of the x faces, the
                // other out of the z faces. Each is 1.2 shorter the other way, which leaves plain
                // wall at the corners.
                b.box({0.0f, fh * (static_cast<float>(f) + 0.55f), 0.0f}, {w + 0.06f, fh * 0.42f, d - 1.2f});
                b.box({0.0f, fh * (static_cast<float>(f) + 0.55f), 0.0f}, {w - 1.2f, fh * 0.42f, d + 0.06f});
            }
            b.setColor(wall * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f));
            b.box({0.0f, fh * floors + 0.3f, 0.0f}, {w + 0.4f, 0.6f, d + 0.4f});
            b.setColor(rgb(120, 120, 126));
            // Starts 0.5 above the walls, sunk 0.1 into the roof slab, which is 0.6 thick.
            b.box({w * 0.2f, fh * floors + 1.2f, -d * 0.15f}, {2.0f, 1.4f, 2.0f});
            break;
        }
        case PropKind::Crate:
            b.setColor(rgb(176, 128, 72));
            b.box({0.0f, 0.6f, 0.0f}, {1.2f, 1.2f, 1.2f});
            b.setColor(rgb(130, 90, 48));
            for (float x : {-0.55f, 0.55f}) {
                for (float z : {-0.55f, 0.55f}) {
                    // Posts reach 0.55 + 0.07 = 0.62, just past the crate's side at 0.6, so the
                    // edges stand out.
                    b.box({x, 0.6f, z}, {0.14f, 1.24f, 0.14f});
                }
            }
            break;
        case PropKind::Tyres:
            for (int i = 0; i < 3; ++i) {
                b.setColor(i % 2 == 0 ? rgb(30, 30, 32) : rgb(240, 240, 240));
                // The spacing of 0.34 is twice the tube radius of 0.17, so the rings just touch.
                b.torus({0.0f, 0.18f + 0.34f * static_cast<float>(i), 0.0f}, 0.42f, 0.17f, 12, 6);
            }
            break;
    }
    return b.build("prop");
}

}  // namespace game

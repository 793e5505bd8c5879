/*
 * Turns course data into triangles: roads in world space, and props and effects in local space.
 * For a road piece, the center-line is cut to the piece's samples, which are packed into a
 * RoadPiece with flags about the neighbouring pieces; from that one record the collision quads,
 * the drawn road and the pillars are made, so they agree. The prop builders are independent of
 * each other: they pick a shape by model name, fill a MeshBuilder and return the built mesh. Their
 * color and transform calls act on the shapes added after them, so the order of statements
 * matters.
 */
#include "game/scenes/CourseMeshes.h"

#include "engine/render/MeshBuilder.h"
#include "game/content/HazardMeshes.h"
#include "game/content/TrackPalette.h"
#include "game/scenes/RoadPiece.h"
#include "game/scenes/RoadVisualMesh.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace game {
namespace {

using engine::MeshBuilder;
using engine::rgb;
using namespace game::track;

// The users below index this with % 6, and the billboard draws its index from 0 to 5.99, so a
// change in the number of colors must be made there too.
const glm::vec4 kPalette[] = {rgb(255, 70, 70), rgb(255, 200, 40), rgb(80, 220, 120),
                              rgb(70, 160, 255), rgb(220, 90, 255), rgb(255, 140, 40)};

// Appends to vectors owned by the caller through references, so it must not outlive them. Each
// quad gets four vertices of its own; none are shared with its neighbours.
struct CollisionSink {
    std::vector<glm::vec3>& v;
    std::vector<std::uint32_t>& idx;
    // Adds quad a-b-c-d, wound so its front faces `outward`.
    void quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec3& outward) {
        // Only the sign of the dot product with this normal counts, so `outward` need not have
        // unit length. Corners (0,0,0), (1,0,0), (1,0,-1) give the normal (0,1,0): with `outward`
        // up the order a-b-c-d stays, with `outward` down both triangles are reversed.
        const glm::vec3 n = glm::cross(b - a, c - a);
        // Taken before the insert, so it is the index of corner a in the grown list.
        const auto base = static_cast<std::uint32_t>(v.size());
        v.insert(v.end(), {a, b, c, d});
        if (glm::dot(n, outward) >= 0.0f) {
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        } else {
            idx.insert(idx.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
        }
    }
};

// Copies the samples from the start of the span to its end, both included, and returns at least
// two, so that the loops over pairs of samples have a quad to make.
std::vector<CenterSample> pieceSamples(const CoursePath& path, const PieceSpan& span) {
    const auto& all = path.samples();
    const std::size_t first = path.indexAt(span.start);
    std::size_t last = path.indexAt(span.end);
    // A sample more than 1 mm past the end belongs to the next piece; keeping it would make the
    // two roads overlap. The second test keeps at least one sample in the range.
    if (all[last].distance > span.end + 1e-3f && last > first) {
        --last;
    }
    std::vector<CenterSample> s(all.begin() + static_cast<std::ptrdiff_t>(first),
                                all.begin() + static_cast<std::ptrdiff_t>(last) + 1);
    // A piece shorter than the sampling step can hold a single sample; its two ends are then
    // evaluated on the path instead.
    if (s.size() < 2) {
        s = {path.at(span.start), path.at(span.end)};
    }
    return s;
}

// The collision mesh keeps a quad at every sample: what the car drives on stays exactly where the
// center-line says (the drawn road may span several samples, within its tolerance).
// The surface, then the deck's end faces where the road stops.
void addSurfaceCollision(CollisionSink& col, const RoadPiece& r) {
    const auto& s = r.s;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        const CenterSample& a = s[i];
        const CenterSample& c = s[i + 1];
        const float ha = a.width * 0.5f, hc = c.width * 0.5f;
        // The sum of both up vectors serves as the facing direction; on a bend in the slope it
        // lies between the two.
        col.quad(edge(a, -ha, 0), edge(a, ha, 0), edge(c, hc, 0), edge(c, -hc, 0), a.up + c.up);
    }
    for (int end = 0; end < 2; ++end) {
        // Where the road carries on there is no end face, as it would stand inside the deck at the
        // joint.
        if (!r.openEnd(end)) {
            continue;
        }
        const CenterSample& e = end == 0 ? s.front() : s.back();
        // The face looks away from the deck: backwards at the start of the piece, forwards at its
        // end. It reaches from the surface down by the deck thickness.
        const glm::vec3 out = end == 0 ? -e.forward : e.forward;
        const float h = e.width * 0.5f;
        col.quad(edge(e, -h, -r.T), edge(e, h, -r.T), edge(e, h, 0), edge(e, -h, 0), out);
    }
}

// The barriers' inner faces and tops.
void addBarrierCollision(CollisionSink& col, const RoadPiece& r) {
    const auto& s = r.s;
    const float H = r.H;
    for (int side = 0; side < 2; ++side) {
        // Side 0 is left and side 1 right; each is skipped on its own, so a piece may have one
        // barrier or none.
        if (!(side == 0 ? r.piece.barrierLeft : r.piece.barrierRight)) {
            continue;
        }
        const float sign = side == 0 ? -1.0f : 1.0f;
        for (std::size_t i = 0; i + 1 < s.size(); ++i) {
            const CenterSample& a = s[i];
            const CenterSample& c = s[i + 1];
            // Signed distances from the center-line: with a width of 10 m the left barrier's inner
            // face is at -5 and its outer edge kBarrierT further out, at -5 - kBarrierT.
            const float ia = sign * a.width * 0.5f, ic = sign * c.width * 0.5f;
            const float oa = ia + sign * kBarrierT, oc = ic + sign * kBarrierT;
            // Points to the road from either side: on the left, sign is -1 and this becomes plus
            // `right`. The outer face gets no quad.
            const glm::vec3 inward = -sign * (a.right + c.right);
            col.quad(edge(a, ia, 0), edge(a, ia, H), edge(c, ic, H), edge(c, ic, 0), inward);
            col.quad(edge(a, ia, H), edge(a, oa, H), edge(c, oc, H), edge(c, ic, H), a.up + c.up);
        }
    }
}

// Pillars down into the sea, one every pillarSpacing m (mesh part 2).
void addPillars(MeshBuilder& b, const RoadPiece& r) {
    const CourseDesc& course = r.course;
    const float spacing = course.pillarSpacing;
    // Pillars stand at (k + 1/2) spacings along the whole path, so neighbouring pieces never
    // put two side by side.
    const float k0 = std::ceil((r.span.start + 2.0f) / spacing - 0.5f);
    // With a spacing of 20 and a span from 30, k0 is ceil(32 / 20 - 0.5) = 2, so the first pillar
    // is at 50; the one at 30 is dropped because it is less than 2 m from the piece's start. The
    // same margin holds at the end.
    for (float d = (k0 + 0.5f) * spacing; d < r.span.end - 2.0f; d += spacing) {
        const CenterSample f = r.path.at(d);
        // The top stays 0.1 m below the deck's underside and the foot goes 2 m below ground level.
        // With the road at 10, a deck of 0.8 and ground at 0, top is 9.1 and h is 11.1.
        const float top = f.position.y - r.T - 0.1f;
        const float h = top - (course.ground - 2.0f);
        // Under a low road, with less than 3 m between pillar top and ground, the place stays
        // empty; the spacing of the others does not shift.
        if (top - course.ground < 3.0f) {
            continue;
        }
        const glm::vec3 base(f.position.x, course.ground - 2.0f, f.position.z);
        // Only the heading is applied, not pitch or bank, so pillars stay upright under a sloping
        // or banked road.
        const float yaw = -glm::radians(f.heading);
        b.pushTransform(glm::translate(glm::mat4(1.0f), base) * glm::rotate(glm::mat4(1.0f), yaw, glm::vec3(0, 1, 0)));
        b.setColor(rgb(206, 200, 190));
        // Above 15 m of width two columns share the load, 30% of the width to each side: at 20 m
        // they stand at -6 and 6.
        const std::vector<float> offsets = f.width > 15.0f ? std::vector<float>{-f.width * 0.3f, f.width * 0.3f}
                                                           : std::vector<float>{0.0f};
        for (float ox : offsets) {
            b.box({ox, h * 0.5f, 0.0f}, {1.5f, h, 1.5f});
        }
        b.setColor(rgb(176, 170, 162));
        b.taperedBox({0.0f, h - 0.35f, 0.0f}, {std::min(f.width * 0.75f, 6.0f), 0.7f, 2.0f}, {0.7f, 0.2f});
        b.popTransform();
    }
}

}  // namespace

// `piece` must be a valid index into course.pieces, and `path` must be the path of the same
// course, since the same index picks the span; neither is checked here.
RoadMesh roadPieceMesh(const CourseDesc& course, const CoursePath& path, int piece, float deckThickness,
                      float rowTolerance) {
    RoadMesh out;
    const auto index = static_cast<std::size_t>(piece);
    const PieceDesc& desc = course.pieces[index];
    MeshBuilder b;
    // A gap returns early with a mesh that nothing was added to and with empty collision lists.
    if (desc.type == PieceType::Gap) {
        out.visual = b.build("gap");
        return out;
    }
    const PieceSpan span = path.spans()[index];
    RoadPiece r{course, path, desc, span, pieceSamples(path, span)};
    // The test for the first piece must come first: index is unsigned, and index - 1 would wrap
    // round at 0.
    r.prevGap = piece > 0 && course.pieces[index - 1].type == PieceType::Gap;
    r.nextGap = index + 1 < course.pieces.size() && course.pieces[index + 1].type == PieceType::Gap;
    r.firstPiece = piece == 0;
    r.lastPiece = index + 1 == course.pieces.size();
    // A ramp counts as a kicker only if a gap follows it directly and its pitch is above 3; a
    // climb with road after it does not.
    r.kicker = r.nextGap && desc.pitch > 3.0f;
    r.H = course.barrierHeight;
    r.T = deckThickness;

    // The sink writes straight into `out`, so nothing has to be copied at the end.
    CollisionSink col{out.collisionVertices, out.collisionIndices};
    addSurfaceCollision(col, r);
    addBarrierCollision(col, r);
    addRoadVisual(b, r, rowTolerance);
    // Opens the pillars' part after the road's own parts. It is called whether or not the piece
    // has pillars; moving it before addRoadVisual would shift the part numbers that RoadMesh
    // documents.
    b.beginPart();
    if (desc.pillars) {
        addPillars(b, r);
    }
    out.visual = b.build("road");
    return out;
}

std::shared_ptr<engine::Mesh> startLineMesh(const CenterSample& at) {
    MeshBuilder b;
    // The cells are stretched to fill the width exactly: 10 m gives 10 / 0.8 = 12.5, cut to 12
    // cells of about 0.83 m. A narrow road still gets 4.
    const int cells = std::max(4, static_cast<int>(at.width / 0.8f));
    const float cw = at.width / static_cast<float>(cells);
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < cells; ++i) {
            b.setColor((i + row) % 2 == 0 ? rgb(245, 245, 245) : rgb(30, 30, 34));
            const float x0 = -at.width * 0.5f + cw * static_cast<float>(i);
            // Row 0 gives -0.8 and row 1 gives 0. As z0 is subtracted along forward, the first row
            // runs from 0.8 m ahead of the sample back to it and the second from there to 0.8 m
            // behind.
            const float z0 = static_cast<float>(row) * 0.8f - 0.8f;
            // The lift of 0.03 m along the road's own up vector keeps the band from flickering
            // against the surface, also on a slope.
            const glm::vec3 a = at.position + at.right * x0 + at.up * 0.03f - at.forward * z0;
            const glm::vec3 r = at.right * cw;
            const glm::vec3 f = -at.forward * 0.8f;
            b.quadFacing(a, a + r, a + r + f, a + f, at.up);
        }
    }
    return b.build("start line");
}

// Random values come from one Rng started with the seed, so an added or removed draw shifts all
// those after it and changes the look. An unknown effect name gives the fireworks.
std::shared_ptr<engine::Mesh> effectMesh(const std::string& effect, float width, unsigned seed) {
    Rng rng(seed);
    MeshBuilder b;
    const float half = width * 0.5f;
    if (effect == "confetti") {
        for (int i = 0; i < 160; ++i) {
            b.setColor(kPalette[i % 6]);
            const glm::vec3 c(rng.range(-half - 4, half + 4), rng.range(2.0f, 12.0f), rng.range(-10.0f, 10.0f));
            // The 0.01 shift keeps a draw of exactly (0,0,0) from being normalized, which would
            // give NaN corners.
            const glm::vec3 u = glm::normalize(glm::vec3(rng.range(-1, 1), rng.range(-1, 1), rng.range(-1, 1)) + glm::vec3(0.01f));
            // The cross product makes v perpendicular to u, so each flake is a true rectangle of
            // 0.36 by 0.24 m at any tilt.
            const glm::vec3 v = glm::normalize(glm::cross(u, glm::vec3(0.3f, 1.0f, 0.2f)));
            b.quad(c - u * 0.18f - v * 0.12f, c + u * 0.18f - v * 0.12f, c + u * 0.18f + v * 0.12f, c - u * 0.18f + v * 0.12f);
        }
    } else if (effect == "glass") {
        for (int i = 0; i < 70; ++i) {
            b.setColor(glm::vec4(0.75f, 0.9f, 1.0f, 0.7f));
            const glm::vec3 c(rng.range(-half, half), rng.range(4.0f, 10.0f), rng.range(-6.0f, 6.0f));
            // The other two corners stray up to 0.8 m in x and y but only 0.3 m in z, so the
            // shards tend to face along the road.
            const glm::vec3 p1 = c + glm::vec3(rng.range(-0.8f, 0.8f), rng.range(-0.8f, 0.8f), rng.range(-0.3f, 0.3f));
            const glm::vec3 p2 = c + glm::vec3(rng.range(-0.8f, 0.8f), rng.range(-0.8f, 0.8f), rng.range(-0.3f, 0.3f));
            b.triangle(c, p1, p2);
        }
    } else if (effect == "rings") {
        for (int i = 0; i < 3; ++i) {
            // Gives the palette entries 1, 3 and 5, so the three rings differ in color.
            b.setColor(kPalette[(i * 2 + 1) % 6]);
            const float z = -8.0f * static_cast<float>(i);
            // The quarter turn about X stands the flat ring upright across the road. Its centre
            // height grows with its radius, so the tube's lowest point stays at half + 1.5 - (half
            // + 1) - 0.35 = 0.15 m for every width.
            b.pushTransform(glm::translate(glm::mat4(1.0f), {0.0f, half + 1.5f, z}) *
                            glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(1, 0, 0)));
            b.torus({0, 0, 0}, half + 1.0f, 0.35f, 28, 6);
            b.popTransform();
        }
    } else if (effect == "stars") {
        for (int i = 0; i < 14; ++i) {
            b.setColor(i % 2 == 0 ? rgb(255, 220, 60) : rgb(255, 255, 200));
            const glm::vec3 c(rng.range(-half - 6, half + 6), rng.range(5.0f, 16.0f), rng.range(-12.0f, 12.0f));
            std::vector<glm::vec2> star;
            const float r = rng.range(0.6f, 1.3f);
            for (int k = 0; k < 10; ++k) {
                const float a = glm::two_pi<float>() * static_cast<float>(k) / 10.0f;
                // Ten points that alternate between the full radius and 45% of it make a star with
                // five tips.
                const float rr = k % 2 == 0 ? r : r * 0.45f;
                star.emplace_back(std::cos(a) * rr, std::sin(a) * rr);
            }
            b.pushTransform(glm::translate(glm::mat4(1.0f), c) *
                            glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(1, 0, 0)));
            b.extrudeFloor(star, -0.12f, 0.12f);
            b.popTransform();
        }
    } else {
        // Fireworks: bursts of sparks high over both sides of the road.
        for (int burst = 0; burst < 5; ++burst) {
            const glm::vec3 center(rng.range(-half - 12, half + 12), rng.range(14.0f, 26.0f), rng.range(-25.0f, 5.0f));
            const float radius = rng.range(3.5f, 6.0f);
            for (int k = 0; k < 26; ++k) {
                b.setColor(kPalette[(burst + k % 2) % 6]);
                // A uniform angle with a uniform height z spreads the directions evenly over the
                // sphere; two uniform angles would crowd the sparks at the poles. rr is the radius
                // of the circle at that height: z = 0.6 gives 0.8.
                const float theta = rng.range(0.0f, glm::two_pi<float>());
                const float z = rng.range(-1.0f, 1.0f);
                const float rr = std::sqrt(1.0f - z * z);
                const glm::vec3 dir(rr * std::cos(theta), z, rr * std::sin(theta));
                // The streak covers the outer 45% of the radius and leaves the middle of the burst
                // hollow: with a radius of 5 it runs from 2.75 to 5, where the spark sits.
                b.strut(center + dir * radius * 0.55f, center + dir * radius, 0.09f, 4);
                b.sphere(center + dir * radius, 0.22f, 0);
            }
        }
    }
    return b.build("effect " + effect);
}

// All sizes are fractions of `radius`, so the figure scales as a whole: a radius of 1 gives beads
// of 0.14 on the outer circle and a ring at 0.7.
std::shared_ptr<engine::Mesh> sparkleMesh(float radius, const glm::vec4& color) {
    MeshBuilder b;
    b.setColor(color);
    for (int k = 0; k < 8; ++k) {
        const float a = glm::two_pi<float>() * static_cast<float>(k) / 8.0f;
        const glm::vec3 c(std::cos(a) * radius, std::sin(a) * radius, 0.0f);
        b.sphere(c, radius * 0.14f, 0);
    }
    b.torus({0, 0, 0}, radius * 0.7f, radius * 0.05f, 16, 4);
    return b.build("sparkle");
}

std::shared_ptr<engine::Mesh> bannerMesh(float width, float height, bool glass) {
    MeshBuilder b;
    // Posts stand 1 m outside the road's edges: a width of 10 puts them at -6 and 6, and the panel
    // between them is 12 m across.
    const float x = width * 0.5f + 1.0f;
    for (float side : {-1.0f, 1.0f}) {
        b.setColor(rgb(60, 62, 70));
        b.box({side * x, height * 0.5f, 0.0f}, {0.5f, height, 0.5f});
    }
    // The panel is a part of its own, apart from the posts, in both variants, so the part numbers
    // do not depend on `glass`.
    b.beginPart();
    if (glass) {
        b.setColor(glm::vec4(0.72f, 0.88f, 1.0f, 0.55f));
        // The pane is 3 m high and ends 0.1 m below the posts' tops; its color has an alpha of
        // 0.55, so it needs blending to look like glass.
        b.box({0.0f, height - 1.6f, 0.0f}, {2.0f * x, 3.0f, 0.15f});
    } else {
        for (int i = 0; i < 8; ++i) {
            b.setColor(i % 2 == 0 ? rgb(255, 196, 30) : rgb(30, 30, 36));
            const float w = 2.0f * x / 8.0f;
            b.box({-x + w * (static_cast<float>(i) + 0.5f), height - 1.2f, 0.0f}, {w, 1.6f, 0.2f});
        }
    }
    return b.build("banner");
}

std::shared_ptr<engine::Mesh> tapeMesh(float width) {
    MeshBuilder b;
    // A width of 10 gives 10 / 0.6 = 16.7, cut to 16 pieces of 0.625 m; the minimum of 6 keeps the
    // stripes on a narrow tape.
    const int cells = std::max(6, static_cast<int>(width / 0.6f));
    const float cw = width / static_cast<float>(cells);
    for (int i = 0; i < cells; ++i) {
        b.setColor(i % 2 == 0 ? rgb(230, 30, 30) : rgb(250, 250, 250));
        // Boxes are placed by their centre, hence the half cell: with those numbers the first is
        // at -5 + 0.3125, and its left side lies exactly on the tape's end.
        b.box({-width * 0.5f + cw * (static_cast<float>(i) + 0.5f), 1.1f, 0.0f}, {cw, 0.25f, 0.05f});
    }
    return b.build("tape");
}

std::shared_ptr<engine::Mesh> markerMesh(float size) {
    MeshBuilder b;
    b.setColor(rgb(120, 255, 180));
    // Two four-sided cones, base to base, with the lower tip at the origin. For a size of 2 the
    // widest point is at 1.1 and the upper tip at 1.1 + 0.9 = 2.
    b.cylinder({0.0f, 0.0f, 0.0f}, 0.0f, size * 0.5f, size * 0.55f, 4);
    b.cylinder({0.0f, size * 0.55f, 0.0f}, size * 0.5f, 0.0f, size * 0.45f, 4);
    return b.build("marker");
}

std::shared_ptr<engine::Mesh> zoneGlowMesh(const glm::vec3& size, const glm::vec4& color) {
    MeshBuilder b;
    b.setColor(color);
    const float x = size.x * 0.5f, z = size.z * 0.5f;
    // Two glowing walls along the sides and a frame overhead: the zone reads without hiding the road.
    for (float side : {-1.0f, 1.0f}) {
        // Raised by half its height, so the zone's origin lies on the floor, not in the middle of
        // the volume.
        b.box({side * x, size.y * 0.5f, 0.0f}, {0.12f, size.y, size.z});
    }
    b.box({0.0f, size.y, -z}, {size.x, 0.25f, 0.25f});
    b.box({0.0f, size.y, z}, {size.x, 0.25f, 0.25f});
    return b.build("zone glow");
}

std::shared_ptr<engine::Mesh> roadArrowsMesh(float width, const glm::vec4& color) {
    MeshBuilder b;
    b.setColor(color);
    // The half width follows the road up to 3 m: 2.4 on a road of 8 m, 3 from 10 m upwards.
    const float w = std::min(width * 0.3f, 3.0f);
    for (int i = 0; i < 3; ++i) {
        const float z = -2.2f * static_cast<float>(i);
        // The outline goes along the front edge from left to right and back along the rear edge,
        // so it closes without crossing itself. The tip lies 1.6 m ahead of the arms' front
        // corners, towards -Z.
        const std::vector<glm::vec2> chevron = {{-w, z + 1.0f}, {0.0f, z - 0.6f}, {w, z + 1.0f},
                                                {w, z + 1.6f}, {0.0f, z + 0.0f}, {-w, z + 1.6f}};
        b.extrudeFloor(chevron, 0.02f, 0.04f);
    }
    return b.build("arrows");
}

// The shapes built here are centred on the origin and fill `size`. An unknown model becomes a
// striped block, while "none" yields a mesh with no geometry added.
std::shared_ptr<engine::Mesh> obstacleMesh(const std::string& model, const glm::vec3& size) {
    if (model == "crusher") {
        return crusherMesh(size);
    }
    MeshBuilder b;
    if (model == "spikes") {
        const int n = std::max(2, static_cast<int>(size.x / 1.0f));
        for (int i = 0; i < n; ++i) {
            b.setColor(i % 2 == 0 ? rgb(200, 200, 210) : rgb(150, 150, 160));
            // Centres of n equal cells: a width of 4 gives 4 spikes at -1.5, -0.5, 0.5 and 1.5.
            const float x = -size.x * 0.5f + size.x * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
            // The foot starts at the bottom of the box, as the origin is at mid-height. The radius
            // is capped at half the depth so that no spike sticks out of a thin obstacle.
            b.cylinder({x, -size.y * 0.5f, 0.0f}, std::min(0.5f, size.z * 0.5f), 0.0f, size.y, 6);
        }
    } else if (model == "wall") {
        const int rows = std::max(2, static_cast<int>(size.y / 0.5f));
        for (int r = 0; r < rows; ++r) {
            b.setColor(r % 2 == 0 ? rgb(170, 70, 50) : rgb(150, 60, 44));
            const float h = size.y / static_cast<float>(rows);
            // Each row is 4% lower than its slot, which leaves a dark joint: a wall 2 m high has 4
            // slots of 0.5 m and rows of 0.48 m.
            b.box({0.0f, -size.y * 0.5f + h * (static_cast<float>(r) + 0.5f), 0.0f}, {size.x, h * 0.96f, size.z});
        }
    } else if (model != "none") {
        // Hazard stripes: the colors every driver reads as "do not touch".
        const int n = std::max(2, static_cast<int>(size.x / 0.8f));
        for (int i = 0; i < n; ++i) {
            b.setColor(i % 2 == 0 ? kKickerYellow : kKickerBlack);
            const float w = size.x / static_cast<float>(n);
            b.box({-size.x * 0.5f + w * (static_cast<float>(i) + 0.5f), 0.0f, 0.0f}, {w, size.y, size.z});
        }
    }
    return b.build("obstacle " + model);
}

std::shared_ptr<engine::Mesh> crusherLampMesh(const glm::vec3& size) {
    MeshBuilder b;
    b.setColor(rgb(255, 170, 20));
    // Half the band's height above the lower face, so the band ends flush with it. Being 0.12 m
    // larger than the crusher, it stands out by 0.06 m on each side and is not hidden in the body.
    const float y = -size.y * 0.5f + 0.12f;
    b.box({0.0f, y, 0.0f}, {size.x + 0.12f, 0.24f, size.z + 0.12f});
    for (float side : {-1.0f, 1.0f}) {
        b.sphere({side * size.x * 0.35f, size.y * 0.5f + 0.2f, 0.0f}, 0.35f, 1);
    }
    return b.build("crusher lamp");
}

// Each body is modelled around the point it moves about, and bodyOffset puts that point on the
// base. An unknown model gives the dolphin, which has no base and keeps the zero offset.
AnimatedPropMeshes animatedPropMeshes(const std::string& model) {
    AnimatedPropMeshes out;
    MeshBuilder body, base;
    if (model == "barrier") {
        base.setColor(rgb(220, 220, 225));
        base.box({0.0f, 0.6f, 0.0f}, {0.8f, 1.2f, 0.8f});
        body.setColor(kBarrierRed);
        for (int i = 0; i < 6; ++i) {
            body.setColor(i % 2 == 0 ? kBarrierRed : kBarrierWhite);
            // The arm extends from the origin to -X, 6 pieces of 0.9 m or 5.4 m in all, so turning
            // the body swings it about its post end.
            body.box({-0.9f * static_cast<float>(i) - 0.45f, 0.0f, 0.0f}, {0.9f, 0.3f, 0.2f});
        }
        // The top of the post: centre 0.6 plus half of 1.2.
        out.bodyOffset = {0.0f, 1.2f, 0.0f};
    } else if (model == "flag") {
        base.setColor(rgb(200, 200, 205));
        base.cylinder({0, 0, 0}, 0.15f, 0.12f, 9.0f, 6);
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 3; ++j) {
                body.setColor((i + j) % 2 == 0 ? rgb(250, 250, 250) : rgb(20, 20, 24));
                // The cloth begins 0.1 m beside the pole's axis and hangs below the origin, so
                // with the offset of 8.8 its upper edge is at 8.75, just under the pole's top at
                // 9.
                body.box({0.5f + 0.8f * static_cast<float>(i), -0.45f - 0.8f * static_cast<float>(j), 0.0f}, {0.8f, 0.8f, 0.05f});
            }
        }
        out.bodyOffset = {0.0f, 8.8f, 0.0f};
    } else if (model == "sign") {
        base.setColor(rgb(80, 80, 90));
        base.box({-3.5f, 2.5f, 0.0f}, {0.4f, 5.0f, 0.4f});
        base.box({3.5f, 2.5f, 0.0f}, {0.4f, 5.0f, 0.4f});
        body.setColor(rgb(255, 200, 40));
        body.box({0.0f, 0.0f, 0.0f}, {8.0f, 3.6f, 0.3f});
        body.setColor(rgb(230, 40, 40));
        // Lies on the board's +Z face (0.15 to 0.25 m), the side seen by a driver heading along
        // -Z.
        body.box({0.0f, 0.0f, 0.2f}, {6.8f, 2.4f, 0.1f});
        out.bodyOffset = {0.0f, 6.5f, 0.0f};
    } else if (model == "rocket") {
        base.setColor(rgb(90, 90, 100));
        base.box({0.0f, 0.4f, 0.0f}, {3.0f, 0.8f, 3.0f});
        body.setColor(rgb(240, 240, 245));
        body.cylinder({0, 0, 0}, 0.9f, 0.9f, 6.0f, 10);
        body.setColor(rgb(220, 40, 40));
        body.cylinder({0, 6.0f, 0}, 0.9f, 0.0f, 2.2f, 10);
        body.setColor(rgb(255, 160, 30));
        // The nozzle hangs 1 m below the body's origin. At the offset of 0.8, the pad's top, it is
        // sunk in the pad and shows only when the body rises.
        body.cylinder({0, -1.0f, 0}, 0.2f, 0.8f, 1.0f, 8);
        out.bodyOffset = {0.0f, 0.8f, 0.0f};
    } else {
        // A dolphin, nose along -Z, that leaps out of the sea beside the track.
        body.setColor(rgb(90, 130, 170));
        body.pushTransform(glm::scale(glm::mat4(1.0f), {0.8f, 0.8f, 2.6f}));
        body.sphere({0, 0, 0}, 1.0f, 1);
        body.popTransform();
        body.setColor(rgb(200, 215, 225));
        body.pushTransform(glm::scale(glm::mat4(1.0f), {0.6f, 0.4f, 1.9f}));
        body.sphere({0, -0.8f, 0}, 1.0f, 1);
        body.popTransform();
        body.setColor(rgb(80, 118, 156));
        body.wedge({0.0f, 0.9f, 0.2f}, {0.15f, 0.8f, 1.0f});
        body.box({0.0f, 0.0f, 2.8f}, {1.8f, 0.15f, 0.6f});
        body.cylinder({0.0f, -0.1f, -2.4f}, 0.25f, 0.1f, 0.2f, 6);
    }
    out.body = body.build("prop " + model);
    // Null if nothing was added, so callers must check before they use the base.
    out.base = base.vertexCount() > 0 ? base.build("prop base " + model) : nullptr;
    return out;
}

// What turns goes into the rotor and what stays still into the stand, both around the same origin.
// An unknown model gives the windmill; the hoop is the one without a stand.
SpinPropMeshes spinPropMeshes(const std::string& model) {
    SpinPropMeshes out;
    MeshBuilder rotor, stand;
    if (model == "hoop") {
        rotor.setColor(rgb(255, 120, 30));
        rotor.pushTransform(glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(1, 0, 0)));
        rotor.torus({0, 0, 0}, 7.0f, 0.45f, 32, 6);
        rotor.popTransform();
        rotor.setColor(rgb(255, 230, 80));
        for (int k = 0; k < 8; ++k) {
            const float a = glm::two_pi<float>() * static_cast<float>(k) / 8.0f;
            // The beads sit on the middle line of the tube, at the same 7 m radius, and are
            // thicker than it (0.7 against 0.45), so they show all round.
            rotor.sphere({std::cos(a) * 7.0f, std::sin(a) * 7.0f, 0.0f}, 0.7f, 0);
        }
    } else if (model == "star") {
        std::vector<glm::vec2> star;
        for (int k = 0; k < 10; ++k) {
            // The added quarter turn aims the first tip along the outline's second axis; the
            // rotation about X then points it down to y = -3, where the stand ends (-12 + 9).
            const float a = glm::two_pi<float>() * static_cast<float>(k) / 10.0f + glm::half_pi<float>();
            const float rr = k % 2 == 0 ? 3.0f : 1.3f;
            star.emplace_back(std::cos(a) * rr, std::sin(a) * rr);
        }
        rotor.setColor(rgb(255, 214, 40));
        rotor.pushTransform(glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(1, 0, 0)));
        rotor.extrudeFloor(star, -0.4f, 0.4f);
        rotor.popTransform();
        stand.setColor(rgb(120, 120, 130));
        stand.cylinder({0.0f, -12.0f, 0.0f}, 0.35f, 0.25f, 9.0f, 6);
    } else if (model == "sign") {
        rotor.setColor(rgb(40, 140, 255));
        rotor.box({0.0f, 2.0f, 0.0f}, {7.0f, 3.4f, 0.4f});
        rotor.setColor(rgb(255, 255, 255));
        // Deeper than the board (0.6 against 0.4), so the stripe stands out on both faces and is
        // seen through the whole turn.
        rotor.box({0.0f, 2.0f, 0.0f}, {6.0f, 0.5f, 0.6f});
        rotor.setColor(rgb(90, 90, 100));
        // The pole belongs to the rotor and turns with the board: it rises from the stand's top at
        // -8 to the board's lower edge at 0.3.
        rotor.cylinder({0.0f, -8.0f, 0.0f}, 0.3f, 0.3f, 8.3f, 6);
        stand.setColor(rgb(90, 90, 100));
        stand.box({0.0f, -8.5f, 0.0f}, {2.0f, 1.0f, 2.0f});
    } else if (model == "fan") {
        rotor.setColor(rgb(230, 230, 235));
        rotor.cylinderX({0, 0, 0}, 0.8f, 0.8f, 10);
        for (int k = 0; k < 5; ++k) {
            const float a = glm::two_pi<float>() * static_cast<float>(k) / 5.0f;
            rotor.pushTransform(glm::rotate(glm::mat4(1.0f), a, glm::vec3(0, 0, 1)));
            rotor.setColor(kPalette[k % 6]);
            rotor.box({0.0f, 2.6f, 0.0f}, {1.2f, 4.0f, 0.15f});
            rotor.popTransform();
        }
        stand.setColor(rgb(110, 110, 120));
        stand.box({0.0f, -4.0f, 0.5f}, {1.2f, 8.0f, 1.2f});
    } else {
        // A windmill: four sails turning about the hub's Z, a white tower under them.
        rotor.setColor(rgb(120, 80, 50));
        rotor.cylinderX({0, 0, 0}, 0.6f, 1.0f, 8);
        for (int k = 0; k < 4; ++k) {
            const float a = glm::half_pi<float>() * static_cast<float>(k);
            rotor.pushTransform(glm::rotate(glm::mat4(1.0f), a, glm::vec3(0, 0, 1)));
            rotor.setColor(rgb(150, 110, 70));
            rotor.box({0.0f, 4.5f, 0.0f}, {0.3f, 9.0f, 0.3f});
            rotor.setColor(rgb(245, 240, 225));
            // The sail hangs on one side of its spar: it starts at x = 0.9 - 0.75 = 0.15, the
            // spar's edge. The same offset in each turned frame gives the pinwheel look.
            rotor.box({0.9f, 5.2f, 0.0f}, {1.5f, 7.0f, 0.08f});
            rotor.popTransform();
        }
        stand.setColor(rgb(240, 236, 226));
        stand.cylinder({0.0f, -16.0f, 1.2f}, 3.2f, 1.8f, 15.0f, 10);
        stand.setColor(rgb(170, 60, 50));
        // The cap starts where the tower ends, at -16 + 15 = -1, and shares its shift of 1.2 m in
        // z.
        stand.cylinder({0.0f, -1.0f, 1.2f}, 2.0f, 0.2f, 2.4f, 10);
    }
    out.rotor = rotor.build("spin " + model);
    out.stand = stand.vertexCount() > 0 ? stand.build("spin stand " + model) : nullptr;
    return out;
}

// `seed` affects the billboard alone, where it picks the panel's color.
std::shared_ptr<engine::Mesh> sceneryMesh(const std::string& model, unsigned seed) {
    MeshBuilder b;
    if (model == "buoy") {
        b.setColor(rgb(230, 50, 40));
        b.cylinder({0.0f, -0.5f, 0.0f}, 1.0f, 0.8f, 1.4f, 10);
        b.setColor(rgb(245, 245, 245));
        b.cylinder({0.0f, 0.9f, 0.0f}, 0.8f, 0.2f, 1.6f, 10);
        b.setColor(rgb(255, 220, 60));
        b.sphere({0.0f, 2.7f, 0.0f}, 0.3f, 0);
    } else if (model == "lighthouse") {
        for (int i = 0; i < 6; ++i) {
            b.setColor(i % 2 == 0 ? rgb(240, 240, 240) : rgb(220, 40, 40));
            const float y = 4.0f * static_cast<float>(i);
            // Each ring's upper radius is the next one's lower radius (3.0 to 2.75, then 2.75 to
            // 2.5), so the tower tapers without steps up to y = 24, where the gallery begins.
            b.cylinder({0.0f, y, 0.0f}, 3.0f - 0.25f * static_cast<float>(i), 2.75f - 0.25f * static_cast<float>(i), 4.0f, 12);
        }
        b.setColor(rgb(60, 60, 70));
        b.cylinder({0.0f, 24.0f, 0.0f}, 1.8f, 1.8f, 0.4f, 12);
        b.setColor(rgb(255, 240, 160));
        b.cylinder({0.0f, 24.4f, 0.0f}, 1.3f, 1.3f, 2.0f, 12);
        b.setColor(rgb(220, 40, 40));
        b.cylinder({0.0f, 26.4f, 0.0f}, 1.8f, 0.0f, 1.8f, 12);
    } else if (model == "billboard") {
        Rng rng(seed);
        b.setColor(rgb(90, 90, 100));
        // The posts reach far down: a billboard beside an elevated road stands in the sea.
        b.box({-5.0f, -26.0f, 0.0f}, {0.5f, 68.0f, 0.5f});
        b.box({5.0f, -26.0f, 0.0f}, {0.5f, 68.0f, 0.5f});
        // The cast cuts to a whole index from 0 to 5; an upper limit above 6 could read past the
        // palette.
        b.setColor(kPalette[static_cast<int>(rng.range(0.0f, 5.99f))]);
        // The panel spans 7 to 12 in height and the posts end at -26 + 34 = 8, so they overlap by
        // 1 m.
        b.box({0.0f, 9.5f, 0.0f}, {12.0f, 5.0f, 0.4f});
        b.setColor(rgb(250, 250, 250));
        b.box({0.0f, 9.5f, 0.25f}, {10.0f, 1.0f, 0.1f});
        b.box({-2.0f, 10.8f, 0.25f}, {6.0f, 0.6f, 0.1f});
    } else {
        // Null tells the caller that the model is not built here, unlike the prop builders above,
        // which fall back to a default shape.
        return nullptr;
    }
    return b.build(model);
}

}  // namespace game

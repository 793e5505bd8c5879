/*
 * Draws a piece of road as colored quads between pairs of kept rows. roadRows first works out the
 * look of each step and three separate row lists; the add functions then walk those lists through
 * eachRun, or take the piece's end samples directly for the end faces. The builder carries state
 * from call to call: setColor applies to the quads after it, and beginPart divides the deck from
 * the barriers, so the order of calls matters.
 */
#include "game/scenes/RoadVisualMesh.h"

#include "game/content/TrackPalette.h"
#include "game/scenes/RoadRows.h"

namespace game {
namespace {

using engine::MeshBuilder;
using namespace game::track;

// How far the surface and the structure reach into each other where their rows differ: more than
// twice the rows' tolerance, so no slit opens along the seam.
constexpr float kSeamOverlap = 0.03f;

// The three lists hold sample indices in rising order, each starting at 0 and ending at the last
// sample. `looks` has one entry fewer than there are samples.
struct RoadRowSets {
    std::vector<StepLook> looks;       // per step (sample i to i + 1)
    std::vector<std::size_t> surface;  // kerbs and asphalt
    std::vector<std::size_t> structure;  // barriers, the deck's underside and sides
    std::vector<std::size_t> line;     // the center line's dashes
};

RoadRowSets roadRows(const RoadPiece& r, float tolerance) {
    RoadRowSets rows;
    for (std::size_t i = 0; i + 1 < r.s.size(); ++i) {
        rows.looks.push_back(stepLook(r, i));
    }
    // The row tests read `looks`, so it must be full before them. Each group compares only the
    // colors it draws: a change of kerb color splits the surface but lets a barrier quad run on,
    // which keeps the quad count down.
    const auto& l = rows.looks;
    rows.surface = keptRows(r, tolerance, [&](std::size_t a, std::size_t b) {
        return l[a].asphalt == l[b].asphalt && l[a].kerb == l[b].kerb;
    });
    rows.structure = keptRows(r, tolerance, [&](std::size_t a, std::size_t b) { return l[a].barrier == l[b].barrier; });
    rows.line = keptRows(r, tolerance, [&](std::size_t a, std::size_t b) { return l[a].dash == l[b].dash; });
    return rows;
}

// Calls `quad(a, c, look)` for each run between consecutive kept rows, with the look of its first step.
template <typename Quad>
void eachRun(const RoadPiece& r, const std::vector<std::size_t>& rows, const std::vector<StepLook>& looks, Quad&& quad) {
    // The last row only closes a run and never starts one, so rows[j] is always a valid index into
    // `looks`. A piece with a single row draws nothing here.
    for (std::size_t j = 0; j + 1 < rows.size(); ++j) {
        quad(r.s[rows[j]], r.s[rows[j + 1]], looks[rows[j]]);
    }
}

void addSurfaceStrips(MeshBuilder& b, const RoadPiece& r, const RoadRowSets& rows) {
    eachRun(r, rows.surface, rows.looks, [&](const CenterSample& a, const CenterSample& c, const StepLook& look) {
        const float ha = a.width * 0.5f, hc = c.width * 0.5f;
        // The sum of both ends' up vectors tells the builder which side of the quad is the visible
        // one; it is a direction, not a unit vector.
        const glm::vec3 up = a.up + c.up;
        // Strips across: left kerb, asphalt, right kerb.
        const float xsA[4] = {-ha - kSeamOverlap, -ha + kKerb, ha - kKerb, ha + kSeamOverlap};
        // The outer strips go past the road's edge by the seam overlap. For a width of 10 m the
        // four positions are -5.03, -4.55, 4.55 and 5.03.
        const float xsC[4] = {-hc - kSeamOverlap, -hc + kKerb, hc - kKerb, hc + kSeamOverlap};
        for (int k = 0; k < 3; ++k) {
            b.setColor(k == 1 ? look.asphalt : look.kerb);
            b.quadFacing(edge(a, xsA[k], 0), edge(a, xsA[k + 1], 0), edge(c, xsC[k + 1], 0), edge(c, xsC[k], 0), up);
        }
    });
    eachRun(r, rows.line, rows.looks, [&](const CenterSample& a, const CenterSample& c, const StepLook& look) {
        // Runs without a dash are the spaces between dashes. The dashes sit 2 cm above the
        // asphalt, as quads in the same plane would flicker against it.
        if (look.dash) {
            b.setColor(kLine);
            b.quadFacing(edge(a, -0.12f, 0.02f), edge(a, 0.12f, 0.02f), edge(c, 0.12f, 0.02f), edge(c, -0.12f, 0.02f),
                         a.up + c.up);
        }
    });
}

// The deck's underside and its sides where there is no barrier.
void addDeck(MeshBuilder& b, const RoadPiece& r, const RoadRowSets& rows) {
    const PieceDesc& p = r.piece;
    const float T = r.T;
    eachRun(r, rows.structure, rows.looks, [&](const CenterSample& a, const CenterSample& c, const StepLook&) {
        const float ha = a.width * 0.5f, hc = c.width * 0.5f;
        const glm::vec3 up = a.up + c.up;
        const float outA = ha + kBarrierT, outC = hc + kBarrierT;
        // The underside reaches out below a barrier but stops at the road's edge without one: for
        // a 10 m width, 5.4 m or 5 m from the center. A bare edge then needs the side faces below,
        // while on the other side the barrier's outer face covers the deck's flank.
        const float lA = p.barrierLeft ? -outA : -ha, lC = p.barrierLeft ? -outC : -hc;
        const float rA = p.barrierRight ? outA : ha, rC = p.barrierRight ? outC : hc;
        b.setColor(kConcreteDark);
        b.quadFacing(edge(a, lA, -T), edge(a, rA, -T), edge(c, rC, -T), edge(c, lC, -T), -up);
        b.setColor(kConcrete);
        if (!p.barrierLeft) {
            b.quadFacing(edge(a, -ha, -T), edge(a, -ha, 0), edge(c, -hc, 0), edge(c, -hc, -T), -(a.right + c.right));
        }
        if (!p.barrierRight) {
            b.quadFacing(edge(a, ha, -T), edge(a, ha, 0), edge(c, hc, 0), edge(c, hc, -T), a.right + c.right);
        }
    });
}

// End faces where the road stops: at gaps and at the course's two ends.
void addEndFaces(MeshBuilder& b, const RoadPiece& r) {
    const PieceDesc& p = r.piece;
    for (int end = 0; end < 2; ++end) {
        if (!r.openEnd(end)) {
            continue;
        }
        // The face at the start looks back along the road and the one at the end looks ahead. Both
        // span the deck from -T to the surface, including the strip under a barrier; the barrier's
        // own end above the surface is closed in addBarriers.
        const CenterSample& e = end == 0 ? r.s.front() : r.s.back();
        const glm::vec3 out = end == 0 ? -e.forward : e.forward;
        const float h = e.width * 0.5f;
        const float l = p.barrierLeft ? -(h + kBarrierT) : -h;
        const float rr = p.barrierRight ? h + kBarrierT : h;
        b.setColor(kConcrete);
        b.quadFacing(edge(e, l, -r.T), edge(e, rr, -r.T), edge(e, rr, 0), edge(e, l, 0), out);
    }
}

// Barriers, red and white blocks so the edge reads at speed.
void addBarriers(MeshBuilder& b, const RoadPiece& r, const RoadRowSets& rows) {
    const float H = r.H;
    const float T = r.T;
    for (int side = 0; side < 2; ++side) {
        if (!(side == 0 ? r.piece.barrierLeft : r.piece.barrierRight)) {
            continue;
        }
        // The sign mirrors one set of formulas: positions grow outward from the center on either
        // side, and `inward` points right for the left barrier and left for the right one.
        const float sign = side == 0 ? -1.0f : 1.0f;
        eachRun(r, rows.structure, rows.looks, [&](const CenterSample& a, const CenterSample& c, const StepLook& look) {
            const float ia = sign * a.width * 0.5f, ic = sign * c.width * 0.5f;
            const float oa = ia + sign * kBarrierT, oc = ic + sign * kBarrierT;
            const glm::vec3 inward = -sign * (a.right + c.right);
            const glm::vec3 up = a.up + c.up;
            b.setColor(look.barrier);
            // The inner face starts below the surface and the kerb strip runs on beneath the
            // barrier, so the two cross. Their rows can differ, and edges that merely touched
            // could show a gap between them.
            b.quadFacing(edge(a, ia, -kSeamOverlap), edge(a, ia, H), edge(c, ic, H), edge(c, ic, -kSeamOverlap), inward);
            b.setColor(kBarrierTop);
            b.quadFacing(edge(a, ia, H), edge(a, oa, H), edge(c, oc, H), edge(c, ic, H), up);
            b.setColor(kConcrete);
            // The outer face goes down to the deck's underside in one quad. It shares the
            // structure rows with that underside, so their edges meet exactly and need no overlap.
            b.quadFacing(edge(a, oa, -T), edge(a, oa, H), edge(c, oc, H), edge(c, oc, -T), -inward);
        });
        for (int end = 0; end < 2; ++end) {
            const CenterSample& e = end == 0 ? r.s.front() : r.s.back();
            if (!r.openEnd(end)) {
                continue;
            }
            // These caps start at the surface because addEndFaces already covers the deck below,
            // out to the barrier's outer face.
            const float i0 = sign * e.width * 0.5f, o0 = i0 + sign * kBarrierT;
            b.setColor(kBarrierTop);
            b.quadFacing(edge(e, i0, 0), edge(e, o0, 0), edge(e, o0, H), edge(e, i0, H), end == 0 ? -e.forward : e.forward);
        }
    }
}

}  // namespace

// The row lists are computed once and shared, so faces from different functions that meet along an
// edge use the same samples. The barriers must come after beginPart, or they would land in the
// deck's mesh part.
void addRoadVisual(MeshBuilder& b, const RoadPiece& r, float tolerance) {
    const RoadRowSets rows = roadRows(r, tolerance);
    addSurfaceStrips(b, r, rows);
    addDeck(b, r, rows);
    addEndFaces(b, r);
    b.beginPart();
    addBarriers(b, r, rows);
}

}  // namespace game

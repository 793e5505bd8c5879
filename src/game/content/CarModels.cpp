/*
 * Turns one row of car measurements into a drawable car, and builds matching rims, materials and
 * paint colors. carModel picks the row, has buildCar add geometry to a MeshBuilder in three parts,
 * measures the finished body mesh for the box and ground clearance, then builds the tyre
 * separately. rimModel works apart from the table: it gets the tyre's size from its caller and
 * shares the 0.66 ratio that makes the rim fill the tyre's hole. The builder carries state between
 * calls (current color, transform, current part), so the order of the add functions decides which
 * color and which material a shape gets.
 */
#include "game/content/CarModels.h"

#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {

using engine::Bounds;
using engine::Log;
using engine::Material;
using engine::Mesh;
using engine::MeshBuilder;
using engine::rgb;

namespace {

// The side view of a car in numbers; z runs from the nose (negative) to the tail.
struct Shape {
    // The row's position in kShapes is the model index that the switch statements, index checks
    // and kPaints rely on, so reordering rows means changing those too. The name also ends up in
    // the mesh names, such as "car/sedan". A row left out when the count grows would be
    // zero-filled, with a null name.
    const char* name;
    // Meters. wheelBase, track and wheelR place the wheels around the origin; clearance is the
    // height of the body's floor line.
    float length, width, wheelBase, track, wheelR, wheelW, clearance;
    float noseY, hoodY, deckY, tailY, noseLen;
    // These are z positions in the car frame, apart from wsLen, which is added to zA. On the
    // hatchback the windshield runs from -0.72 to -0.02, the flat roof on to 1.50 and the rear
    // window down to 1.80.
    float zA, wsLen, zC, zD;  // windshield base, windshield length, roof end, rear window base
    float beltY, roofY;
    // cabinHalf is a half width, unlike width above, which is halved where it is used.
    float cabinHalf, cabinBevel, bodyBevel;
    // Moves the nose and tail ends, but not zA, zC and zD: changing it slides the lower body under
    // a cabin that stays where it is.
    float shift;  // body moved along z against the wheels (m, + toward the tail)
};

// clang-format off
const Shape kShapes[kCarModelCount] = {
    //  name          L     W     wb    trk   r     w     clr   nose  hood  deck  tail  nLen   zA     ws    zC    zD    belt  roof  cH    cB    bB    shift
    {"hatchback",    3.90, 1.72, 2.45, 1.48, 0.31, 0.20, 0.18, 0.62, 0.86, 0.95, 0.95, 0.50, -0.72, 0.70, 1.50, 1.80, 0.90, 1.46, 0.78, 0.14, 0.07, 0.00},
    {"sedan",        4.60, 1.80, 2.75, 1.55, 0.33, 0.22, 0.18, 0.68, 0.88, 0.94, 0.96, 0.55, -0.55, 0.75, 0.85, 1.40, 0.90, 1.44, 0.80, 0.15, 0.05, 0.05},
    {"pickup",       5.20, 1.95, 3.20, 1.66, 0.40, 0.28, 0.30, 0.95, 1.15, 1.15, 1.15, 0.35, -0.85, 0.55, 0.25, 0.45, 1.15, 1.90, 0.88, 0.10, 0.06, 0.25},
    {"muscle car",   4.80, 1.92, 2.80, 1.60, 0.35, 0.28, 0.16, 0.70, 0.90, 0.90, 0.93, 0.25, -0.20, 0.60, 0.55, 1.55, 0.90, 1.30, 0.78, 0.15, 0.06, 0.10},
    {"sports coupe", 4.40, 1.85, 2.60, 1.56, 0.32, 0.25, 0.13, 0.58, 0.82, 0.86, 0.88, 0.45, -0.45, 0.75, 0.65, 1.55, 0.82, 1.24, 0.72, 0.17, 0.05, 0.05},
    {"supercar",     4.50, 2.00, 2.70, 1.70, 0.33, 0.30, 0.11, 0.52, 0.80, 0.86, 0.90, 0.55, -0.80, 0.85, 0.20, 1.25, 0.80, 1.14, 0.70, 0.20, 0.04, 0.10},
    {"SUV",          4.70, 1.95, 2.85, 1.66, 0.42, 0.30, 0.32, 1.00, 1.18, 1.20, 1.20, 0.40, -0.95, 0.55, 1.95, 2.25, 1.20, 1.94, 0.88, 0.09, 0.07, 0.05},
    {"rally car",    4.10, 1.80, 2.55, 1.56, 0.33, 0.24, 0.22, 0.66, 0.90, 0.98, 0.98, 0.50, -0.70, 0.72, 1.55, 1.90, 0.94, 1.50, 0.80, 0.14, 0.07, 0.00},
    {"buggy",        3.40, 1.80, 2.30, 1.62, 0.42, 0.32, 0.36, 0.70, 0.80, 0.80, 0.85, 0.40, -0.35, 0.40, 0.75, 0.95, 0.80, 1.60, 0.60, 0.10, 0.05, 0.05},
    {"van",          4.90, 1.95, 3.00, 1.66, 0.36, 0.24, 0.20, 0.90, 1.10, 2.05, 2.05, 0.30, -1.75, 0.55, 2.35, 2.40, 1.12, 2.05, 0.90, 0.08, 0.07, 0.20},
};
// clang-format on

const glm::vec4 kGlass = rgb(26, 36, 48);
const glm::vec4 kTrimDark = rgb(34, 36, 40);
const glm::vec4 kTrimMid = rgb(70, 74, 80);
const glm::vec4 kChrome = rgb(196, 200, 206);
const glm::vec4 kHeadLight = rgb(255, 248, 220);
const glm::vec4 kTailLight = rgb(230, 20, 18);
const glm::vec4 kIndicator = rgb(255, 150, 20);
// Painted shapes get white vertex colors because the paint itself comes from the body material's
// emission color.
const glm::vec4 kPaintWhite = glm::vec4(1.0f);

// Logs a bad index and then carries on with the nearest valid one: 12 of 10 car models warns and
// gives 9, -3 gives 0. count must be at least 1, or the clamp range would be upside down.
int clampIndex(int index, int count, const char* what) {
    if (index < 0 || index >= count) {
        Log::warn("render", "{} {} does not exist (0..{}); using {}", what, index, count - 1, std::clamp(index, 0, count - 1));
    }
    return std::clamp(index, 0, count - 1);
}

// The lower body's side profile: nose, hood, deck and tail, with arches cut for the wheels.
std::vector<glm::vec2> lowerProfile(const Shape& s) {
    // The ends lie half a length either side of the origin, then move by shift: the sedan's 4.60 m
    // run from -2.30 + 0.05 = -2.25 to 2.35.
    const float zf = -s.length * 0.5f + s.shift, zr = s.length * 0.5f + s.shift;
    const float yb = s.clearance;
    // The arch is cut 5 cm wider than the tyre's radius, which leaves a gap around the wheel.
    const float archR = s.wheelR + 0.05f;
    std::vector<glm::vec2> p;
    // Points are (z, y) and trace one closed outline: up the nose, along the top to the tail,
    // down, then back along the floor. A new point has to go in at its place on that path, or the
    // outline crosses itself.
    p.push_back({zf, yb + 0.1f});
    p.push_back({zf, s.noseY - 0.06f});
    p.push_back({zf + 0.1f, s.noseY});
    // Leaves the hood point out when the nose reaches to within 5 cm of the windshield base, since
    // the outline would otherwise bunch up or run backward there.
    if (zf + s.noseLen < s.zA - 0.05f) {
        p.push_back({zf + s.noseLen, s.hoodY});
    }
    p.push_back({s.zA, s.hoodY + 0.02f});
    // The deck point needs room before the tail. The sedan has it (1.40 < 2.35 - 0.2), while the
    // hatchback does not (1.80 against 1.95 - 0.2 = 1.75), so its top edge runs straight from the
    // windshield base to the tail.
    if (s.zD < zr - 0.2f && s.zD > s.zA + 0.1f) {
        p.push_back({s.zD, s.deckY});
    }
    p.push_back({zr - 0.12f, s.tailY});
    p.push_back({zr, s.tailY - 0.08f});
    p.push_back({zr, yb + 0.1f});
    p.push_back({zr - 0.08f, yb});
    // Rear wheel first, because the floor is walked from tail to nose.
    for (float wz : {s.wheelBase * 0.5f, -s.wheelBase * 0.5f}) {
        // Sine of the angle at which the arch circle meets the floor line. On the hatchback it is
        // (0.18 - 0.31) / 0.36 = -0.36, so the arch starts about 21 degrees below axle height,
        // exactly at y = 0.18. The clamp keeps asin inside its domain for extreme sizes.
        const float rel = std::clamp((yb - s.wheelR) / archR, -0.95f, 0.95f);
        const float a0 = std::asin(rel);
        const int steps = 8;
        for (int i = 0; i <= steps; ++i) {
            // Sweeps from a0 over the top to pi - a0, the mirrored point on the floor line in
            // front of the wheel. Nine points make eight straight pieces.
            const float a = a0 + (glm::pi<float>() - 2.0f * a0) * static_cast<float>(i) / steps;
            p.push_back({wz + archR * std::cos(a), s.wheelR + archR * std::sin(a)});
        }
    }
    // Last floor point; the outline closes from here to the first point, which chamfers the lower
    // front edge.
    p.push_back({zf + 0.08f, yb});
    return p;
}

// Lays a painted slab over the glass roof and joins it to the body with three pillars per side.
// The slab reaches 4 cm ahead of the roof glass and 3 cm behind it, so the glass edge is covered.
void addRoof(MeshBuilder& b, const Shape& s) {
    const float w = s.cabinHalf - s.cabinBevel + 0.04f;
    const float z0 = s.zA + s.wsLen - 0.04f, z1 = s.zC + 0.03f;
    b.setColor(kPaintWhite);
    b.extrudeProfile({{z0, s.roofY - 0.01f}, {z1, s.roofY - 0.01f}, {z1 - 0.04f, s.roofY + 0.06f}, {z0 + 0.06f, s.roofY + 0.06f}},
                     w, 0.03f);
    // Pillars in paint, so the glasshouse reads as windows in a frame.
    for (float side : {-1.0f, 1.0f}) {
        // The pillar tops lean in by just over half the cabin bevel, following the glass as it
        // narrows toward the roof.
        const float xin = side * (s.cabinHalf - s.cabinBevel * 0.55f);
        b.strut({side * (s.cabinHalf - 0.02f), s.beltY - 0.02f, s.zA + 0.02f}, {xin, s.roofY, s.zA + s.wsLen - 0.02f}, 0.045f, 5);
        b.strut({side * (s.cabinHalf - 0.02f), s.beltY - 0.02f, s.zD - 0.02f}, {xin, s.roofY, s.zC + 0.02f}, 0.06f, 5);
        // The middle pillar stands upright halfway along the flat roof: on the hatchback (-0.02 +
        // 1.50) / 2 = 0.74.
        const float zb = (s.zA + s.wsLen + s.zC) * 0.5f;
        b.strut({side * (s.cabinHalf - 0.02f), s.beltY - 0.02f, zb}, {xin, s.roofY, zb}, 0.05f, 5);
    }
}

// Used for all models, the buggy included. The boxes are placed from the body's ends and poke
// slightly out of them, so the lights are not buried in the paint.
void addLights(MeshBuilder& b, const Shape& s) {
    const float zf = -s.length * 0.5f + s.shift, zr = s.length * 0.5f + s.shift;
    for (float side : {-1.0f, 1.0f}) {
        b.setColor(kHeadLight);
        b.box({side * (s.width * 0.5f - 0.27f), s.noseY - 0.11f, zf - 0.005f}, {0.36f, 0.12f, 0.06f});
        b.setColor(kIndicator);
        b.box({side * (s.width * 0.5f - 0.06f), s.noseY - 0.11f, zf + 0.03f}, {0.08f, 0.08f, 0.06f});
        b.setColor(kTailLight);
        b.box({side * (s.width * 0.5f - 0.25f), s.tailY - 0.14f, zr + 0.005f}, {0.38f, 0.13f, 0.06f});
    }
}

// Adds more than bumpers: the grille, plate, tail light surrounds, mirrors and side skirts are
// here too. The buggy goes without all of them, since addGlassAndBumpers returns before this call.
void addBumpers(MeshBuilder& b, const Shape& s) {
    const float zf = -s.length * 0.5f + s.shift, zr = s.length * 0.5f + s.shift;
    b.setColor(kTrimDark);
    b.box({0.0f, s.clearance + 0.14f, zf + 0.02f}, {s.width * 0.94f, 0.2f, 0.16f});
    b.box({0.0f, s.clearance + 0.14f, zr - 0.02f}, {s.width * 0.94f, 0.2f, 0.16f});
    // Grille and number plate.
    b.setColor(rgb(20, 22, 26));
    b.box({0.0f, s.noseY - 0.16f, zf - 0.01f}, {s.width * 0.42f, 0.16f, 0.04f});
    b.setColor(rgb(235, 235, 225));
    b.box({0.0f, s.clearance + 0.3f, zr + 0.01f}, {0.5f, 0.12f, 0.03f});
    // Dark surrounds, so tail lights read on a red car too.
    b.setColor(rgb(24, 24, 28));
    for (float side : {-1.0f, 1.0f}) {
        // Larger than the tail light (0.46 x 0.2 against 0.38 x 0.13) but not as deep: it ends 27
        // mm behind the body and the light 35 mm, so a dark rim shows around the light without
        // covering it.
        b.box({side * (s.width * 0.5f - 0.25f), s.tailY - 0.14f, zr + 0.002f}, {0.46f, 0.2f, 0.05f});
    }
    // Mirrors.
    b.setColor(kTrimDark);
    for (float side : {-1.0f, 1.0f}) {
        // The mirrors reach 13 cm past the body on each side, and so widen the box that carModel
        // measures.
        b.box({side * (s.width * 0.5f + 0.06f), s.beltY + 0.08f, s.zA + 0.15f}, {0.14f, 0.1f, 0.16f});
    }
    // Side skirts give the body a shadow line above the ground.
    b.setColor(kTrimMid);
    for (float side : {-1.0f, 1.0f}) {
        // Kept short enough to fit between the wheels: 2.45 - 0.62 - 0.2 = 1.63 m on the
        // hatchback.
        b.box({side * (s.width * 0.5f - 0.05f), s.clearance + 0.04f, s.shift}, {0.1f, 0.08f, s.wheelBase - 2.0f * s.wheelR - 0.2f});
    }
}

// The painted body: the lower body's side profile, or the buggy's open tub and fenders.
void addPaintedBody(int index, MeshBuilder& b, const Shape& s) {
    // Sets the color for addPaintedExtras as well, which picks none of its own.
    b.setColor(kPaintWhite);
    const float hw = s.width * 0.5f;
    const float zf = -s.length * 0.5f + s.shift, zr = s.length * 0.5f + s.shift;
    if (index == 2) {
        // Pickup: the cab's body is full height; behind it the bed floor, its walls and tailgate.
        std::vector<glm::vec2> prof = lowerProfile(s);
        b.extrudeProfile(prof, hw, s.bodyBevel);
    } else if (index == 8) {
        // Buggy: a low open tub.
        std::vector<glm::vec2> tub = {{zf + 0.3f, s.clearance + 0.05f}, {zf + 0.05f, s.noseY - 0.05f}, {zf + 0.45f, s.noseY},
                                      {zr - 0.35f, s.tailY}, {zr, s.tailY - 0.15f}, {zr - 0.15f, s.clearance}};
        // At 0.62 of the half width the tub's side is at 0.56 m, inside the inner face of the
        // wheels at 0.81 - 0.16 = 0.65 m.
        b.extrudeProfile(tub, hw * 0.62f, s.bodyBevel);
        // Front fenders over the exposed wheels.
        for (float side : {-1.0f, 1.0f}) {
            for (float wz : {-s.wheelBase * 0.5f, s.wheelBase * 0.5f}) {
                // Moves the origin to the ground under the wheel, so the fender outline can be
                // written relative to that wheel's center line.
                b.pushTransform(glm::translate(glm::mat4(1.0f), {side * (s.track * 0.5f), 0.0f, wz}));
                // An arched strip over the tyre: with a radius of 0.42 the tyre's top is at 0.84,
                // the underside of the fender at 0.88 and its upper face at 0.94. The last
                // argument is a half width, so the fender is 1.4 times as wide as the wheel.
                b.extrudeProfile({{-s.wheelR - 0.12f, s.wheelR + 0.12f}, {-s.wheelR * 0.5f, s.wheelR * 2.0f + 0.1f},
                                  {s.wheelR * 0.5f, s.wheelR * 2.0f + 0.1f}, {s.wheelR + 0.12f, s.wheelR + 0.12f},
                                  {s.wheelR * 0.5f, s.wheelR * 2.0f + 0.04f}, {-s.wheelR * 0.5f, s.wheelR * 2.0f + 0.04f}},
                                 s.wheelW * 0.7f);
                b.popTransform();
            }
        }
    } else if (index == 9) {
        // Van: a tall box with a short sloping nose.
        std::vector<glm::vec2> prof = lowerProfile(s);
        b.extrudeProfile(prof, hw, s.bodyBevel);
    } else {
        b.extrudeProfile(lowerProfile(s), hw, s.bodyBevel);
    }
}

// What each model adds in paint: the pickup's bed, scoops, spoilers and wings; then the roof.
void addPaintedExtras(int index, MeshBuilder& b, const Shape& s) {
    // Runs in the same part as the body and relies on the white set there. A setColor added to one
    // of these cases would also tint whatever follows it, up to the next setColor.
    const float hw = s.width * 0.5f;
    const float zf = -s.length * 0.5f + s.shift, zr = s.length * 0.5f + s.shift;
    switch (index) {
        case 2: {
            // The bed runs from just behind the cab to just before the tail: 0.50 to 2.80, so 2.30
            // m long with its middle at 1.65. The walls stand on the deck and are 0.4 m high.
            const float bedFront = s.zD + 0.05f, bedBack = zr - 0.05f;
            const float bedLen = bedBack - bedFront;
            const float bedMid = (bedFront + bedBack) * 0.5f;
            b.box({-(hw - 0.06f), s.deckY + 0.2f, bedMid}, {0.12f, 0.4f, bedLen});
            b.box({hw - 0.06f, s.deckY + 0.2f, bedMid}, {0.12f, 0.4f, bedLen});
            // The cross walls are narrower by the two 0.12 m side walls, so they fit between them.
            b.box({0.0f, s.deckY + 0.2f, bedBack - 0.05f}, {s.width - 0.24f, 0.4f, 0.1f});
            b.box({0.0f, s.deckY + 0.2f, bedFront + 0.05f}, {s.width - 0.24f, 0.4f, 0.1f});
            break;
        }
        case 3:  // hood scoop and a lip spoiler
            b.taperedBox({0.0f, s.hoodY + 0.08f, zf + 1.05f}, {0.55f, 0.14f, 0.8f}, {0.06f, 0.12f});
            b.box({0.0f, s.tailY + 0.04f, zr - 0.12f}, {s.width * 0.9f, 0.06f, 0.2f});
            break;
        case 4:  // ducktail
            b.wedge({0.0f, s.tailY + 0.05f, zr - 0.2f}, {s.width * 0.86f, 0.1f, 0.35f});
            break;
        case 5: {  // rear wing on struts, side intakes
            b.taperedBox({0.0f, s.tailY + 0.42f, zr - 0.28f}, {s.width * 0.95f, 0.06f, 0.42f}, {0.0f, 0.05f});
            for (float side : {-1.0f, 1.0f}) {
                // End plates at the wing's tips: 0.475 of the width is half of the wing's 0.95
                // span.
                b.box({side * (s.width * 0.475f), s.tailY + 0.3f, zr - 0.28f}, {0.04f, 0.26f, 0.46f});
            }
            break;
        }
        case 7:  // big rally wing and roof scoop
            b.taperedBox({0.0f, s.roofY + 0.08f, s.zC + 0.12f}, {s.width * 0.9f, 0.05f, 0.38f}, {0.0f, 0.04f});
            b.taperedBox({0.0f, s.roofY + 0.07f, s.zA + s.wsLen + 0.25f}, {0.34f, 0.12f, 0.4f}, {0.05f, 0.1f});
            break;
        default: break;
    }
    // The buggy has no glasshouse for a roof to cover; addBuggyCage gives it a cage in the trim
    // part.
    if (index != 8) {
        addRoof(b, s);
    }
    if (index == 7) {
        for (float side : {-1.0f, 1.0f}) {
            // End plates for the rally wing, which shares their z, zC + 0.12.
            b.box({side * (s.width * 0.44f), s.roofY - 0.02f, s.zC + 0.12f}, {0.05f, 0.22f, 0.3f});
        }
    }
}

// The buggy's roll cage, seats and engine block in place of a glasshouse.
void addBuggyCage(MeshBuilder& b, const Shape& s) {
    const float hw = s.width * 0.5f;
    const float zf = -s.length * 0.5f + s.shift, zr = s.length * 0.5f + s.shift;
    b.setColor(kTrimDark);
    // The cage stands on the tub's top line, which follows noseY and not beltY.
    const float top = s.roofY, belt = s.noseY;
    const float x = hw * 0.55f;
    const float zf2 = s.zA, zr2 = s.zD + 0.1f;
    for (float side : {-1.0f, 1.0f}) {
        // Each side is one frame: front post, roof rail, rear post and a stay toward the tail. The
        // upper ends sit at 0.9 of the lower x, so the cage leans inward.
        b.strut({side * x, belt, zf2}, {side * x * 0.9f, top, zf2 + 0.35f}, 0.045f);
        b.strut({side * x * 0.9f, top, zf2 + 0.35f}, {side * x * 0.9f, top, zr2 - 0.2f}, 0.045f);
        b.strut({side * x * 0.9f, top, zr2 - 0.2f}, {side * x, belt, zr2}, 0.045f);
        b.strut({side * x, belt, zr2}, {side * x, belt, zr - 0.3f}, 0.04f);
    }
    b.strut({-x * 0.9f, top, zf2 + 0.35f}, {x * 0.9f, top, zf2 + 0.35f}, 0.045f);
    b.strut({-x * 0.9f, top, zr2 - 0.2f}, {x * 0.9f, top, zr2 - 0.2f}, 0.045f);
    // A single diagonal from the lower left to the upper right braces the rear frame, so the cage
    // is deliberately not mirrored.
    b.strut({-x, belt, zr2}, {x, top - 0.02f, zr2 - 0.2f}, 0.04f);
    b.strut({-hw * 0.7f, s.clearance + 0.25f, zf - 0.05f}, {hw * 0.7f, s.clearance + 0.25f, zf - 0.05f}, 0.05f);
    b.setColor(rgb(50, 52, 58));
    b.box({-0.3f, belt + 0.2f, 0.15f}, {0.42f, 0.5f, 0.45f});
    b.box({0.3f, belt + 0.2f, 0.15f}, {0.42f, 0.5f, 0.45f});
    b.setColor(kTrimMid);
    b.box({0.0f, s.tailY + 0.12f, zr - 0.5f}, {0.8f, 0.35f, 0.55f});
    b.setColor(kChrome);
    b.cylinderX({0.0f, s.tailY + 0.1f, zr - 0.15f}, 0.06f, 0.9f, 8);
    b.setColor(kTrimDark);
    b.box({0.0f, s.clearance + 0.2f, zr}, {s.width * 0.5f, 0.14f, 0.12f});
}

// The glasshouse and bumpers (the buggy's cage instead).
void addGlassAndBumpers(int index, MeshBuilder& b, const Shape& s) {
    // The buggy takes its cage in place of both the glass and the bumpers, but stays in the same
    // part, so it is drawn with the trim material.
    if (index == 8) {
        addBuggyCage(b, s);
        return;
    }
    b.setColor(kGlass);
    // The glass starts 6 cm below the belt line, which sinks its lower edge into the body and
    // leaves no gap at the windshield base.
    const std::vector<glm::vec2> cabin = {
        {s.zA, s.beltY - 0.06f}, {s.zA + s.wsLen, s.roofY}, {s.zC, s.roofY}, {s.zD, s.beltY - 0.06f}};
    b.extrudeProfile(cabin, s.cabinHalf, s.cabinBevel);
    addBumpers(b, s);
}

// What each model adds in trim: the bed liner, exhausts, intakes, the SUV's rack, bull bar and
// spare wheel, mud flaps, the van's windows.
void addTrimExtras(int index, MeshBuilder& b, const Shape& s) {
    const float hw = s.width * 0.5f;
    const float zf = -s.length * 0.5f + s.shift, zr = s.length * 0.5f + s.shift;
    switch (index) {
        case 2:
            b.setColor(rgb(40, 40, 44));
            // The liner is 2.2 m long and the bed 2.1 m between its end walls, so 5 cm is tucked
            // into each wall and no gap shows.
            b.box({0.0f, s.deckY + 0.02f, (s.zD + zr) * 0.5f}, {s.width - 0.3f, 0.04f, zr - s.zD - 0.2f});
            break;
        case 3:
            b.setColor(kChrome);
            for (float side : {-0.35f, 0.35f}) {
                // The quarter turn about X lays the cylinder's Y axis along +Z, so the pipes point
                // backward. The turn applies first and the move to the tail second; swapped, the
                // offset would be turned as well.
                b.pushTransform(glm::translate(glm::mat4(1.0f), {side, s.clearance + 0.08f, zr + 0.08f}) *
                                glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(1, 0, 0)));
                b.cylinder({0.0f, -0.1f, 0.0f}, 0.055f, 0.055f, 0.22f, 8);
                b.popTransform();
            }
            break;
        case 5:
            b.setColor(rgb(18, 18, 22));
            for (float side : {-1.0f, 1.0f}) {
                // Height and z are fixed numbers chosen for this body, so a change to the
                // supercar's row does not move the intakes along.
                b.box({side * (hw - 0.02f), 0.55f, 0.55f}, {0.06f, 0.22f, 0.7f});
            }
            b.box({0.0f, s.clearance + 0.08f, zr - 0.1f}, {s.width * 0.7f, 0.12f, 0.3f});
            break;
        case 6: {
            // Roof rack, bull bar and a spare wheel on the tailgate.
            b.setColor(kTrimDark);
            const float rack = s.roofY + 0.12f;
            // The rack stays 10 cm inside both ends of the flat roof: -0.30 to 1.85 on the SUV.
            const float z0 = s.zA + s.wsLen + 0.1f, z1 = s.zC - 0.1f;
            for (float side : {-1.0f, 1.0f}) {
                b.strut({side * 0.62f, rack, z0}, {side * 0.62f, rack, z1}, 0.03f);
                b.strut({side * 0.62f, s.roofY, z0 + 0.1f}, {side * 0.62f, rack, z0 + 0.1f}, 0.025f);
                b.strut({side * 0.62f, s.roofY, z1 - 0.1f}, {side * 0.62f, rack, z1 - 0.1f}, 0.025f);
            }
            for (int i = 0; i < 4; ++i) {
                // Adding 0.5 puts each crossbar in the middle of its quarter, at about -0.03,
                // 0.51, 1.04 and 1.58, clear of the rack's ends.
                const float z = z0 + (z1 - z0) * (static_cast<float>(i) + 0.5f) / 4.0f;
                b.strut({-0.62f, rack, z}, {0.62f, rack, z}, 0.025f);
            }
            b.strut({-0.6f, s.clearance + 0.45f, zf - 0.12f}, {0.6f, s.clearance + 0.45f, zf - 0.12f}, 0.05f);
            b.strut({-0.45f, s.clearance + 0.2f, zf - 0.12f}, {-0.45f, s.noseY, zf - 0.12f}, 0.045f);
            b.strut({0.45f, s.clearance + 0.2f, zf - 0.12f}, {0.45f, s.noseY, zf - 0.12f}, 0.045f);
            b.setColor(rgb(28, 28, 30));
            // Turns the axle from X to Z, so the spare lies flat against the tailgate. Its 0.22 m
            // width, centered 0.14 m behind the tail, leaves 3 cm of clearance.
            b.pushTransform(glm::translate(glm::mat4(1.0f), {0.0f, s.tailY - 0.35f, zr + 0.14f}) *
                            glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(0, 1, 0)));
            b.cylinderX({0.0f, 0.0f, 0.0f}, s.wheelR * 0.95f, 0.22f, 14);
            b.popTransform();
            break;
        }
        case 7:
            b.setColor(kTrimDark);
            // Carries the spotlights that addLightsOf adds. Both leave out shift, which is 0 for
            // the rally car; with another value they would have to include it to stay on the hood.
            b.box({0.0f, s.hoodY + 0.1f, -s.length * 0.5f + 0.3f}, {1.1f, 0.16f, 0.1f});
            for (float side : {-1.0f, 1.0f}) {
                // Placed from the rear wheel and not from the body. The flaps hang 5 cm below the
                // floor line (0.22 + 0.1 - 0.15 = 0.17), which makes them the lowest point of the
                // rally car and so its measured ground clearance.
                b.box({side * (s.track * 0.5f), s.clearance + 0.1f, s.wheelBase * 0.5f + s.wheelR + 0.12f}, {0.3f, 0.3f, 0.03f});
            }
            break;
        case 9:
            // Side windows along the front and a sliding-door seam.
            b.setColor(kGlass);
            for (float side : {-1.0f, 1.0f}) {
                // The panes stand 15 mm proud of the body side, because faces in the same plane
                // would flicker. They span z -1.45 to -0.35 and -0.05 to 1.55, which leaves room
                // for the seam at -0.15.
                b.box({side * (hw + 0.005f), 1.55f, -0.9f}, {0.02f, 0.45f, 1.1f});
                b.box({side * (hw + 0.005f), 1.55f, 0.75f}, {0.02f, 0.45f, 1.6f});
            }
            b.setColor(kTrimMid);
            for (float side : {-1.0f, 1.0f}) {
                b.box({side * (hw + 0.01f), 1.0f, -0.15f}, {0.02f, 1.3f, 0.03f});
            }
            break;
        default: break;
    }
}

// The lights, with the rally car's row of spotlights on the hood.
void addLightsOf(int index, MeshBuilder& b, const Shape& s) {
    addLights(b, s);
    if (index == 7) {
        b.setColor(kHeadLight);
        for (int i = 0; i < 4; ++i) {
            // Four lamps 0.26 m apart and centered on the car: x = -0.39, -0.13, 0.13 and 0.39.
            // Their z of -1.81 is just ahead of the bar's front face at -1.80.
            b.pushTransform(glm::translate(glm::mat4(1.0f), {-0.39f + 0.26f * static_cast<float>(i), s.hoodY + 0.1f,
                                                             -s.length * 0.5f + 0.24f}) *
                            glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(1, 0, 0)));
            b.cylinder({0.0f, -0.03f, 0.0f}, 0.1f, 0.1f, 0.04f, 10);
            b.popTransform();
        }
    }
}

// Car `index` in three parts: 0 paint, 1 glass and trim, 2 lights.
void buildCar(int index, MeshBuilder& b, const Shape& s) {
    // The two beginPart calls fix the part numbers that materials are matched to, so new geometry
    // belongs in the group whose material should draw it. Another beginPart would renumber the
    // parts after it.
    addPaintedBody(index, b, s);
    addPaintedExtras(index, b, s);
    b.beginPart();
    addGlassAndBumpers(index, b, s);
    addTrimExtras(index, b, s);
    b.beginPart();
    addLightsOf(index, b, s);
}

}  // namespace

// Clamps without logging, unlike carModel. The pointer refers to a string literal and stays valid
// for the whole run.
const char* carModelName(int index) { return kShapes[std::clamp(index, 0, kCarModelCount - 1)].name; }

namespace {
// Wheel sizes and places from the shape table; the body box comes from the built mesh.
CarDimensions wheelDimensions(const Shape& s) {
    // Leaves bodySize, bodyCenter and groundClearance at their defaults; carModel overwrites them
    // once the mesh exists.
    CarDimensions d;
    d.wheelRadius = s.wheelR;
    d.wheelWidth = s.wheelW;
    d.wheelBase = s.wheelBase;
    d.trackWidth = s.track;
    const float x = s.track * 0.5f, zf = -s.wheelBase * 0.5f, zr = s.wheelBase * 0.5f;
    // The centers sit one wheel radius up, so the tyres touch y = 0. The order is front-left,
    // front-right, rear-left, rear-right, with the front at negative z.
    d.wheelPositions = {glm::vec3(-x, s.wheelR, zf), glm::vec3(x, s.wheelR, zf), glm::vec3(-x, s.wheelR, zr),
                        glm::vec3(x, s.wheelR, zr)};
    return d;
}
}  // namespace

// Builds the body and the tyre just to measure them, so callers that ask often should keep the
// result.
CarDimensions carDimensions(int index) { return carModel(index).dimensions; }

// Each call builds new meshes; nothing is cached here, so cars of the same model share geometry
// when the caller reuses the result.
CarModel carModel(int index) {
    index = clampIndex(index, kCarModelCount, "car model");
    const Shape& s = kShapes[index];
    CarModel m;
    m.index = index;
    m.name = s.name;
    m.dimensions = wheelDimensions(s);

    MeshBuilder b;
    // Liveries are laid along the car: one texture width spans its length.
    b.setUvScale(glm::vec2(1.0f / s.length, 1.0f / s.length), glm::vec2(0.5f, 0.0f));
    buildCar(index, b, s);
    m.body = b.build(std::string("car/") + s.name);
    // Measured from the mesh, so the box includes what sticks out: with its mirrors the hatchback
    // is 1.98 m wide, not 1.72. Adding trim can therefore change the sizes that physics uses.
    const Bounds bounds = m.body->bounds();
    m.dimensions.bodySize = bounds.size();
    m.dimensions.bodyCenter = bounds.center();
    m.dimensions.groundClearance = bounds.min.y;

    // The tyre: a thick ring, so that the rim shows inside it.
    MeshBuilder t;
    // The hole's radius. The 0.66 must equal the factor in rimModel, or the rim would leave a gap
    // or cut into the tyre.
    const float r = s.wheelR, w = s.wheelW, inner = s.wheelR * 0.66f;
    const int seg = 18;
    t.setColor(rgb(30, 30, 33));
    // Each of the 18 steps adds a 20 degree slice made of tread, two shoulders, two sidewalls and
    // the inner band. The last slice ends at a full turn and meets the first.
    for (int i = 0; i < seg; ++i) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(i) / seg;
        const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / seg;
        // Unit directions from the axle to the slice's two edges; multiplied by a radius they give
        // points on the ring. Their sum points through the middle of the slice and tells
        // quadFacing which side is outward.
        const glm::vec3 d0(0.0f, std::cos(a0), std::sin(a0)), d1(0.0f, std::cos(a1), std::sin(a1));
        const glm::vec3 hx(w * 0.5f, 0.0f, 0.0f);
        // Tread with rounded shoulders: the outer band is narrower than the sidewall.
        const glm::vec3 sx(w * 0.5f - 0.03f, 0.0f, 0.0f);
        t.setColor(rgb(30, 30, 33));
        t.quadFacing(d0 * r - sx, d1 * r - sx, d1 * r + sx, d0 * r + sx, d0 + d1);
        t.setColor(rgb(40, 40, 44));
        t.quadFacing(d0 * r + sx, d1 * r + sx, d1 * (r - 0.03f) + hx, d0 * (r - 0.03f) + hx, d0 + d1 + glm::vec3(1, 0, 0));
        t.quadFacing(d0 * r - sx, d1 * r - sx, d1 * (r - 0.03f) - hx, d0 * (r - 0.03f) - hx, d0 + d1 - glm::vec3(1, 0, 0));
        t.setColor(rgb(46, 46, 50));
        t.quadFacing(d0 * (r - 0.03f) + hx, d1 * (r - 0.03f) + hx, d1 * inner + hx, d0 * inner + hx, glm::vec3(1, 0, 0));
        t.quadFacing(d0 * (r - 0.03f) - hx, d1 * (r - 0.03f) - hx, d1 * inner - hx, d0 * inner - hx, glm::vec3(-1, 0, 0));
        t.setColor(rgb(22, 22, 24));
        // Faces the axle, hence the negated direction: this band is seen from inside the hole.
        t.quadFacing(d0 * inner - hx, d1 * inner - hx, d1 * inner + hx, d0 * inner + hx, -(d0 + d1));
    }
    m.tyre = t.build(std::string("tyre/") + s.name);
    return m;
}

const char* rimStyleName(int style) {
    static const char* kNames[kRimStyleCount] = {"five spokes", "multi-spoke", "disc", "mesh", "split five", "deep dish", "turbine"};
    return kNames[std::clamp(style, 0, kRimStyleCount - 1)];
}

// Sizes under 5 cm are raised to 5 cm, so zero or negative input cannot turn the rim inside out
// through its radius. Each style places its pieces relative to face and rr, which lets one recipe
// fit differing tyres.
std::shared_ptr<Mesh> rimModel(int style, float tyreRadius, float tyreWidth) {
    style = clampIndex(style, kRimStyleCount, "rim style");
    const float rr = std::max(0.05f, tyreRadius) * 0.66f;  // fills the tyre's inner ring
    const float w = std::max(0.05f, tyreWidth);
    // For a 0.24 m tyre the face is at 0.08 and the sidewall at 0.12. A hub cap reaches at most 3
    // cm past the face, so it stays 1 cm inside.
    const float face = w * 0.5f - 0.04f;  // outer face, inside the sidewall with the hub cap
    MeshBuilder b;
    const glm::vec4 bright(1.0f), shade(0.72f, 0.72f, 0.74f, 1.0f), deep(0.34f, 0.34f, 0.36f, 1.0f);

    // Barrel: the inner drum seen through the spokes; it ends behind them (deep dishes sit far in).
    const float barrelStart = -w * 0.45f;
    // With w = 0.24 the deep dish has its spokes around x = -0.004, so its drum ends at -0.034;
    // for the other styles it ends at 0.03. A longer drum would hide the spokes.
    const float barrelEnd = style == 5 ? face - w * 0.35f - 0.03f : face - 0.05f;
    b.setColor(deep);
    b.cylinderX({(barrelStart + barrelEnd) * 0.5f, 0.0f, 0.0f}, rr * 0.98f, barrelEnd - barrelStart, 16);
    // Lip ring at the face.
    b.setColor(bright);
    // The turn about Z points the ring's axis along the axle. thickness just pulls the ring inward
    // by half its value, while depth is handed to the torus as its own size.
    auto lip = [&](float x, float thickness, float depth) {
        b.pushTransform(glm::translate(glm::mat4(1.0f), {x, 0.0f, 0.0f}) *
                        glm::rotate(glm::mat4(1.0f), -glm::half_pi<float>(), glm::vec3(0, 0, 1)));
        b.torus({0.0f, 0.0f, 0.0f}, rr - thickness * 0.5f, depth, 20, 4);
        b.popTransform();
    };
    // Read the transforms from last to first: twist the box about its long axis, move it out to
    // the middle of from..to, then swing it around the axle. The box takes the current color, so
    // set that before calling.
    auto spoke = [&](float angle, float x, float from, float to, float thick, float width, float twist = 0.0f) {
        b.pushTransform(glm::rotate(glm::mat4(1.0f), angle, glm::vec3(1, 0, 0)) *
                        glm::translate(glm::mat4(1.0f), {x, (from + to) * 0.5f, 0.0f}) *
                        glm::rotate(glm::mat4(1.0f), twist, glm::vec3(0, 1, 0)));
        b.box({0.0f, 0.0f, 0.0f}, {thick, to - from, width});
        b.popTransform();
    };
    // A shaded base with a smaller bright cap 2 cm further out. It leaves bright as the current
    // color, which matters to anything added after it.
    auto hub = [&](float x, float radius) {
        b.setColor(shade);
        b.cylinderX({x - 0.015f, 0.0f, 0.0f}, radius, 0.05f, 10);
        b.setColor(bright);
        b.cylinderX({x + 0.015f, 0.0f, 0.0f}, radius * 0.45f, 0.03f, 8);
    };
    const float tau = glm::two_pi<float>();
    switch (style) {
        case 0:  // five broad spokes
            lip(face - 0.01f, 0.05f, 0.02f);
            b.setColor(bright);
            for (int i = 0; i < 5; ++i) spoke(tau * i / 5.0f, face - 0.02f, rr * 0.2f, rr * 0.95f, 0.035f, rr * 0.3f);
            hub(face - 0.01f, rr * 0.3f);
            break;
        case 1:  // ten thin spokes
            lip(face - 0.01f, 0.04f, 0.015f);
            b.setColor(bright);
            for (int i = 0; i < 10; ++i) spoke(tau * i / 10.0f, face - 0.02f, rr * 0.18f, rr * 0.96f, 0.025f, rr * 0.1f);
            hub(face - 0.01f, rr * 0.24f);
            break;
        case 2:  // solid disc with a ring of vents
            b.setColor(bright);
            b.cylinderX({face - 0.02f, 0.0f, 0.0f}, rr * 0.96f, 0.03f, 20);
            b.setColor(deep);
            for (int i = 0; i < 8; ++i) {
                const float a = tau * i / 8.0f;
                // The vents are thin dark plates and not holes: they rise 11 mm above the disc's
                // face and reach 1 mm into it.
                b.box({face - 0.0f, std::cos(a) * rr * 0.62f, std::sin(a) * rr * 0.62f}, {0.012f, rr * 0.16f, rr * 0.16f});
            }
            hub(face, rr * 0.28f);
            break;
        case 3:  // mesh: two crossing sets of thin spokes
            lip(face - 0.01f, 0.04f, 0.018f);
            b.setColor(bright);
            for (int i = 0; i < 12; ++i) {
                spoke(tau * i / 12.0f, face - 0.02f, rr * 0.2f, rr * 0.96f, 0.02f, rr * 0.07f, 0.0f);
                // An extra 15 degrees, half of the 30 between spokes, puts the second, deeper set
                // midway between the first. spoke pushes its own transform on top of this one.
                b.pushTransform(glm::rotate(glm::mat4(1.0f), tau / 24.0f, glm::vec3(1, 0, 0)));
                spoke(tau * i / 12.0f, face - 0.035f, rr * 0.45f, rr * 0.96f, 0.02f, rr * 0.07f, 0.0f);
                b.popTransform();
            }
            b.setColor(shade);
            b.pushTransform(glm::translate(glm::mat4(1.0f), {face - 0.03f, 0.0f, 0.0f}) *
                            glm::rotate(glm::mat4(1.0f), -glm::half_pi<float>(), glm::vec3(0, 0, 1)));
            b.torus({0.0f, 0.0f, 0.0f}, rr * 0.5f, 0.012f, 16, 4);
            b.popTransform();
            hub(face - 0.01f, rr * 0.26f);
            break;
        case 4:  // five split (V) spokes
            lip(face - 0.01f, 0.05f, 0.02f);
            b.setColor(bright);
            for (int i = 0; i < 5; ++i) {
                const float a = tau * i / 5.0f;
                // Each pair sits 0.12 rad (about 7 degrees) either side of its center line, and
                // the five center lines are 72 degrees apart.
                spoke(a - 0.12f, face - 0.02f, rr * 0.25f, rr * 0.95f, 0.03f, rr * 0.11f);
                spoke(a + 0.12f, face - 0.02f, rr * 0.25f, rr * 0.95f, 0.03f, rr * 0.11f);
            }
            hub(face - 0.01f, rr * 0.3f);
            break;
        case 5:  // deep dish: a wide polished lip, spokes set far in
            b.setColor(bright);
            b.pushTransform(glm::translate(glm::mat4(1.0f), {face - 0.01f, 0.0f, 0.0f}) *
                            glm::rotate(glm::mat4(1.0f), -glm::half_pi<float>(), glm::vec3(0, 0, 1)));
            b.torus({0.0f, 0.0f, 0.0f}, rr * 0.86f, rr * 0.12f, 20, 5);
            b.popTransform();
            b.setColor(shade);
            // The spokes end at 0.8 of the radius, under the wide lip, which covers 0.74 to 0.98.
            for (int i = 0; i < 6; ++i) spoke(tau * i / 6.0f, face - w * 0.35f, rr * 0.2f, rr * 0.8f, 0.03f, rr * 0.16f);
            hub(face - w * 0.33f, rr * 0.28f);
            break;
        case 6:  // turbine: twisted blades around a big cap
            lip(face - 0.01f, 0.04f, 0.018f);
            b.setColor(bright);
            // The 0.7 rad twist, about 40 degrees, turns each box about its own length so that it
            // reads as a blade.
            for (int i = 0; i < 12; ++i) spoke(tau * i / 12.0f, face - 0.025f, rr * 0.3f, rr * 0.95f, 0.02f, rr * 0.22f, 0.7f);
            b.setColor(shade);
            b.cylinderX({face - 0.01f, 0.0f, 0.0f}, rr * 0.36f, 0.04f, 12);
            b.setColor(bright);
            b.cylinderX({face + 0.015f, 0.0f, 0.0f}, rr * 0.2f, 0.03f, 10);
            break;
        default: break;
    }
    return b.build(std::string("rim/") + rimStyleName(style));
}

// Makes new materials on each call, so repainting one car's set leaves the others alone. Cars
// meant to change color together have to share one result.
CarMaterials makeCarMaterials(const glm::vec4& paint, const glm::vec4& rimColor) {
    CarMaterials m;
    m.body = std::make_shared<Material>(glm::vec4(0.05f, 0.05f, 0.06f, 1.0f), "car body");
    m.body->setColor("_EmissionColor", paint);
    m.body->gloss = 0.75f;
    // White leaves the vertex colors of the glass and trim as they were built.
    m.trim = std::make_shared<Material>(glm::vec4(1.0f), "car trim");
    m.trim->gloss = 0.45f;
    m.lights = std::make_shared<Material>(glm::vec4(1.0f), "car lights");
    m.lights->setColor("_EmissionColor", glm::vec4(0.55f, 0.55f, 0.55f, 1.0f));
    m.tyre = std::make_shared<Material>(glm::vec4(1.0f), "tyre");
    m.rim = std::make_shared<Material>(rimColor, "rim");
    m.rim->gloss = 0.6f;
    return m;
}

// One color per row of kShapes, in the same order. Bad indices are clamped without a log entry.
glm::vec4 defaultCarPaint(int index) {
    static const glm::vec4 kPaints[kCarModelCount] = {
        rgb(255, 5, 0),   rgb(2, 65, 101),  rgb(3, 75, 0),    rgb(12, 12, 14),  rgb(255, 44, 0),
        rgb(0, 13, 255),  rgb(225, 225, 218), rgb(255, 196, 0), rgb(120, 200, 20), rgb(30, 150, 165),
    };
    return kPaints[std::clamp(index, 0, kCarModelCount - 1)];
}

}  // namespace game

/*
 * Checks how a rect's size, pivot and its object's transform combine into world corners, and how
 * hit testing follows from them. Each test places objects in a World scene, then compares corners
 * or probes points on both sides of an edge. No frame is run, so the geometry has to be right as
 * soon as the scene is loaded.
 */
#include "UiTestSupport.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

using engine::Object;
using engine::RectTransform;
using engine::Scene;
using uitest::World;

namespace {

// Compares each axis within a tolerance, for results that pass through a rotation or a division
// and may miss the exact float.
void expectNear(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace

TEST(UiRectTransform, CornersFollowPivotAndSizeInBottomLeftTopLeftTopRightBottomRightOrder) {
    World w;
    w.load([](Scene& s) {
        Object& o = s.createObject("r");
        o.transform().setLocalPosition({100.0f, 50.0f, 7.0f});  // z: depth only
        o.add<RectTransform>(glm::vec2(40.0f, 20.0f), glm::vec2(0.0f, 0.0f));
    });
    // Pivot (0, 0) puts the object's position at the bottom-left corner, so the rect spans x 100
    // to 140 and y 50 to 70; the z of 7 shows up nowhere.
    const auto c = w.at("r").get<RectTransform>()->worldCorners();
    EXPECT_EQ(c[0], glm::vec2(100, 50));
    EXPECT_EQ(c[1], glm::vec2(100, 70));
    EXPECT_EQ(c[2], glm::vec2(140, 70));
    EXPECT_EQ(c[3], glm::vec2(140, 50));
}

TEST(UiRectTransform, ScaleGrowsTheRectAroundThePivot) {
    // A layout button: 240 px square, pivot in the middle, scale 0.4166667 → 100 px.
    World w;
    w.load([](Scene& s) {
        Object& o = s.createObject("b");
        o.transform().setLocalPosition({200.0f, 100.0f, 0.0f});
        o.transform().setLocalScale({0.5f, 0.25f, 0.4166667f});
        o.add<RectTransform>(glm::vec2(240.0f, 240.0f));
        Object& p = s.createObject("p");
        p.transform().setLocalPosition({0.0f, 0.0f, 0.0f});
        p.transform().setLocalScale({2.0f, 2.0f, 1.0f});
        // Pivot at the top-right corner, under a parent scaled by 2: scale 2 × 0.5 = 1 in x.
        Object& c = s.createObject("c", &p);
        c.transform().setLocalPosition({50.0f, 40.0f, 0.0f});  // world (100, 80)
        c.transform().setLocalScale({0.5f, 1.0f, 1.0f});
        c.add<RectTransform>(glm::vec2(30.0f, 10.0f), glm::vec2(1.0f, 1.0f));
    });
    auto* b = w.at("b").get<RectTransform>();
    // Each axis takes its own scale: 240 × 0.5 = 120 wide and 240 × 0.25 = 60 high. Around the
    // middle (200, 100) that gives x 140 to 260 and y 70 to 130.
    const auto bc = b->worldCorners();
    EXPECT_EQ(bc[0], glm::vec2(140, 70));
    EXPECT_EQ(bc[1], glm::vec2(140, 130));
    EXPECT_EQ(bc[2], glm::vec2(260, 130));
    EXPECT_EQ(bc[3], glm::vec2(260, 70));
    EXPECT_EQ(b->scaledSize(), glm::vec2(120, 60));
    EXPECT_EQ(b->center(), glm::vec2(200, 100));

    // The y scale is 2 × 1 = 2, so the rect is 30 × 20. With the pivot at the top right it reaches
    // left and down from (100, 80), to (70, 60).
    const auto cc = w.at("p/c").get<RectTransform>()->worldCorners();
    EXPECT_EQ(cc[0], glm::vec2(70, 60));
    EXPECT_EQ(cc[1], glm::vec2(70, 80));
    EXPECT_EQ(cc[2], glm::vec2(100, 80));
    EXPECT_EQ(cc[3], glm::vec2(100, 60));
}

TEST(UiRectTransform, RotationTurnsTheCornersAndTheHitArea) {
    World w;
    w.load([](Scene& s) {
        Object& o = s.createObject("wheel");
        o.transform().setLocalPosition({100.0f, 100.0f, 0.0f});
        o.transform().setEulerAngles({0.0f, 0.0f, 90.0f});  // a quarter turn anticlockwise
        o.add<RectTransform>(glm::vec2(40.0f, 10.0f));
    });
    auto* r = w.at("wheel").get<RectTransform>();
    const auto c = r->worldCorners();
    expectNear(c[0], {105, 80});  // bottom-left (-20,-5) turned to (5,-20)
    expectNear(c[2], {95, 120});
    // The offset (0, 18) turns back to (18, 0) in the rect's own axes, inside its half size of 20
    // × 5; the next point turns back to (0, -18), beyond the half height.
    EXPECT_TRUE(r->contains({100, 118}));   // along the turned long side
    EXPECT_FALSE(r->contains({118, 100}));  // where the unturned rect would have been
}

TEST(UiRectTransform, ContainsIncludesTheEdgesAndIgnoresDepth) {
    World w;
    w.load([](Scene& s) {
        Object& o = s.createObject("r");
        o.transform().setLocalPosition({10.0f, 10.0f, -500.0f});
        o.add<RectTransform>(glm::vec2(20.0f, 20.0f), glm::vec2(0.0f, 0.0f));
        Object& flat = s.createObject("flat");
        // A zero y scale leaves no height to divide by when a point is mapped into the rect, so
        // even the point at its center must count as a miss.
        flat.transform().setLocalScale({1.0f, 0.0f, 1.0f});
        flat.add<RectTransform>(glm::vec2(20.0f, 20.0f));
    });
    auto* r = w.at("r").get<RectTransform>();
    EXPECT_TRUE(r->contains({10, 10}));
    EXPECT_TRUE(r->contains({30, 30}));
    EXPECT_TRUE(r->contains({20, 20}));
    EXPECT_FALSE(r->contains({9.9f, 20}));
    EXPECT_FALSE(r->contains({20, 30.1f}));
    // Measured from the bottom-left corner as a share of the size: (15 - 10) / 20 = 0.25 and (25 -
    // 10) / 20 = 0.75.
    expectNear(r->normalizedPoint({15, 25}), {0.25f, 0.75f});
    EXPECT_FALSE(w.at("flat").get<RectTransform>()->contains({0, 0}));  // zero area
}

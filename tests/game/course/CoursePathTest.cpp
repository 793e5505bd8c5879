/*
 * Builds small courses in code and checks the centre line, frames and clashes that the road
 * geometry gives for them. The helpers turn a few numbers into piece descriptions, courseOf()
 * wraps those in a course, and a CoursePath built from it is then read through its samples, its
 * spans or at(). Expected values come from plain geometry: heading 0 runs along -Z, heading 90
 * along +X, and the road starts 40 m up. The tests share no state, since each builds its own path.
 */
#include "game/course/CoursePath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game {
namespace {

// Takes the pieces by value so that it can fill in widths without touching the caller's list. A
// width of zero counts as unset and becomes the 12 m road width; a width that a test sets itself
// is kept.
CourseDesc courseOf(std::vector<PieceDesc> pieces, float heading = 0.0f) {
    CourseDesc c;
    c.origin = {0.0f, 40.0f, 0.0f};
    c.originHeading = heading;
    c.roadWidth = 12.0f;
    for (auto& p : pieces) {
        if (p.width == 0.0f) {
            p.width = c.roadWidth;
        }
    }
    c.pieces = std::move(pieces);
    return c;
}

// A rise or an end pitch makes the piece a Ramp, so straight(60, 8) climbs 8 m while straight(60)
// stays a plain Straight. A negative rise also gives a Ramp, one that descends.
PieceDesc straight(float length, float rise = 0.0f, float pitch = 0.0f) {
    PieceDesc p;
    p.type = rise != 0.0f || pitch != 0.0f ? PieceType::Ramp : PieceType::Straight;
    p.length = length;
    p.rise = rise;
    p.pitch = pitch;
    return p;
}

// The turn is in signed degrees, negative to the right. The length has to agree with turn and
// radius, so it is worked out as the arc: curve(-90, 50) is 50 * 90 * pi / 180, about 78.54 m.
PieceDesc curve(float turn, float radius, float bank = 0.0f) {
    PieceDesc p;
    p.type = PieceType::Curve;
    p.turn = turn;
    p.radius = radius;
    p.length = radius * std::abs(turn) * 3.14159265f / 180.0f;
    p.bank = bank;
    p.transition = 10.0f;
    return p;
}

void expectNear(const glm::vec3& a, const glm::vec3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(CoursePath, PiecesEndWhereTheirGeometrySays) {
    struct Case {
        const char* what;
        std::vector<PieceDesc> pieces;
        float heading;
        glm::vec3 end;
        float endHeading;
    };
    // Turn and heading have opposite signs: a turn of -90 ends at heading +90. A quarter turn of
    // radius 50 ends 50 m ahead and 50 m to the side; after a 20 m straight, one of radius 30 ends
    // at z = -20 - 30 = -50 and x = 30.
    const Case cases[] = {
        {"straight north runs along -Z", {straight(100)}, 0.0f, {0, 40, -100}, 0.0f},
        {"straight east runs along +X", {straight(100)}, 90.0f, {100, 40, 0}, 90.0f},
        {"right quarter turn", {curve(-90, 50)}, 0.0f, {50, 40, -50}, 90.0f},
        {"left quarter turn", {curve(90, 50)}, 0.0f, {-50, 40, -50}, -90.0f},
        {"straight then right turn", {straight(20), curve(-90, 30)}, 0.0f, {30, 40, -50}, 90.0f},
        {"half turn comes back beside the start", {curve(-180, 40)}, 0.0f, {80, 40, 0}, 180.0f},
        {"ramp climbs by its rise", {straight(60, 8)}, 0.0f, {0, 48, -60}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CoursePath path(courseOf(c.pieces, c.heading));
        const CenterSample& end = path.samples().back();
        expectNear(end.position, c.end, 0.01f);
        EXPECT_NEAR(end.heading, c.endHeading, 0.01f);
        EXPECT_NEAR(end.distance, path.length(), 1e-4f);
    }
}

TEST(CoursePath, FramesFollowTheRoadAndStayOrthonormal) {
    const CoursePath path(courseOf({straight(30), curve(-90, 40, 10), straight(40, 6, 12)}));
    for (const CenterSample& s : path.samples()) {
        EXPECT_NEAR(glm::length(s.forward), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(s.forward, s.right), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(s.forward, s.up), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(glm::cross(s.right, s.up), -s.forward), 1.0f, 1e-4f) << "right-handed, -Z forward";
        // The rotation maps the object's axes onto the frame (what item objects rely on).
        expectNear(s.rotation() * glm::vec3(0, 0, -1), s.forward, 1e-4f);
    }
    // Consecutive samples are close and the forward vector points at the next sample.
    const auto& s = path.samples();
    for (std::size_t i = 1; i < s.size(); ++i) {
        const glm::vec3 step = s[i].position - s[i - 1].position;
        // The bound on the spacing keeps the direction check meaningful, because a long chord
        // across a curve would stray from the tangent. Two samples at one position fail as well:
        // normalizing a zero step gives NaN, which is not greater than 0.99.
        ASSERT_LE(glm::length(step), 1.05f);
        EXPECT_GT(glm::dot(glm::normalize(step), s[i].forward), 0.99f) << "at " << s[i].distance;
    }
}

TEST(CoursePath, GradeIsContinuousAcrossJointsAndAKickerEndsPitched) {
    const CoursePath path(courseOf({straight(40), straight(30, 3, 14), straight(40, -3)}));
    const auto& spans = path.spans();
    ASSERT_EQ(spans.size(), 3u);
    const CenterSample lip = path.at(spans[1].end);
    EXPECT_NEAR(lip.pitch, 14.0f, 0.05f);
    EXPECT_NEAR(lip.position.y, 43.0f, 0.01f);
    // Just either side of each joint the grade barely changes: no kink for a car to trip on.
    for (const PieceSpan& span : spans) {
        // The probes sit half a metre either side of the joint. For the last span the second one
        // lies beyond the end of the road, and at() must still give a matching grade there.
        const float before = path.at(span.end - 0.5f).pitch;
        const float after = path.at(span.end + 0.5f).pitch;
        EXPECT_NEAR(before, after, 1.0f) << "joint at " << span.end;
    }
    // A piece that does not climb keeps the road level.
    EXPECT_NEAR(path.at(20.0f).pitch, 0.0f, 1e-4f);
    EXPECT_NEAR(path.samples().back().pitch, 0.0f, 1e-3f);
}

TEST(CoursePath, BankLowersTheRightEdgeAndBlendsInOverItsTransition) {
    // The piece records the sign the loader made: + lowers the right edge.
    const CoursePath path(courseOf({straight(30), curve(-90, 60, 12), straight(60)}));
    const PieceSpan turn = path.spans()[1];
    EXPECT_NEAR(path.at(turn.start).bank, 0.0f, 1e-3f) << "starts from the previous piece's bank";
    // The middle of the curve is well clear of the 10 m transition, so the full 12 degrees apply
    // there. The right vector then dips by sin(12°), about 0.21, which passes the -0.15 bound.
    // Curvature carries the sign of the turn.
    const CenterSample mid = path.at(0.5f * (turn.start + turn.end));
    EXPECT_NEAR(mid.bank, 12.0f, 1e-3f);
    EXPECT_LT(mid.right.y, -0.15f) << "right edge down in a right turn";
    EXPECT_NEAR(path.at(turn.end + 10.0f).bank, 0.0f, 1e-3f) << "the straight levels out over its transition";
    EXPECT_NEAR(mid.curvature, -1.0f / 60.0f, 1e-5f);
}

TEST(CoursePath, NearestDistanceFindsThePointAndPrefersTheHintedStretch) {
    const CoursePath path(courseOf({straight(50), curve(-90, 40), straight(80)}));
    // The distances fall on the first straight, just before its joint at 50 m, inside the curve
    // and on the last straight. The hint is 10 m short of the answer, so for 5 m it is negative
    // and lies before the start of the road.
    for (float d : {5.0f, 49.0f, 70.0f, 150.0f}) {
        const CenterSample s = path.at(d);
        EXPECT_NEAR(path.nearestDistance(s.pointAt(3.0f, 1.0f)), d, 0.3f) << d;
        EXPECT_NEAR(path.nearestDistance(s.pointAt(-2.0f, 0.5f), d - 10.0f), d, 0.3f) << d;
    }
}

TEST(CoursePath, PlacementsGoAlongTheRoadOrToAbsolutePositions) {
    const CoursePath path(courseOf({straight(100)}, 90.0f));
    Placement along;
    along.at = 30.0f;
    along.offset = 2.0f;
    along.height = 1.0f;
    // The road runs along +X, so its right side is +Z: 30 m along, 2 m right and 1 m above the 40
    // m road gives (30, 41, 2).
    expectNear(path.placePosition(along), {30.0f, 41.0f, 2.0f}, 1e-3f);
    expectNear(path.placeRotation(along) * glm::vec3(0, 0, -1), {1, 0, 0}, 1e-4f);

    Placement absolute;
    absolute.absolute = true;
    absolute.position = {5, 6, 7};
    absolute.heading = 180.0f;
    expectNear(path.placePosition(absolute), {5, 6, 7}, 1e-5f);
    expectNear(path.placeRotation(absolute) * glm::vec3(0, 0, -1), {0, 0, 1}, 1e-4f);
}

TEST(CoursePath, ClashesAreFoundWhereTheRoadComesBackOnItself) {
    // A full circle closes on its own start; climbing 12 m over it clears the crossing.
    const auto flat = findClashes(CoursePath(courseOf({straight(20), curve(-360, 40), straight(40)})));
    ASSERT_FALSE(flat.empty());
    EXPECT_EQ(flat.front().pieceA, 0);

    // The rise is set after curve() has returned, so the piece stays a Curve that climbs instead
    // of becoming a Ramp.
    PieceDesc spiral = curve(-360, 40);
    spiral.rise = 12.0f;
    EXPECT_TRUE(findClashes(CoursePath(courseOf({straight(20), spiral, straight(40)}))).empty());
    // A half turn of radius 40 brings the road back parallel to itself 80 m away, far more than
    // its 12 m width, so running alongside is no clash.
    EXPECT_TRUE(findClashes(CoursePath(courseOf({straight(20), curve(-180, 40), straight(40)}))).empty());
}

}  // namespace
}  // namespace game

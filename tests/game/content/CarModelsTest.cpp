#include "engine/render/MeshChecks.h"

#include "engine/core/Log.h"
#include "game/content/CarModels.h"
#include "vehicle/CarSettings.h"

#include <set>

using rendertest::isClosed;
using rendertest::isValidMesh;

TEST(CarModels, EveryCarHasPaintTrimAndLightsAndMatchesItsDimensions) {
    for (int i = 0; i < game::kCarModelCount; ++i) {
        SCOPED_TRACE(game::carModelName(i));
        const game::CarModel car = game::carModel(i);
        ASSERT_TRUE(isValidMesh(*car.body));
        EXPECT_TRUE(isClosed(*car.body));
        ASSERT_TRUE(isValidMesh(*car.tyre));
        EXPECT_TRUE(isClosed(*car.tyre));
        ASSERT_EQ(car.body->parts().size(), 3u);
        for (const auto& part : car.body->parts()) {
            EXPECT_GT(part.indexCount, 0u);
        }
        const game::CarDimensions& d = car.dimensions;
        // Wheels stand on the ground, left of right, front ahead of rear (-Z forward).
        for (const glm::vec3& w : d.wheelPositions) {
            EXPECT_FLOAT_EQ(w.y, d.wheelRadius);
        }
        EXPECT_LT(d.wheelPositions[0].x, d.wheelPositions[1].x);
        EXPECT_LT(d.wheelPositions[0].z, d.wheelPositions[2].z);
        EXPECT_NEAR(d.wheelPositions[2].z - d.wheelPositions[0].z, d.wheelBase, 1e-5f);
        EXPECT_NEAR(d.wheelPositions[1].x - d.wheelPositions[0].x, d.trackWidth, 1e-5f);
        // The body box is the drawn body: above the ground, over all four wheels, higher than them.
        const engine::Bounds b = car.body->bounds();
        EXPECT_EQ(d.bodySize, b.size());
        EXPECT_FLOAT_EQ(d.groundClearance, b.min.y);
        EXPECT_GT(d.groundClearance, 0.1f);
        EXPECT_LT(b.min.z, d.wheelPositions[0].z - d.wheelRadius * 0.5f);
        EXPECT_GT(b.max.z, d.wheelPositions[2].z + d.wheelRadius * 0.5f);
        EXPECT_GT(b.max.y, 2.0f * d.wheelRadius + 0.3f);
        EXPECT_LT(b.size().x, d.trackWidth + d.wheelWidth + 0.4f);
        EXPECT_EQ(game::carDimensions(i).bodyCenter, d.bodyCenter);
        // Tyres reach the ground and no further.
        EXPECT_NEAR(car.tyre->bounds().max.y, d.wheelRadius, 1e-3f);
        EXPECT_NEAR(car.tyre->bounds().size().x, d.wheelWidth, 1e-3f);
    }
}

// The tuning in data/cars.json names each model and puts the physics wheels where the model
// draws them; the chassis box is the body's without mirrors and bumpers.
TEST(CarModels, MatchTheTuningInCarsJson) {
    const auto all = vehicle::loadCarSettings(SKYRAMP_TEST_DIR "/../data/cars.json");
    ASSERT_EQ(all.size(), static_cast<std::size_t>(game::kCarModelCount));
    for (const vehicle::CarSettings& c : all) {
        EXPECT_STREQ(game::carModelName(c.model), c.name.c_str());
        const game::CarDimensions d = game::carDimensions(c.model);
        EXPECT_NEAR(c.wheelBase, d.wheelBase, 0.01f) << c.name;
        EXPECT_NEAR(c.trackWidth, d.trackWidth, 0.01f) << c.name;
        EXPECT_NEAR(c.wheelRadius, d.wheelRadius, 0.01f) << c.name;
        EXPECT_NEAR(c.bodySize.z, d.bodySize.z, 0.3f) << c.name;
        EXPECT_LE(c.bodySize.x, d.bodySize.x) << c.name;
    }
}

TEST(CarModels, TheTenSilhouettesAreDistinct) {
    // Two cars count as the same shape when their outlines agree within 10 cm in every
    // direction and their meshes have the same size.
    std::set<std::tuple<long, long, long, std::size_t>> seen;
    std::set<std::string> names;
    for (int i = 0; i < game::kCarModelCount; ++i) {
        const game::CarModel car = game::carModel(i);
        const glm::vec3 s = car.body->bounds().size();
        EXPECT_TRUE(seen.insert({std::lround(s.x * 10), std::lround(s.y * 10), std::lround(s.z * 10), car.body->vertices().size()}).second)
            << car.name;
        EXPECT_TRUE(names.insert(car.name).second);
    }
    // A van stands taller than a supercar, a pickup runs longer than a hatchback.
    EXPECT_GT(game::carModel(9).body->bounds().size().y, game::carModel(5).body->bounds().size().y + 0.6f);
    EXPECT_GT(game::carModel(2).body->bounds().size().z, game::carModel(0).body->bounds().size().z + 1.0f);
}

TEST(CarModels, SevenDistinctRimStylesFitInsideTheTyre) {
    // Styles differ in shape, not only in color: no two share their set of corners.
    std::set<std::set<std::tuple<long, long, long>>> shapes;
    const float radius = 0.34f, width = 0.24f;
    for (int s = 0; s < game::kRimStyleCount; ++s) {
        SCOPED_TRACE(game::rimStyleName(s));
        const auto rim = game::rimModel(s, radius, width);
        ASSERT_TRUE(isValidMesh(*rim));
        EXPECT_TRUE(isClosed(*rim));
        std::set<std::tuple<long, long, long>> corners;
        for (const auto& v : rim->vertices()) {
            corners.insert({std::lround(v.position.x * 1e3f), std::lround(v.position.y * 1e3f), std::lround(v.position.z * 1e3f)});
        }
        EXPECT_TRUE(shapes.insert(corners).second);
        const engine::Bounds b = rim->bounds();
        // Inside the tyre's inner ring (0.66 r) and its width, face toward +X.
        EXPECT_LE(std::max(b.max.y, -b.min.y), radius * 0.66f + 0.03f);
        EXPECT_LE(b.max.x, width * 0.5f + 1e-3f);
        EXPECT_GT(b.max.x, 0.0f);
        // At the rim's edge the painted face sits in front of the dark barrel's end, or the barrel
        // would cover the whole face like a blank disc.
        float face = -1.0f, barrel = -1.0f;
        for (const auto& v : rim->vertices()) {
            if (glm::length(glm::vec2(v.position.y, v.position.z)) < radius * 0.66f * 0.9f) {
                continue;
            }
            float& slot = v.color.r > 0.5f ? face : barrel;
            slot = std::max(slot, v.position.x);
        }
        EXPECT_GT(face, barrel + 0.01f);
    }
}

TEST(CarModels, OutOfRangeIndicesAreClampedAndLogged) {
    engine::Log::clear();
    EXPECT_EQ(game::carModel(42).index, game::kCarModelCount - 1);
    EXPECT_EQ(game::carModel(-3).index, 0);
    EXPECT_TRUE(engine::Log::contains("car model 42 does not exist"));
    EXPECT_TRUE(isValidMesh(*game::rimModel(7, 0.3f, 0.2f)));
    EXPECT_TRUE(engine::Log::contains("rim style 7 does not exist"));
}

TEST(CarModels, PaintGoesIntoTheBodyEmission) {
    const game::CarMaterials m = game::makeCarMaterials(glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(m.body->emission(), glm::vec3(1.0f, 0.0f, 0.0f));
    // A near-black base, so the emission is what the player sees as the paint.
    EXPECT_LT(glm::length(glm::vec3(m.body->color())), 0.15f);
    m.body->setColor("_EmissionColor", glm::vec4(5, 77, 77, 0) / 255.0f);
    EXPECT_NEAR(m.body->emission().g, 77.0f / 255.0f, 1e-6f);
    m.rim->setColor(glm::vec4(222, 0, 0, 255) / 255.0f);
    EXPECT_EQ(m.rim->getColor("_Color"), glm::vec4(222, 0, 0, 255) / 255.0f);
}

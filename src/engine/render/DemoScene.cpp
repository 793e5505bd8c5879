/*
 * Builds a fixed showcase scene out of generated meshes: sea, raised road, pick-ups, islands,
 * ship, car, camera and an optional HUD. renderDemoScene calls the builders in turn and returns
 * the car and the camera. Colors mostly sit in the vertices, so one white material serves road and
 * scenery alike. Positions are literal numbers that depend on each other across functions: the
 * car, coins and arch fit the first straight laid by buildCourse. The car must exist before the
 * camera, which is placed from the car's position.
 */
#include "engine/render/DemoScene.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Creates one HUD element under `parent`. `position` is where the pivot sits, in canvas
// coordinates with y up. Nested widgets use the same coordinates, not an offset from their parent.
// Pivot {0, 1} is the top left corner, {0.5, 0.5} the middle.
Object& widget(Scene& scene, Object* parent, const std::string& name, glm::vec2 position, glm::vec2 size, glm::vec2 pivot) {
    Object& o = scene.createObject(name, parent);
    o.transform().setPosition(glm::vec3(position, 0.0f));
    o.add<RectTransform>(size, pivot);
    return o;
}

// The numbers fit a 1280 x 720 canvas with a margin of 24: 1256 = 1280 - 24, 696 = 720 - 24, and
// 640 is the middle. To move a panel here, change its children's numbers too.
void buildHud(Scene& scene) {
    Object& hud = scene.createObject("Canvas");
    const glm::vec4 panel(0.06f, 0.09f, 0.16f, 0.72f);

    Object& level = widget(scene, &hud, "LevelPanel", {24, 696}, {230, 62}, {0, 1});
    level.add<Image>(panel, Image::Shape::RoundedPanel).cornerRadius = 16.0f;
    Object& levelText = widget(scene, &level, "Text", {24 + 115, 696 - 31}, {210, 50}, {0.5f, 0.5f});
    auto& lt = levelText.add<Text>("LEVEL 1", 30.0f);
    lt.bold = true;

    Object& coins = widget(scene, &hud, "CoinPanel", {1256, 696}, {210, 62}, {1, 1});
    coins.add<Image>(panel, Image::Shape::RoundedPanel).cornerRadius = 16.0f;
    Object& coinIcon = widget(scene, &coins, "Icon", {1256 - 170, 696 - 31}, {44, 44}, {0.5f, 0.5f});
    auto& ci = coinIcon.add<Image>(glm::vec4(1.0f, 0.78f, 0.16f, 1.0f));
    ci.texture = "ui/coin";
    // The text box spans x = 1116 to 1236 and the icon 1064 to 1108, which leaves 8 units between
    // them.
    Object& coinText = widget(scene, &coins, "Text", {1256 - 20, 696 - 31}, {120, 50}, {1.0f, 0.5f});
    auto& ct = coinText.add<Text>("12 450", 30.0f);
    ct.bold = true;
    ct.alignment = Text::Alignment::Right;
    ct.color = glm::vec4(1.0f, 0.9f, 0.45f, 1.0f);

    Object& timer = widget(scene, &hud, "Timer", {640, 696}, {180, 70}, {0.5f, 1});
    timer.add<Image>(glm::vec4(0.9f, 0.22f, 0.16f, 0.9f), Image::Shape::RoundedPanel).cornerRadius = 20.0f;
    Object& timerText = widget(scene, &timer, "Text", {640, 696 - 35}, {170, 60}, {0.5f, 0.5f});
    auto& tt = timerText.add<Text>("01:24", 40.0f);
    tt.bold = true;

    Object& nitro = widget(scene, &hud, "Nitro", {24, 40}, {300, 26}, {0, 0});
    nitro.add<Image>(glm::vec4(0.0f, 0.0f, 0.0f, 0.45f), Image::Shape::RoundedPanel).cornerRadius = 13.0f;
    Object& fill = widget(scene, &nitro, "Fill", {24, 40}, {300, 26}, {0, 0});
    auto& fi = fill.add<Image>(glm::vec4(0.2f, 0.75f, 1.0f, 1.0f), Image::Shape::RoundedPanel);
    fi.cornerRadius = 13.0f;
    fi.setFillAmount(0.65f);
    Object& nitroText = widget(scene, &nitro, "Label", {34, 80}, {200, 30}, {0, 0.5f});
    auto& nt = nitroText.add<Text>("NITRO", 22.0f);
    nt.bold = true;
    nt.alignment = Text::Alignment::Left;

    Object& wheel = widget(scene, &hud, "SteeringWheel", {1120, 150}, {210, 210}, {0.5f, 0.5f});
    auto& wi = wheel.add<Image>(glm::vec4(0.95f, 0.95f, 0.98f, 0.8f), Image::Shape::SteeringWheel);
    wi.ringWidth = 26.0f;

    Object& pause = widget(scene, &hud, "Pause", {1256, 600}, {64, 64}, {1, 1});
    pause.add<Image>(glm::vec4(0.06f, 0.09f, 0.16f, 0.72f), Image::Shape::Circle);
    pause.add<Button>();
    Object& pauseIcon = widget(scene, &pause, "Icon", {1256 - 32, 600 - 32}, {30, 30}, {0.5f, 0.5f});
    pauseIcon.add<Image>(glm::vec4(1.0f)).texture = "ui/pause";

    Object& volume = widget(scene, &hud, "Volume", {640, 48}, {280, 40}, {0.5f, 0.5f});
    volume.add<Slider>(0.0f, 1.0f, 0.7f);
}


// A flat sea of `size` m in square cells of two shades, so that the wave has corners to move.
std::shared_ptr<Mesh> seaMesh(float size, int cells) {
    // 3000 m in 60 cells gives a step of 50 m, with corners from -1500 to 1500. `cells` must be
    // above zero, as it divides the size.
    MeshBuilder b;
    const float step = size / static_cast<float>(cells);
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            b.setColor((i + j) % 2 == 0 ? rgb(41, 120, 158) : rgb(46, 128, 163));
            const float x = -size * 0.5f + step * static_cast<float>(i), z = -size * 0.5f + step * static_cast<float>(j);
            b.quadFacing({x, 0, z}, {x + step, 0, z}, {x + step, 0, z + step}, {x, 0, z + step}, {0, 1, 0});
        }
    }
    return b.build("sea");
}

// The course: straights and bends of short stretches, each starting where the last one ends,
// and a kicker at the end. Pick-ups and a checkpoint arch stand on the first straight.
Object& buildCourse(Scene& scene, float deckY, const std::shared_ptr<Material>& vertexColors) {
    // A run of equal stretches. The turn comes after each stretch, positive to the left: 8 times 6
    // degrees turns 48 left, then 10 times -10 leaves the heading 52 right of the start.
    struct Step {
        float length, turnDegrees;
        int count;
    };
    const Step steps[] = {{60.0f, 0.0f, 1}, {10.0f, 6.0f, 8}, {10.0f, -10.0f, 10}, {20.0f, 0.0f, 2}};
    Object& course = scene.createObject("Course");
    glm::vec3 pos(0.0f, deckY, 40.0f);
    glm::quat rot(1.0f, 0.0f, 0.0f, 0.0f);
    int n = 0;
    for (const Step& st : steps) {
        // One mesh serves the whole run. Its heights count from the deck, so a deck at 22 m gives
        // -24 and puts the pillar's foot 2 m below the sea.
        const auto mesh = demoRoadMesh(st.length, 10.0f, -deckY - 2.0f);
        for (int k = 0; k < st.count; ++k) {
            Object& o = scene.createObject("Piece" + std::to_string(n++), &course);
            o.transform().setPosition(pos);
            o.transform().setRotation(rot);
            o.add<MeshRenderer>(mesh, vertexColors);
            // Advance with the old heading, then turn: the next stretch starts at this one's far
            // end. Turning first would shift the joint sideways. The turns are about Y alone, so
            // the deck stays level.
            pos += rot * glm::vec3(0.0f, 0.0f, -st.length);
            rot = rot * glm::angleAxis(glm::radians(st.turnDegrees), glm::vec3(0, 1, 0));
        }
    }
    MeshBuilder kicker;
    kicker.setColor(rgb(214, 44, 40));
    kicker.wedge({0.0f, 0.7f, -5.0f}, {10.0f, 1.4f, 10.0f});
    Object& lip = scene.createObject("Kicker", &course);
    // After the loops pos and rot are the end and heading of the last stretch, so the kicker
    // carries straight on.
    lip.transform().setPosition(pos);
    lip.transform().setRotation(rot);
    lip.add<MeshRenderer>(kicker.build("kicker"), vertexColors);
    return course;
}

void buildPickups(Scene& scene, Object& course, float deckY, const std::shared_ptr<Material>& vertexColors) {
    auto gold = std::make_shared<Material>(glm::vec4(1.0f), "coin");
    gold->gloss = 0.7f;
    gold->setColor("_EmissionColor", glm::vec4(0.25f, 0.16f, 0.0f, 1.0f));
    MeshBuilder coinShape;
    coinShape.setColor(rgb(232, 160, 24));
    coinShape.cylinderX({0.0f, 0.0f, 0.0f}, 0.6f, 0.12f, 14);
    const auto coin = coinShape.build("coin");
    for (int i = 0; i < 5; ++i) {
        Object& c = scene.createObject("Coin", &course);
        c.setTag("coin");
        // Coins at z = 8, 2, -4, -10 and -16, within the first straight, which runs from z = 40 to
        // -20.
        c.transform().setPosition({-2.5f, deckY + 1.1f, 8.0f - 6.0f * static_cast<float>(i)});
        // The coin's axis lies along X. The quarter turn points it down the road, so that the flat
        // side faces the driver, and the extra 0.5 rad shows some of the edge.
        c.transform().setRotation(glm::angleAxis(0.5f + glm::half_pi<float>(), glm::vec3(0, 1, 0)));
        c.add<MeshRenderer>(coin, gold);
    }
    MeshBuilder canShape;
    canShape.setColor(rgb(40, 120, 230));
    canShape.cylinder({0.0f, 0.0f, 0.0f}, 0.32f, 0.32f, 1.2f, 12);
    Object& can = scene.createObject("Nitro", &course);
    can.transform().setPosition({3.0f, deckY, -2.0f});
    can.add<MeshRenderer>(canShape.build("nitro"), vertexColors);

    // A checkpoint arch: two posts and a beam, with a glowing band under the beam.
    MeshBuilder archShape;
    archShape.setColor(rgb(30, 170, 96));
    // The posts' inner sides are at x = -5.5 and 5.5, just outside the barriers of the 10 m road,
    // which end at 5.4. The glowing band is 11 m wide and fills the space between them.
    archShape.box({-5.8f, 2.8f, 0.0f}, {0.6f, 5.6f, 0.6f});
    archShape.box({5.8f, 2.8f, 0.0f}, {0.6f, 5.6f, 0.6f});
    archShape.box({0.0f, 5.6f, 0.0f}, {12.2f, 0.8f, 0.8f});
    // Starts part 1. The material list below follows the order of the parts: vertexColors for part
    // 0, glow for part 1.
    archShape.beginPart();
    archShape.setColor(rgb(240, 240, 236));
    archShape.box({0.0f, 4.9f, 0.0f}, {11.0f, 0.5f, 0.3f});
    auto glow = std::make_shared<Material>(glm::vec4(1.0f), "arch glow");
    glow->setColor("_EmissionColor", glm::vec4(0.6f, 1.0f, 0.75f, 1.0f));
    Object& arch = scene.createObject("Checkpoint", &course);
    arch.transform().setPosition({0.0f, deckY, -12.0f});
    arch.add<MeshRenderer>(archShape.build("checkpoint arch"), std::vector<std::shared_ptr<Material>>{vertexColors, glow});
}

// An island of stacked cones, sand under grass, its top at y = 1.6.
std::shared_ptr<Mesh> islandMesh(float radius) {
    MeshBuilder b;
    b.setColor(rgb(222, 204, 150));
    // The sand ends at y = 0.2, where the grass starts with the same radius, so the slope has no
    // step. The flat top is 0.7 of `radius` wide from its middle; buildScenery keeps its props
    // within 0.49.
    b.cylinder({0.0f, -8.0f, 0.0f}, radius * 1.3f, radius * 1.05f, 8.2f, 16);
    b.setColor(rgb(120, 170, 70));
    b.cylinder({0.0f, 0.2f, 0.0f}, radius * 1.05f, radius * 0.7f, 1.4f, 16);
    return b.build("island");
}

// A tree or a rock standing on y = 0.
std::shared_ptr<Mesh> propMesh(int kind, unsigned seed) {
    MeshBuilder b;
    // Kind 2 is a rock, 0 a round tree, and other values give a pine. The rock's middle is 0.6 up
    // with a radius of 1.2, so its lower part sits in the ground.
    if (kind == 2) {
        b.setColor(rgb(128, 124, 118));
        b.sphere({0.0f, 0.6f, 0.0f}, 1.2f, 1, 0.35f, seed);
        return b.build("rock");
    }
    b.setColor(rgb(110, 76, 50));
    b.cylinder({0.0f, 0.0f, 0.0f}, 0.3f, 0.22f, 2.2f, 6);
    b.setColor(kind == 0 ? rgb(76, 150, 60) : rgb(46, 110, 60));
    if (kind == 0) {
        b.sphere({0.0f, 3.4f, 0.0f}, 1.6f, 1, 0.2f, seed);
    } else {
        b.cylinder({0.0f, 1.6f, 0.0f}, 1.6f, 0.0f, 4.2f, 8);
    }
    return b.build(kind == 0 ? "round tree" : "pine");
}

// A ship of boxes, bow toward -Z, waterline at y = 0.
std::shared_ptr<Mesh> shipMesh(float length) {
    MeshBuilder b;
    b.setColor(rgb(36, 44, 60));
    // The hull spans y = -1.5 to 2.5, the deckhouse stands on it up to 5.1, and the funnel starts
    // there. Widths and lengths of the boxes scale with `length`; heights and the funnel's radii
    // do not.
    b.taperedBox({0.0f, 0.5f, 0.0f}, {length * 0.22f, 4.0f, length}, {0.6f, 1.0f});
    b.setColor(rgb(240, 240, 236));
    b.box({0.0f, 3.8f, length * 0.15f}, {length * 0.16f, 2.6f, length * 0.3f});
    b.setColor(rgb(214, 44, 40));
    b.cylinder({0.0f, 5.1f, length * 0.15f}, 1.2f, 1.0f, 3.0f, 10);
    return b.build("ship");
}

void buildScenery(Scene& scene, const std::shared_ptr<Material>& vertexColors) {
    struct Isle {
        glm::vec2 at;
        float radius;
    };
    const Isle isles[] = {
        {{-70.0f, -40.0f}, 38.0f}, {{90.0f, -120.0f}, 55.0f}, {{-40.0f, -260.0f}, 70.0f}, {{160.0f, 60.0f}, 30.0f}};
    // Turns the ring of props differently on each island and keeps the mesh seeds apart: 10 to 16
    // on the first, 20 to 26 on the second.
    unsigned seed = 1;
    for (const Isle& is : isles) {
        Object& isle = scene.createObject("Island");
        isle.transform().setPosition({is.at.x, 0.0f, is.at.y});
        isle.add<MeshRenderer>(islandMesh(is.radius), vertexColors);
        for (int k = 0; k < 7; ++k) {
            const float a = static_cast<float>(k) * 2.4f + static_cast<float>(seed);
            // Steps through 0.25, 0.33, 0.41 and 0.49 of the radius. On the 38 m island that is
            // 9.5 to 18.6 m, inside its flat top of 26.6 m.
            const float r = is.radius * (0.25f + 0.08f * static_cast<float>(k % 4));
            Object& prop = scene.createObject("Prop", &isle);
            prop.transform().setLocalPosition({std::cos(a) * r, 1.6f, std::sin(a) * r});
            prop.add<MeshRenderer>(propMesh(k % 3, seed * 10 + static_cast<unsigned>(k)), vertexColors);
        }
        ++seed;
    }
    Object& ship = scene.createObject("ship");
    ship.transform().setPosition({-150.0f, 0.0f, -160.0f});
    ship.transform().setRotation(glm::angleAxis(0.9f, glm::vec3(0, 1, 0)));
    ship.add<MeshRenderer>(shipMesh(46.0f), vertexColors);
}

// The demo's own car, in red.
Object* addBlockCar(Scene& scene, const glm::vec3& position, const glm::quat& rotation) {
    auto paint = std::make_shared<Material>(glm::vec4(0.85f, 0.12f, 0.2f, 1.0f), "car paint");
    paint->gloss = 0.6f;
    auto trim = std::make_shared<Material>(glm::vec4(1.0f), "car trim");
    Object& car = scene.createObject("Car");
    car.transform().setPosition(position);
    car.transform().setRotation(rotation);
    // The order matters: paint colors part 0 of demoCarMesh, whose vertices are white, and the
    // white trim lets the vertex colors of part 1 through.
    car.add<MeshRenderer>(demoCarMesh(), std::vector<std::shared_ptr<Material>>{paint, trim});
    return &car;
}

// The camera above and behind the car, looking a little ahead of it.
Object* addChaseCamera(Scene& scene, const Object& car) {
    Object& cam = scene.createObject("Main Camera");
    cam.setTag("MainCamera");
    const glm::vec3 target = car.transform().position() + glm::vec3(0.0f, 0.8f, -1.5f);
    // The offsets follow the world axes, not the car's, which suits a car turned only slightly
    // from -Z. The camera is no child of the car, so it is placed once and does not follow it.
    const glm::vec3 eye = car.transform().position() + glm::vec3(4.2f, 2.6f, 7.0f);
    cam.transform().setPosition(eye);
    cam.transform().setRotation(glm::quatLookAt(glm::normalize(target - eye), glm::vec3(0, 1, 0)));
    cam.add<Camera>().fieldOfView = 55.0f;
    return &cam;
}

}  // namespace

std::shared_ptr<Mesh> demoRoadMesh(float length, float width, float groundY) {
    MeshBuilder b;
    const float overlap = 0.6f;
    b.setColor(rgb(62, 66, 74));
    b.box({0.0f, -0.35f, -length * 0.5f}, {width, 0.7f, length + overlap});
    // One barrier piece per 2 m and at least one: 10 m gives 5 pieces, centred at z = -1, -3, -5,
    // -7 and -9. For other lengths the pieces stretch to fill the run exactly.
    const int posts = std::max(1, static_cast<int>(length / 2.0f));
    for (int k = 0; k < posts; ++k) {
        b.setColor(k % 2 == 0 ? rgb(220, 52, 46) : rgb(240, 240, 236));
        const float z = -length * (static_cast<float>(k) + 0.5f) / static_cast<float>(posts);
        const float piece = length / static_cast<float>(posts);
        b.box({-width * 0.5f - 0.2f, 0.4f, z}, {0.4f, 0.8f, piece});
        b.box({width * 0.5f + 0.2f, 0.4f, z}, {0.4f, 0.8f, piece});
    }
    b.setColor(rgb(196, 190, 180));
    // The pillar rises from `groundY` to the deck's underside at -0.7, so `groundY` must lie below
    // that.
    b.cylinder({0.0f, groundY, -length * 0.5f}, 1.2f, 0.9f, -0.7f - groundY, 8);
    return b.build("road stretch");
}

std::shared_ptr<Mesh> demoCarMesh() {
    MeshBuilder b;
    b.setColor(glm::vec4(1.0f));
    b.box({0.0f, 0.75f, 0.0f}, {1.8f, 0.7f, 4.2f});
    b.box({0.0f, 1.35f, 0.3f}, {1.5f, 0.55f, 2.0f});
    b.beginPart();
    b.setColor(rgb(30, 36, 48));
    // The window band is 2 cm proud of the cabin on each side; faces in the same plane would
    // flicker.
    b.box({0.0f, 1.38f, 0.3f}, {1.54f, 0.36f, 2.04f});
    for (const glm::vec3 w : {glm::vec3(-0.8f, 0.34f, -1.25f), glm::vec3(0.8f, 0.34f, -1.25f), glm::vec3(-0.8f, 0.34f, 1.25f),
                              glm::vec3(0.8f, 0.34f, 1.25f)}) {
        b.cylinderX(w, 0.34f, 0.26f, 14);
    }
    return b.build("block car");
}

DemoSceneObjects renderDemoScene(Scene& scene, const DemoSceneOptions& options) {
    auto vertexColors = std::make_shared<Material>(glm::vec4(1.0f), "vertex colors");
    auto water = std::make_shared<Material>(glm::vec4(1.0f, 1.0f, 1.0f, 0.88f), "sea");
    water->transparent = true;
    water->wave = 0.35f;
    water->gloss = 0.8f;
    water->castsShadows = false;
    scene.createObject("Sea").add<MeshRenderer>(seaMesh(3000.0f, 60), water);

    Object& course = buildCourse(scene, kDemoDeckY, vertexColors);
    buildPickups(scene, course, kDemoDeckY, vertexColors);
    buildScenery(scene, vertexColors);

    // The car on the first straight, and a camera behind it.
    const glm::vec3 carPosition(0.0f, kDemoDeckY, 12.0f);
    const glm::quat carRotation = glm::angleAxis(0.12f, glm::vec3(0, 1, 0));
    DemoSceneObjects made;
    // The result is dereferenced at once, so a given `addCar` must return the car's root, not
    // nullptr. Tagging it here covers both kinds of car.
    made.car = options.addCar ? options.addCar(scene, carPosition, carRotation) : addBlockCar(scene, carPosition, carRotation);
    made.car->setTag("Player");
    made.camera = addChaseCamera(scene, *made.car);
    if (options.hud) {
        buildHud(scene);
    }
    return made;
}

}  // namespace engine

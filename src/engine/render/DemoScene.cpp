#include "engine/render/DemoScene.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/CarVisual.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrackMeshes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

Object& widget(Scene& scene, Object* parent, const std::string& name, glm::vec2 position, glm::vec2 size, glm::vec2 pivot) {
    Object& o = scene.createObject(name, parent);
    o.transform().setPosition(glm::vec3(position, 0.0f));
    o.add<RectTransform>(size, pivot);
    return o;
}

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

}  // namespace

Object* renderDemoScene(Scene& scene, const DemoSceneOptions& options) {
    auto vertexColors = std::make_shared<Material>(glm::vec4(1.0f), "vertex colours");
    auto water = std::make_shared<Material>(glm::vec4(1.0f, 1.0f, 1.0f, 0.88f), "sea");
    water->transparent = true;
    water->wave = 0.35f;
    water->gloss = 0.8f;
    water->castsShadows = false;

    Object& sea = scene.createObject("Sea");
    sea.add<MeshRenderer>(waterMesh(3000.0f, 60), water);

    // The course: a chain of pieces, each starting where the last one ends.
    const float deckY = 22.0f;
    glm::vec3 pos(0.0f, deckY, 40.0f);
    glm::quat rot(1.0f, 0.0f, 0.0f, 0.0f);
    struct Step {
        RoadPieceKind kind;
        float length, turn, rise, bank, lip;
    };
    const Step steps[] = {
        {RoadPieceKind::Straight, 60.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {RoadPieceKind::Curve, 60.0f, 50.0f, 0.0f, 0.0f, 0.0f},
        {RoadPieceKind::Bank, 80.0f, -100.0f, 0.0f, 24.0f, 0.0f},
        {RoadPieceKind::Ramp, 50.0f, 0.0f, 8.0f, 0.0f, 0.0f},
        {RoadPieceKind::Straight, 20.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {RoadPieceKind::JumpLip, 14.0f, 0.0f, 0.0f, 0.0f, 14.0f},
    };
    Object& course = scene.createObject("Course");
    int n = 0;
    for (const Step& st : steps) {
        RoadPieceSpec spec;
        spec.kind = st.kind;
        spec.length = st.length;
        spec.turnDegrees = st.turn;
        spec.rise = st.rise;
        spec.bankDegrees = st.bank;
        spec.lipDegrees = st.lip;
        spec.groundY = -pos.y - 2.0f;
        const RoadPiece piece = roadPiece(spec);
        Object& o = scene.createObject("Piece" + std::to_string(n++), &course);
        o.transform().setPosition(pos);
        o.transform().setRotation(rot);
        o.add<MeshRenderer>(piece.mesh, vertexColors);
        pos += rot * piece.endPosition;
        rot = rot * piece.endRotation;
    }

    // Pick-ups and arches along the first straight.
    auto gold = std::make_shared<Material>(glm::vec4(1.0f), "coin");
    gold->gloss = 0.7f;
    gold->setColor("_EmissionColor", glm::vec4(0.25f, 0.16f, 0.0f, 1.0f));
    const auto coin = coinMesh();
    for (int i = 0; i < 5; ++i) {
        Object& c = scene.createObject("Coin", &course);
        c.setTag("coin");
        c.transform().setPosition({-2.5f, deckY + 1.1f, 8.0f - 6.0f * static_cast<float>(i)});
        c.transform().setRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0)));
        c.add<MeshRenderer>(coin, gold);
    }
    Object& can = scene.createObject("Nitro", &course);
    can.transform().setPosition({3.0f, deckY, -2.0f});
    can.add<MeshRenderer>(nitroCanMesh(), vertexColors);
    auto glow = std::make_shared<Material>(glm::vec4(1.0f), "arch glow");
    glow->setColor("_EmissionColor", glm::vec4(0.6f, 1.0f, 0.75f, 1.0f));
    Object& arch = scene.createObject("Checkpoint", &course);
    arch.transform().setPosition({0.0f, deckY, -12.0f});
    arch.add<MeshRenderer>(checkpointArchMesh(10.9f), std::vector<std::shared_ptr<Material>>{vertexColors, glow});

    // Scenery: islands, trees and rocks on them, and a ship.
    struct Isle {
        glm::vec2 at;
        float radius;
    };
    const Isle isles[] = {{{-70.0f, -40.0f}, 38.0f}, {{90.0f, -120.0f}, 55.0f}, {{-40.0f, -260.0f}, 70.0f}, {{160.0f, 60.0f}, 30.0f}};
    unsigned seed = 1;
    for (const Isle& is : isles) {
        Object& isle = scene.createObject("Island");
        isle.transform().setPosition({is.at.x, 0.0f, is.at.y});
        isle.add<MeshRenderer>(islandMesh(is.radius, 8.0f, seed), vertexColors);
        for (int k = 0; k < 7; ++k) {
            const float a = static_cast<float>(k) * 2.4f + static_cast<float>(seed);
            const float r = is.radius * (0.25f + 0.08f * static_cast<float>(k % 4));
            Object& prop = scene.createObject("Prop", &isle);
            prop.transform().setLocalPosition({std::cos(a) * r, 1.7f, std::sin(a) * r});
            const PropKind kind = k % 3 == 0 ? PropKind::RoundTree : k % 3 == 1 ? PropKind::PineTree : PropKind::Rock;
            prop.add<MeshRenderer>(propMesh(kind, seed * 10 + static_cast<unsigned>(k)), vertexColors);
        }
        ++seed;
    }
    Object& ship = scene.createObject("ship");
    ship.transform().setPosition({-150.0f, 0.0f, -160.0f});
    ship.transform().setRotation(glm::angleAxis(0.9f, glm::vec3(0, 1, 0)));
    ship.add<MeshRenderer>(shipMesh(46.0f), vertexColors);

    if (options.showroom) {
        // Two rows of five on the first straight, seen from above one side.
        Object* first = nullptr;
        for (int i = 0; i < kCarModelCount; ++i) {
            const CarModel m = carModel(i);
            CarVisual v = addCarVisual(scene, nullptr, m, makeCarMaterials(defaultCarPaint(i)), i % kRimStyleCount);
            const float x = i < 5 ? -2.4f : 2.4f;
            const float z = 30.0f - 7.0f * static_cast<float>(i % 5);
            v.root->transform().setPosition({x, deckY, z});
            v.root->transform().setRotation(glm::angleAxis(i < 5 ? 1.3f : -1.3f, glm::vec3(0, 1, 0)));
            first = first == nullptr ? v.root : first;
        }
        Object& cam = scene.createObject("Main Camera");
        const glm::vec3 eye(17.0f, deckY + 8.0f, 40.0f), target(0.0f, deckY + 0.4f, 18.0f);
        cam.transform().setPosition(eye);
        cam.transform().setRotation(glm::quatLookAt(glm::normalize(target - eye), glm::vec3(0, 1, 0)));
        cam.add<Camera>().fieldOfView = 42.0f;
        return first;
    }

    // The car on the first straight, and a camera behind it.
    const CarModel model = carModel(options.carIndex);
    const CarMaterials mats = makeCarMaterials(defaultCarPaint(options.carIndex));
    CarVisual car = addCarVisual(scene, nullptr, model, mats, options.rimStyle);
    car.root->setTag("Player");
    car.root->transform().setPosition({0.0f, deckY, 12.0f});
    car.root->transform().setRotation(glm::angleAxis(0.12f, glm::vec3(0, 1, 0)));

    Object& cam = scene.createObject("Main Camera");
    cam.setTag("MainCamera");
    const glm::vec3 target = car.root->transform().position() + glm::vec3(0.0f, 0.8f, -1.5f);
    const glm::vec3 eye = car.root->transform().position() + glm::vec3(4.2f, 2.6f, 7.0f);
    cam.transform().setPosition(eye);
    cam.transform().setRotation(glm::quatLookAt(glm::normalize(target - eye), glm::vec3(0, 1, 0)));
    cam.add<Camera>().fieldOfView = 55.0f;

    if (options.hud) {
        buildHud(scene);
    }
    return car.root;
}

}  // namespace engine

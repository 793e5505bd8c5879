// The gameplay behaviour of the course loader's items: sounds, spinning markers, slow zones, kick
// balls, spinning props, and the start that places the cars.
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/RotateCheckpoint.h"
#include "game/level/Rotation.h"
#include "game/level/ballupwardforce.h"
#include "game/level/slow.h"
#include "game/scenes/CourseHooks.h"
#include "game/scenes/GameplayAudio.h"
#include "game/scenes/GameplayItems.h"

#include <string>

namespace game::gameplay {
namespace {

using Json = nlohmann::json;

// A value that is not an object, a missing key and a value of another type all give the fallback,
// so a setting can be left out of an item.
float number(const Json& json, const char* key, float fallback) {
    if (!json.is_object()) {
        return fallback;
    }
    auto it = json.find(key);
    return it != json.end() && it->is_number() ? it->get<float>() : fallback;
}

std::string text(const Json& json, const char* key, const std::string& fallback) {
    if (!json.is_object()) {
        return fallback;
    }
    auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : fallback;
}

void addSound(engine::Object& item, const std::string& clipName) {
    auto& source = item.add<engine::AudioSource>();
    source.clip = clip(item.scene(), clipName);
}

}  // namespace

void registerCourseDecorators(CourseDecorators& decorators) {
    // The cars wait at the start line, facing along the road; the countdown camera stands with them.
    decorators.set("start", [](engine::Object& item, const Json&) {
        // The cars' holder has to be in the scene before a course with a start item is loaded;
        // when findPath gives nothing, the item does nothing. Only the holder is moved, and what
        // stands beneath it follows.
        if (engine::Object* cars = item.scene().findPath("Cars")) {
            cars->transform().setPosition(item.transform().position());
            cars->transform().setRotation(item.transform().rotation());
        }
    });
    decorators.set("noz", [](engine::Object& item, const Json&) { addSound(item, "nitro"); });
    decorators.set("camView", [](engine::Object& item, const Json&) { addSound(item, "nitro"); });
    decorators.set("checkpoint", [](engine::Object& item, const Json&) {
        // The spin goes on the first child and not on the item, so the item itself keeps its
        // rotation.
        if (engine::Object* marker = item.child(0)) {
            marker->add<RotateCheckpoint>().rotateY = true;
        }
    });
    decorators.set("slow", [](engine::Object& item, const Json&) { item.add<slow>(); });
    decorators.set("kickBall", [](engine::Object& item, const Json&) {
        // The body is looked up once, here, so the Rigidbody must be on the item before this
        // decorator runs.
        item.add<ballupwardforce>().rb = item.get<engine::Rigidbody>();
    });
    decorators.set("spin", [](engine::Object& item, const Json& json) {
        auto& turn = item.add<Rotation>();
        // Each letter switches on its own axis: "xz" turns about x and z but not y, a missing key
        // gives y alone, and a string without a small x, y or z leaves all three off.
        const std::string axes = text(json, "axes", "y");
        turn.x = axes.find('x') != std::string::npos;
        turn.y = axes.find('y') != std::string::npos;
        turn.z = axes.find('z') != std::string::npos;
        turn.speed = number(json, "speed", 90.0f);
    });
}

}  // namespace game::gameplay

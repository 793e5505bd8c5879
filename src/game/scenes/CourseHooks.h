// CourseHooks: where the course loader hands each placed item to the gameplay code that gives it
// its behaviour (components, sounds, effects), so the loader needs no knowledge of the level run.
//
// Contract between the two sides:
// - The loader builds an item completely first (name, tag, transform, children, mesh, collider
//   with its trigger flag), then calls decorate(kind, item, json) with the item's JSON object
//   from data/levels/NN.json. It runs inside the prefab build: no hook of any component has run.
// - A kind without a decorator is left as the loader built it; that is not an error.
// - The decorators belong to one engine (engine.system<CourseDecorators>()), made and filled on
//   the main thread before any course is built; builds, also those off the main thread, only
//   read them.
// - A decorator never throws, never destroys the item and reads `json` defensively (a missing or
//   wrongly typed field falls back to a default), so a bad field cannot break a course load.
//
// The kinds the gameplay scene decorates, and what it expects of the loader's objects:
//   "start"        the car's start pose (position and rotation, -Z the driving direction)
//   "coin"         tag "coin", child 0 the pick-up effect (inactive)
//   "noz"          tag "noz", child 1 the pick-up effect (inactive)
//   "checkpoint"   tag "checkpoint", pose = restore pose; child 0, if any, the marker that spins
//   "camView"      tag "camView", child 0 the stunt effect (inactive), child 1 hidden by some views
//   "finish"       tag "Finish", child 0 the celebration (inactive), child 1 hidden at the finish
//   "fail"         tag "fail", a trigger or a solid body
//   "animOn", "animChildOn"  tags "AnimOn" / "AnimChildOn", child 0 the animated object
//   "slow"         trigger volume of a slow-motion zone
//   "freez", "unfreez"  trigger volumes tagged "Freez" / "UnFreez": leaving a "Freez" volume locks
//                  the car's rotation, staying in an "UnFreez" volume frees it (the car's own code)
//   "kickBall"     a ball with a sphere collider (solid) and a rigid body
//   "spin"         a spinning prop; fields "axes" ("x", "xy", ...) and "speed" (degrees per second)
#pragma once

#include "engine/core/Engine.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {
class Object;
}

namespace game {

using ItemDecorator = std::function<void(engine::Object& item, const nlohmann::json& json)>;

// One engine's decorators, by item kind.
class CourseDecorators : public engine::EngineSystem {
public:
    explicit CourseDecorators(engine::Engine& /*engine*/) {}

    // Registers (or replaces) the decorator of one item kind; an empty function removes it.
    void set(std::string kind, ItemDecorator decorator);
    // The decorator of `kind`, or nullptr when none is registered.
    const ItemDecorator* find(std::string_view kind) const;
    // What the loader calls for every item it has built.
    void decorate(std::string_view kind, engine::Object& item, const nlohmann::json& json) const;

private:
    std::map<std::string, ItemDecorator, std::less<>> decorators_;
};

}  // namespace game

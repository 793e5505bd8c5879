// LevelHelpers: small shared steps of the gameplay components (show/hide, random draws, car lookup).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

// Components reach scene objects through fields the scene may leave empty; a missing object is
// skipped rather than trusted.
void setShown(engine::Object* object, bool shown);

// A uniform draw from 0 .. count - 1; 0 when count is 0 or less.
int randomIndex(int count);

// The element for a number counted from 1 (car or level number), or nullptr when out of range.
template <typename T>
T* numbered(std::vector<T*>& list, int number) {
    if (number < 1 || static_cast<std::size_t>(number) > list.size()) {
        return nullptr;
    }
    return list[static_cast<std::size_t>(number - 1)];
}
template <typename T>
const T* numbered(const std::vector<T>& list, int number) {
    if (number < 1 || static_cast<std::size_t>(number) > list.size()) {
        return nullptr;
    }
    return &list[static_cast<std::size_t>(number - 1)];
}

// The name of car n's object in the gameplay scene: "Car #1" .. "Car #10".
std::string carObjectName(int carNumber);

// The scene's object named after car n, hidden or shown (the cars wait hidden until the countdown).
engine::Object* findCarObject(engine::Scene& scene, int carNumber);

// The stored coin balance moved by `amount`, held inside the stored integer's range.
void addStoredCoins(int amount);

}  // namespace game

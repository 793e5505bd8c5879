// CarPaint: the body and rim materials every car of the game is drawn with, an engine system (so
// one per run of the game) shared by the showroom and the cars in play, so paint chosen in the
// garage shows everywhere; the colors chosen are kept in the profile, so they also outlast the run.
#pragma once

#include "engine/core/Engine.h"

#include <glm/vec4.hpp>

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Material;
}

namespace game {

// The profile keys of the paint, one per material: "paintBody" + i for car i + 1's body, "paintRim"
// + i for rim material i (car i + 1's own rims, and rim style i for i = 0..6). Text "r,g,b,a" in
// bytes 0..255, written whenever the garage paints that material.
std::string bodyPaintKey(int index);
std::string rimPaintKey(int index);
void rememberBodyPaint(int index, const glm::vec4& color);
void rememberRimPaint(int index, const glm::vec4& color);
// The stored color, or nothing when the key is absent or does not hold four bytes.
std::optional<glm::vec4> storedBodyPaint(int index);
std::optional<glm::vec4> storedRimPaint(int index);

class CarPaint : public engine::EngineSystem {
public:
    // Made by engine.system<CarPaint>() in installGarage, on the main thread.
    explicit CarPaint(engine::Engine& engine);

    // The engine's library, looked up: any thread may ask once installGarage made it (the menu
    // scene is built on the loader thread). Asking before that is a programming error: logged,
    // then the program stops.
    static CarPaint& of(engine::Engine& engine);

    // The ten body materials, car n at n - 1: near-black, painted by their "_EmissionColor".
    // Made on first use with the stored paint, else the car's default.
    std::vector<std::shared_ptr<engine::Material>> bodyMaterials();
    // The ten rim materials, painted by their main color: car n's own at n - 1, and rim style s
    // (0..6) draws with material s on every car.
    std::vector<std::shared_ptr<engine::Material>> rimMaterials();

    const std::array<glm::vec4, 10>& bodyDefaults() const { return bodyDefault_; }
    const std::array<glm::vec4, 10>& rimDefaults() const { return rimDefault_; }

private:
    void makeMaterials();

    std::array<glm::vec4, 10> bodyDefault_{};
    std::array<glm::vec4, 10> rimDefault_{};
    std::mutex mutex_;
    std::vector<std::shared_ptr<engine::Material>> body_;
    std::vector<std::shared_ptr<engine::Material>> rims_;
};

}  // namespace game

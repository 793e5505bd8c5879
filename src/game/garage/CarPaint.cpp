/*
 * Turns paint colors into profile text and back, and builds the shared car materials from them.
 * The constructor only copies the default colors; both material lists are filled together on the
 * first request for either, under the mutex, with the stored color winning over the default.
 * Callers get a copy of the list, but the pointers in it lead to the same materials, so a color
 * set on one shows wherever it is drawn. Storing a color writes the profile alone and leaves
 * materials already built as they are.
 */
#include "game/garage/CarPaint.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"
#include "game/settings/GarageSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cassert>
#include <cmath>
#include <cstdlib>

namespace game {
namespace {

std::string colorText(const glm::vec4& c) {
    // Clamping before scaling keeps the number within the 0..255 that parseColor accepts; 0.5
    // becomes 127.5 and is rounded to 128.
    auto byte = [](float f) { return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    return fmt::format("{},{},{},{}", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// Four bytes separated by commas and nothing else; a hand-edited or damaged value gives nothing.
std::optional<glm::vec4> parseColor(const std::string& text) {
    int bytes[4];
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 4; ++i) {
        auto [next, error] = std::from_chars(p, end, bytes[i]);
        // from_chars takes a minus sign and any number that fits an int, so "-1" and "300" parse
        // and must be refused by range.
        if (error != std::errc() || bytes[i] < 0 || bytes[i] > 255) {
            return std::nullopt;
        }
        p = next;
        if (i < 3) {
            if (p == end || *p != ',') {
                return std::nullopt;
            }
            ++p;
        }
    }
    // Text left after the fourth number, as in "1,2,3,4x", makes the whole value invalid.
    if (p != end) {
        return std::nullopt;
    }
    return glm::vec4(static_cast<float>(bytes[0]), static_cast<float>(bytes[1]), static_cast<float>(bytes[2]),
                     static_cast<float>(bytes[3])) /
           255.0f;
}

// An absent key is the normal unpainted case and stays silent; only a key with unreadable text is
// logged.
std::optional<glm::vec4> stored(const std::string& key) {
    if (!ProfileStore::contains(key)) {
        return std::nullopt;
    }
    std::optional<glm::vec4> c = parseColor(ProfileStore::readText(key));
    if (!c) {
        engine::Log::warn("garage", "profile key '{}' does not hold a paint color; the car keeps its default", key);
    }
    return c;
}

}  // namespace

std::string bodyPaintKey(int index) { return ProfileKeys::indexed("paintBody", index); }
std::string rimPaintKey(int index) { return ProfileKeys::indexed("paintRim", index); }
void rememberBodyPaint(int index, const glm::vec4& color) { ProfileStore::writeText(bodyPaintKey(index), colorText(color)); }
void rememberRimPaint(int index, const glm::vec4& color) { ProfileStore::writeText(rimPaintKey(index), colorText(color)); }
std::optional<glm::vec4> storedBodyPaint(int index) { return stored(bodyPaintKey(index)); }
std::optional<glm::vec4> storedRimPaint(int index) { return stored(rimPaintKey(index)); }

CarPaint::CarPaint(engine::Engine& /*engine*/) {
    const GarageSettings data = garageSettings();
    bodyDefault_ = data.bodyDefault;
    rimDefault_ = data.rimDefault;
}

CarPaint& CarPaint::of(engine::Engine& engine) {
    // Only a lookup: making a system here could add to the engine's systems from the loader
    // thread while the main thread walks them.
    CarPaint* paint = engine.findSystem<CarPaint>();
    if (paint == nullptr) {
        engine::Log::error("garage", "the car paint is asked for before installGarage made it");
        assert(paint != nullptr && "installGarage makes the car paint on the main thread");
        // The assert vanishes in builds with NDEBUG, so abort keeps a null pointer from being
        // dereferenced there.
        std::abort();
    }
    return *paint;
}

void CarPaint::makeMaterials() {
    // The caller must hold mutex_. Checking body_ is enough for both lists, because one loop fills
    // them.
    if (!body_.empty()) {
        return;
    }
    for (int i = 0; i < 10; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Body names count from 1 and rim names from 0: the first pass makes "car 1 body" and "rim
        // 0".
        auto body = std::make_shared<engine::Material>(glm::vec4(0.05f, 0.05f, 0.06f, 1.0f), fmt::format("car {} body", i + 1));
        body->setColor("_EmissionColor", storedBodyPaint(i).value_or(bodyDefault_[k]));
        body->gloss = 0.75f;
        body_.push_back(std::move(body));
        auto rim = std::make_shared<engine::Material>(storedRimPaint(i).value_or(rimDefault_[k]), fmt::format("rim {}", i));
        rim->gloss = 0.6f;
        rims_.push_back(std::move(rim));
    }
}

std::vector<std::shared_ptr<engine::Material>> CarPaint::bodyMaterials() {
    std::lock_guard lock(mutex_);
    makeMaterials();
    return body_;
}

std::vector<std::shared_ptr<engine::Material>> CarPaint::rimMaterials() {
    std::lock_guard lock(mutex_);
    makeMaterials();
    return rims_;
}

}  // namespace game

/*
 * Applies the garage's stored choices to one freshly built car, in the order paint, rims,
 * suspension, upgrades. Rims share the garage's materials, the body only copies a color, and the
 * added components do their part later, when the engine starts them.
 */
#include "game/garage/GarageCar.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/content/CarVisual.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/garage/CarPaint.h"
#include "game/garage/GarageTables.h"
#include "game/garage/Rim_selector.h"
#include "game/garage/UpgradeTuning.h"
#include "game/garage/suspensionSetting.h"
#include "game/settings/GarageSettings.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/CarController.h"

namespace game {

void fitGarageChoices(const vehicle::CarParts& parts, const CarVisual& visual, int carNumber) {
    // The range check must come before the index: the paint lists hold ten entries, so car 10 uses
    // entry 9 and car 11 would read past the end.
    if (parts.root == nullptr || carNumber < 1 || carNumber > kGarageCarCount) {
        return;
    }
    const auto index = static_cast<std::size_t>(carNumber - 1);
    CarPaint& paint = CarPaint::of(parts.root->scene().engine());

    // The body keeps its own material (car 1 wears paint textures on it in play) and takes the
    // garage's glow paint, which is all the garage ever changes on a body.
    if (auto* body = visual.body != nullptr ? visual.body->get<engine::MeshRenderer>() : nullptr) {
        if (const std::shared_ptr<engine::Material> own = body->material()) {
            // The color is copied once here, so repainting the shared body material later does not
            // reach this car by itself.
            own->setColor("_EmissionColor", paint.bodyMaterials()[index]->getColor("_EmissionColor"));
        }
    }
    const std::vector<std::shared_ptr<engine::Material>> rims = paint.rimMaterials();
    for (engine::Object* holder : visual.rimHolders) {
        if (holder == nullptr) {
            continue;
        }
        for (std::size_t s = 0; s < static_cast<std::size_t>(kRimStyles) && s < holder->childCount(); ++s) {
            if (auto* r = holder->child(s)->get<engine::MeshRenderer>()) {
                r->setMaterial(rims[s]);
            }
        }
        // The selector's store flag stays false, so activating it in play does not reset the
        // stored rim style.
        holder->add<Rim_selector>();
    }

    auto& setting = parts.root->add<suspensionSetting>();
    // Wheels 0 and 1 are the front pair, 2 and 3 the rear. A missing model still adds a null,
    // which keeps models and colliders at matching positions.
    for (std::size_t w = 0; w < 4; ++w) {
        engine::Object* model = visual.wheels[w];
        (w < 2 ? setting.F_Wheels : setting.R_Wheels).push_back(model != nullptr ? &model->transform() : nullptr);
        (w < 2 ? setting.F_colliders : setting.R_colliders).push_back(parts.wheels[w]);
    }

    if (parts.controller != nullptr) {
        applyUpgrades(parts.controller->settings, carNumber - 1, garageSettings().upgradeSteps);
    }
}

}  // namespace game

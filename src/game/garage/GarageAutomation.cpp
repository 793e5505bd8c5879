/*
 * Creates the shared car paint, then registers the garage's operations by name with the engine's
 * automation, so each name leads to a VehicleSelection method. The paint comes first because
 * CarPaint::of only looks it up and stops the program if it is not there.
 */
#include "game/garage/GarageAutomation.h"

#include "engine/core/Automation.h"
#include "engine/core/Engine.h"
#include "game/garage/CarPaint.h"
#include "game/garage/VehicleSelection.h"

namespace game {

void installGarage(engine::Engine& engine) {
    // Made here, before the menu scene is built on the loader thread, which only looks it up.
    engine.system<CarPaint>();

    engine::Automation& a = engine.automation();
    using V = VehicleSelection;
    const char* type = "VehicleSelection";
    // The pair type is spelled out because a braced list has no type of its own in a range for,
    // and it fixes the signature: methods without arguments that return nothing.
    for (auto [name, op] : std::initializer_list<std::pair<const char*, void (V::*)()>>{
             {"BodyColor", &V::BodyColor},
             {"DiskColor", &V::DiskColor},
             {"Upgrade", &V::Upgrade},
             {"Suspension", &V::Suspension},
             {"Rimtexture", &V::Rimtexture},
             {"SetMinimalValues", &V::SetMinimalValues},
             {"Customize", &V::Customize},
             {"PLay", &V::PLay},
             {"rimdefaultcolor", &V::rimdefaultcolor},
             {"EngineUpgrade", &V::EngineUpgrade},
             {"NitroUpgrade", &V::NitroUpgrade},
             {"HandlingUpgrade", &V::HandlingUpgrade},
             {"SpeedUpgrade", &V::SpeedUpgrade},
             {"Set_Front_Suspension", &V::Set_Front_Suspension},
             {"Set_Rear_Suspension", &V::Set_Rear_Suspension},
             {"Set_Front_tyres", &V::Set_Front_tyres},
             {"Set_Rear_tyres", &V::Set_Rear_tyres},
             {"F_SetColliders", &V::F_SetColliders},
             {"R_SetColliders", &V::R_SetColliders},
         }) {
        a.addOperation<V>(type, name, op);
    }
    // Methods taking a string have a different member pointer type, so they need their own list; a
    // new operation belongs in the list that matches its signature.
    for (auto [name, op] : std::initializer_list<std::pair<const char*, void (V::*)(const std::string&)>>{
             {"ChangeColor", &V::ChangeColor},
             {"ChangeColorDisk", &V::ChangeColorDisk},
             {"changeRim_tyre", &V::changeRim_tyre},
         }) {
        a.addOperation<V>(type, name, op);
    }
}

}  // namespace game

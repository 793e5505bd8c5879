/*
 * Lets automation scripts work the layout editor and check its result. Registration ties operation
 * names to methods of buttonIndex and buttonReset, and adds `rect`, which looks up a widget in the
 * active scene and answers in JSON. `rect` only reads, so it can be called between operations to
 * see what they did.
 */
#include "game/controls/ControlsAutomation.h"

#include "engine/core/Automation.h"
#include "engine/core/CommandContext.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/controls/buttonIndex.h"
#include "game/controls/buttonReset.h"

namespace game {
namespace {

using Json = nlohmann::json;

Json vec(glm::vec2 v) { return Json::array({v.x, v.y}); }
Json vec(glm::vec3 v) { return Json::array({v.x, v.y, v.z}); }

// Where a widget is and how large it is drawn: what a script needs to check a layout.
engine::AutomationResult rect(engine::CommandContext& context, const std::vector<std::string>& args) {
    // A missing scene and an unknown path end in the same failure. args[0] relies on the argument
    // counts of 1 given at registration.
    const engine::Scene* scene = context.engine().activeScene();
    engine::Object* o = scene != nullptr ? scene->findPath(args[0]) : nullptr;
    if (o == nullptr) {
        return engine::AutomationResult::fail("no object at path '" + args[0] + "'");
    }
    const auto* r = o->get<engine::RectTransform>();
    if (r == nullptr) {
        return engine::AutomationResult::fail("'" + args[0] + "' is not a widget (no RectTransform)");
    }
    Json corners = Json::array();
    for (const glm::vec2& c : r->worldCorners()) {
        corners.push_back(vec(c));
    }
    // An inactive widget still gets a full answer, with `shown` false; `size` is before scaling
    // and `scaledSize` after.
    return engine::AutomationResult::ok(Json{
        {"position", vec(o->transform().position())},
        {"size", vec(r->size)},
        {"scale", vec(o->transform().lossyScale())},
        {"scaledSize", vec(r->scaledSize())},
        {"corners", corners},
        {"shown", o->activeInHierarchy()},
    });
}

}  // namespace

void registerControlsAutomation(engine::Automation& a) {
    // Scripts use the quoted names, so these must stay even if a method is renamed.
    a.addOperation<buttonIndex>("buttonIndex", "brakedown", &buttonIndex::brakedown);
    a.addOperation<buttonIndex>("buttonIndex", "brakeUp", &buttonIndex::brakeUp);
    a.addOperation<buttonIndex>("buttonIndex", "DummySliders", &buttonIndex::DummySliders);
    a.addOperation<buttonReset>("buttonReset", "resetButton", &buttonReset::resetButton);
    a.addCommand("rect", "rect PATH", 1, 1, rect);
}

}  // namespace game

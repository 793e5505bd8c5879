/*
 * Carries out the console's `bind` command: it reads the arguments, hands a change to the key
 * binding settings and answers with the table as it stands afterwards. A call without arguments
 * changes nothing and falls straight through to that answer, while a refused or malformed call
 * answers with a failure instead.
 */
#include "game/level/BindAutomation.h"

#include "engine/core/Automation.h"
#include "engine/core/CommandContext.h"
#include "engine/core/Engine.h"
#include "game/settings/KeyBindingSettings.h"
#include "vehicle/DrivingState.h"

#include <string>
#include <vector>

namespace game {

namespace {

using engine::AutomationResult;
using Json = nlohmann::json;

constexpr const char* kBindUsage = "bind [reset | ACTION KEY]";

Json bindingsJson(const vehicle::KeyBindings& keys) {
    Json j = Json::object();
    for (int a = 0; a < vehicle::kKeyActionCount; ++a) {
        const auto action = static_cast<vehicle::KeyAction>(a);
        j[std::string(vehicle::KeyBindings::actionName(action))] = keys.keys(action);
    }
    return j;
}

AutomationResult bind(engine::CommandContext& context, const std::vector<std::string>& args) {
    engine::Engine& engine = context.engine();
    if (args.size() == 1 && args[0] == "reset") {
        resetKeyBindings(engine);
    } else if (args.size() >= 2) {
        // Words after the action are joined with single spaces, so the arguments ACTION, Left,
        // Shift give the key "Left Shift".
        std::string key = args[1];
        for (std::size_t i = 2; i < args.size(); ++i) {
            key += " " + args[i];
        }
        // An empty string means the key was accepted; any other text is the reason for the refusal
        // and becomes the answer.
        if (std::string refusal = rebindKey(engine, args[0], key); !refusal.empty()) {
            return AutomationResult::fail(refusal);
        }
    } else if (!args.empty()) {
        // A single argument other than `reset` ends here.
        return AutomationResult::fail(kBindUsage);
    }
    return AutomationResult::ok(bindingsJson(engine.system<vehicle::DrivingState>().keys()));
}

}  // namespace

void registerBindAutomation(engine::Automation& a) {
    // Registers only while the name is free, so a repeated call adds no second command.
    if (a.command("bind") == nullptr) {
        a.addCommand("bind", kBindUsage, bind);
    }
}

}  // namespace game

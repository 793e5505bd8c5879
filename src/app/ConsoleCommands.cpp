#include "app/ConsoleCommands.h"

#include "engine/core/Automation.h"
#include "engine/core/CommandContext.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/profile/ProfileStore.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace app {
namespace {

using engine::Automation;
using engine::AutomationResult;
using engine::CommandContext;
using Args = std::vector<std::string>;
using Json = nlohmann::json;

constexpr const char* kClockUsage = "clock set YYYY-MM-DDTHH:MM:SS | clock +SECONDS | clock stop | clock run";

engine::Object* objectAt(CommandContext& c, const std::string& path) {
    engine::Scene* scene = c.engine().activeScene();
    return scene != nullptr ? scene->findPath(path) : nullptr;
}

AutomationResult noPath(const std::string& path) { return AutomationResult::fail("no object at path '" + path + "'"); }

Json touchJson(const engine::EventSystem::TouchReport& r) {
    Json j;
    j["receiver"] = r.receiver != nullptr ? Json(r.receiver->path()) : Json(nullptr);
    j["clicked"] = r.clicked;
    j["position"] = {r.position.x, r.position.y};
    return j;
}

AutomationResult frames(CommandContext& c, const Args& a) {
    int n = 0;
    if (!Automation::parseInt(a[0], n) || n < 0) {
        return AutomationResult::fail("frames expects a whole number of frames, 0 or more");
    }
    if (!c.runFrames(n)) {
        c.endSession();
    }
    return AutomationResult::ok(Json{{"frames", n}, {"frame", c.engine().time().frameCount()}});
}

AutomationResult seconds(CommandContext& c, const Args& a) {
    float s = 0;
    if (!Automation::parseFloat(a[0], s) || s < 0 || s > 36000) {
        return AutomationResult::fail("seconds expects a number of seconds from 0 to 36000");
    }
    if (!c.runSeconds(s)) {
        c.endSession();
    }
    return AutomationResult::ok(Json{{"seconds", s}, {"frame", c.engine().time().frameCount()}});
}

enum class Touch { Click, Press, Release };

AutomationResult touch(CommandContext& c, const std::string& path, Touch kind) {
    engine::Object* o = objectAt(c, path);
    if (o == nullptr) {
        return noPath(path);
    }
    if (!o->activeInHierarchy()) {
        return AutomationResult::fail("'" + path + "' is not shown");
    }
    auto& events = c.engine().system<engine::EventSystem>();
    const auto report = kind == Touch::Click   ? events.click(*o)
                        : kind == Touch::Press ? events.press(*o)
                                               : events.release(*o);
    if (!report.sent) {
        return AutomationResult::fail("'" + path + "' cannot be touched (not a widget, or not pressed)");
    }
    return AutomationResult::ok(touchJson(report));
}

AutomationResult click(CommandContext& c, const Args& a) { return touch(c, a[0], Touch::Click); }
AutomationResult press(CommandContext& c, const Args& a) { return touch(c, a[0], Touch::Press); }
AutomationResult release(CommandContext& c, const Args& a) { return touch(c, a[0], Touch::Release); }

AutomationResult drag(CommandContext& c, const Args& a) {
    engine::Object* o = objectAt(c, a[0]);
    if (o == nullptr) {
        return noPath(a[0]);
    }
    float dx = 0, dy = 0;
    int steps = 10;
    if (!Automation::parseFloat(a[1], dx) || !Automation::parseFloat(a[2], dy) ||
        (a.size() == 4 && (!Automation::parseInt(a[3], steps) || steps < 1 || steps > 10000))) {
        return AutomationResult::fail("drag expects numbers DX DY and a step count from 1 to 10000");
    }
    const auto report = c.engine().system<engine::EventSystem>().drag(*o, {dx, dy}, steps);
    if (!report.sent) {
        return AutomationResult::fail("'" + a[0] + "' cannot be dragged (not a widget)");
    }
    // The drag plays out over the next frames, as a finger would move.
    if (!c.runFrames(steps + 1)) {
        c.endSession();
    }
    return AutomationResult::ok(touchJson(report));
}

AutomationResult slider(CommandContext& c, const Args& a) {
    engine::Object* o = objectAt(c, a[0]);
    if (o == nullptr) {
        return noPath(a[0]);
    }
    float v = 0;
    if (!Automation::parseFloat(a[1], v)) {
        return AutomationResult::fail("slider expects a number");
    }
    auto* widget = o->get<engine::Slider>();
    if (widget == nullptr || !c.engine().system<engine::EventSystem>().setSliderValue(*o, v)) {
        return AutomationResult::fail("'" + a[0] + "' is not a slider");
    }
    return AutomationResult::ok(widget->value());
}

AutomationResult call(CommandContext& c, const Args& a) {
    const auto* op = c.engine().automation().operation(a[0]);
    if (op == nullptr) {
        return AutomationResult::fail("no operation '" + a[0] + "'");
    }
    engine::Scene* scene = c.engine().activeScene();
    if (scene == nullptr) {
        return AutomationResult::fail("no active scene");
    }
    std::optional<std::string> arg;
    if (a.size() == 2) {
        arg = a[1];
    }
    return (*op)(*scene, arg);
}

AutomationResult key(CommandContext&, const Args& a) {
    const auto type = engine::KeyValueStore::current().typeOf(a[0]);
    if (!type) {
        return AutomationResult::ok(nullptr);
    }
    switch (*type) {
        case engine::StoredType::Int: return AutomationResult::ok(game::ProfileStore::readInt(a[0]));
        case engine::StoredType::Float: return AutomationResult::ok(game::ProfileStore::readFloat(a[0]));
        case engine::StoredType::Text: return AutomationResult::ok(game::ProfileStore::readText(a[0]));
    }
    return AutomationResult::ok(nullptr);
}

AutomationResult set(CommandContext&, const Args& a) {
    const std::string& name = a[0];
    const std::string& type = a[1];
    const std::string& text = a[2];
    if (type == "int") {
        int v = 0;
        if (!Automation::parseInt(text, v)) {
            return AutomationResult::fail("not a 32-bit integer: " + text);
        }
        game::ProfileStore::writeInt(name, v);
        return AutomationResult::ok(v);
    }
    if (type == "float") {
        float v = 0;
        if (!Automation::parseFloat(text, v)) {
            return AutomationResult::fail("not a number: " + text);
        }
        game::ProfileStore::writeFloat(name, v);
        return AutomationResult::ok(v);
    }
    if (type == "text") {
        game::ProfileStore::writeText(name, text);
        return AutomationResult::ok(text);
    }
    return AutomationResult::fail("type must be int, float or text");
}

AutomationResult value(CommandContext& c, const Args& a) {
    const auto* v = c.engine().automation().value(a[0]);
    if (v == nullptr) {
        return AutomationResult::fail("no value named '" + a[0] + "'");
    }
    return AutomationResult::ok((*v)(c.engine()));
}

AutomationResult active(CommandContext& c, const Args& a) {
    engine::Object* o = objectAt(c, a[0]);
    if (o == nullptr) {
        return noPath(a[0]);
    }
    return AutomationResult::ok(o->activeInHierarchy());
}

AutomationResult text(CommandContext& c, const Args& a) {
    engine::Object* o = objectAt(c, a[0]);
    if (o == nullptr) {
        return noPath(a[0]);
    }
    auto* widget = o->get<engine::Text>();
    if (widget == nullptr) {
        return AutomationResult::fail("'" + a[0] + "' has no text");
    }
    return AutomationResult::ok(widget->text);
}

AutomationResult find(CommandContext& c, const Args& a) {
    Json paths = Json::array();
    if (engine::Scene* scene = c.engine().activeScene()) {
        for (engine::Object* o : scene->findAllWithTag(a[0])) {
            paths.push_back(o->path());
        }
    }
    return AutomationResult::ok(paths);
}

AutomationResult scene(CommandContext& c, const Args&) {
    const engine::Scene* s = c.engine().activeScene();
    if (s == nullptr) {
        return AutomationResult::ok(nullptr);
    }
    return AutomationResult::ok(Json{{"index", s->buildIndex()}, {"name", s->name()}});
}

AutomationResult clock(CommandContext& c, const Args& a) {
    engine::Application& app = c.engine().app();
    if (a.size() == 2 && a[0] == "set") {
        engine::Application::Clock::time_point t;
        if (!engine::Application::parseLocalTime(a[1], t)) {
            return AutomationResult::fail("clock set expects YYYY-MM-DDTHH:MM:SS");
        }
        app.setNow(t);
        return AutomationResult::ok(a[1]);
    }
    const std::string& word = a[0];
    if (a.size() == 1 && !word.empty() && (word.front() == '+' || word.front() == '-')) {
        int s = 0;
        if (!Automation::parseInt(word.front() == '+' ? word.substr(1) : word, s)) {
            return AutomationResult::fail("clock expects +SECONDS or -SECONDS");
        }
        app.advanceClock(std::chrono::seconds(s));
        return AutomationResult::ok(s);
    }
    if (a.size() == 1 && (word == "stop" || word == "run")) {
        app.setClockRunning(word == "run");
        return AutomationResult::ok(word);
    }
    return AutomationResult::fail(std::string("usage: ") + kClockUsage);
}

AutomationResult log(CommandContext&, const Args&) { return AutomationResult::ok(engine::Log::takeLines()); }

AutomationResult screenshot(CommandContext& c, const Args& a) {
    std::string error;
    if (!c.screenshot(a[0], error)) {
        return AutomationResult::fail(error);
    }
    return AutomationResult::ok(a[0]);
}

AutomationResult quit(CommandContext& c, const Args&) {
    c.endSession();
    c.engine().app().quit();
    return AutomationResult::ok();
}

// Every command of the table, built-in or the game's, with its usage text.
AutomationResult help(CommandContext& c, const Args&) {
    Json usages = Json::object();
    for (const auto& [name, usage] : c.engine().automation().commandUsages()) {
        usages[name] = usage;
    }
    return AutomationResult::ok(usages);
}

}  // namespace

void registerConsoleCommands(Automation& a) {
    constexpr std::size_t any = Automation::kAnyArgs;
    a.addCommand("frames", "frames N", 1, 1, frames);
    a.addCommand("seconds", "seconds S", 1, 1, seconds);
    a.addCommand("click", "click|press|release PATH", 1, 1, click);
    a.addCommand("press", "click|press|release PATH", 1, 1, press);
    a.addCommand("release", "click|press|release PATH", 1, 1, release);
    a.addCommand("drag", "drag PATH DX DY [STEPS]", 3, 4, drag);
    a.addCommand("slider", "slider PATH VALUE", 2, 2, slider);
    a.addCommand("call", "call TYPE.OPERATION [ARG]", 1, 2, call);
    a.addCommand("key", "key NAME", 1, 1, key);
    a.addCommand("set", "set NAME int|float|text VALUE", 3, 3, set);
    a.addCommand("value", "value NAME", 1, 1, value);
    a.addCommand("active", "active PATH", 1, 1, active);
    a.addCommand("text", "text PATH", 1, 1, text);
    a.addCommand("find", "find TAG", 1, 1, find);
    // scene, log, quit and help take no words and, as ever, ignore any that follow.
    a.addCommand("scene", "scene", 0, any, scene);
    a.addCommand("clock", kClockUsage, 1, 2, clock);
    a.addCommand("log", "log", 0, any, log);
    a.addCommand("screenshot", "screenshot FILE", 1, 1, screenshot);
    a.addCommand("quit", "quit", 0, any, quit);
    a.addCommand("help", "help", 0, any, help);
}

}  // namespace app

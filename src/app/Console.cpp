#include "app/Console.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/host/Host.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/profile/ProfileStore.h"

#include <chrono>
#include <istream>
#include <ostream>

namespace app {
namespace {

using engine::AutomationResult;
using Json = nlohmann::json;

std::string trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

AutomationResult needArgs(const std::vector<std::string>& w, std::size_t min, std::size_t max, const char* usage) {
    if (w.size() - 1 < min || w.size() - 1 > max) {
        return AutomationResult::fail(std::string("usage: ") + usage);
    }
    return AutomationResult::ok();
}

Json touchJson(const engine::EventSystem::TouchReport& r) {
    Json j;
    j["receiver"] = r.receiver != nullptr ? Json(r.receiver->path()) : Json(nullptr);
    j["clicked"] = r.clicked;
    j["position"] = {r.position.x, r.position.y};
    return j;
}

}  // namespace

Console::Console(engine::Host& host) : host_(host) {}

std::vector<std::string> Console::split(std::string_view line) {
    std::vector<std::string> words;
    std::string current;
    bool inQuotes = false;
    bool hasWord = false;
    for (char c : line) {
        if (c == '"') {
            inQuotes = !inQuotes;
            hasWord = true;
        } else if (!inQuotes && (c == ' ' || c == '\t')) {
            if (hasWord) {
                words.push_back(current);
                current.clear();
                hasWord = false;
            }
        } else {
            current.push_back(c);
            hasWord = true;
        }
    }
    if (hasWord) {
        words.push_back(current);
    }
    return words;
}

void Console::run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!quit_ && std::getline(in, line)) {
        const std::string answer = execute(line);
        if (!answer.empty()) {
            out << answer << '\n';
            out.flush();
        }
    }
}

std::string Console::execute(std::string_view rawLine) {
    const std::string line = trim(rawLine);
    if (line.empty() || line.front() == '#') {
        return {};
    }
    const std::vector<std::string> words = split(line);
    AutomationResult r;
    if (words.empty()) {
        r = AutomationResult::fail("empty command");
    } else {
        r = dispatch(words);
    }
    Json answer;
    answer["cmd"] = line;
    if (r.failed()) {
        answer["error"] = r.error;
    } else {
        answer["result"] = r.result;
    }
    return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

AutomationResult Console::dispatch(const std::vector<std::string>& w) {
    engine::Engine& engine = host_.engine();
    const std::string& cmd = w[0];
    engine::Scene* scene = engine.activeScene();

    auto objectAt = [&](const std::string& path) -> engine::Object* {
        return scene != nullptr ? scene->findPath(path) : nullptr;
    };
    auto noPath = [](const std::string& path) { return AutomationResult::fail("no object at path '" + path + "'"); };

    if (cmd == "frames") {
        if (auto u = needArgs(w, 1, 1, "frames N"); u.failed()) {
            return u;
        }
        int n = 0;
        if (!engine::Automation::parseInt(w[1], n) || n < 0) {
            return AutomationResult::fail("frames expects a whole number of frames, 0 or more");
        }
        const bool running = host_.runFrames(n);
        if (!running) {
            quit_ = true;
        }
        return AutomationResult::ok(Json{{"frames", n}, {"frame", engine.time().frameCount()}});
    }
    if (cmd == "seconds") {
        if (auto u = needArgs(w, 1, 1, "seconds S"); u.failed()) {
            return u;
        }
        float s = 0;
        if (!engine::Automation::parseFloat(w[1], s) || s < 0 || s > 36000) {
            return AutomationResult::fail("seconds expects a number of seconds from 0 to 36000");
        }
        if (!host_.runSeconds(s)) {
            quit_ = true;
        }
        return AutomationResult::ok(Json{{"seconds", s}, {"frame", engine.time().frameCount()}});
    }
    if (cmd == "click" || cmd == "press" || cmd == "release") {
        if (auto u = needArgs(w, 1, 1, "click|press|release PATH"); u.failed()) {
            return u;
        }
        engine::Object* o = objectAt(w[1]);
        if (o == nullptr) {
            return noPath(w[1]);
        }
        if (!o->activeInHierarchy()) {
            return AutomationResult::fail("'" + w[1] + "' is not shown");
        }
        auto& events = engine.system<engine::EventSystem>();
        const auto report = cmd == "click" ? events.click(*o) : cmd == "press" ? events.press(*o) : events.release(*o);
        if (!report.sent) {
            return AutomationResult::fail("'" + w[1] + "' cannot be touched (not a widget, or not pressed)");
        }
        return AutomationResult::ok(touchJson(report));
    }
    if (cmd == "drag") {
        if (auto u = needArgs(w, 3, 4, "drag PATH DX DY [STEPS]"); u.failed()) {
            return u;
        }
        engine::Object* o = objectAt(w[1]);
        if (o == nullptr) {
            return noPath(w[1]);
        }
        float dx = 0, dy = 0;
        int steps = 10;
        if (!engine::Automation::parseFloat(w[2], dx) || !engine::Automation::parseFloat(w[3], dy) ||
            (w.size() == 5 && (!engine::Automation::parseInt(w[4], steps) || steps < 1 || steps > 10000))) {
            return AutomationResult::fail("drag expects numbers DX DY and a step count from 1 to 10000");
        }
        auto& events = engine.system<engine::EventSystem>();
        const auto report = events.drag(*o, {dx, dy}, steps);
        if (!report.sent) {
            return AutomationResult::fail("'" + w[1] + "' cannot be dragged (not a widget)");
        }
        // The drag plays out over the next frames, as a finger would move.
        if (!host_.runFrames(steps + 1)) {
            quit_ = true;
        }
        return AutomationResult::ok(touchJson(report));
    }
    if (cmd == "slider") {
        if (auto u = needArgs(w, 2, 2, "slider PATH VALUE"); u.failed()) {
            return u;
        }
        engine::Object* o = objectAt(w[1]);
        if (o == nullptr) {
            return noPath(w[1]);
        }
        float v = 0;
        if (!engine::Automation::parseFloat(w[2], v)) {
            return AutomationResult::fail("slider expects a number");
        }
        auto* slider = o->get<engine::Slider>();
        if (slider == nullptr || !engine.system<engine::EventSystem>().setSliderValue(*o, v)) {
            return AutomationResult::fail("'" + w[1] + "' is not a slider");
        }
        return AutomationResult::ok(slider->value());
    }
    if (cmd == "call") {
        if (auto u = needArgs(w, 1, 2, "call TYPE.OPERATION [ARG]"); u.failed()) {
            return u;
        }
        const auto* op = engine.automation().operation(w[1]);
        if (op == nullptr) {
            return AutomationResult::fail("no operation '" + w[1] + "'");
        }
        if (scene == nullptr) {
            return AutomationResult::fail("no active scene");
        }
        std::optional<std::string> arg;
        if (w.size() == 3) {
            arg = w[2];
        }
        return (*op)(*scene, arg);
    }
    if (cmd == "key") {
        if (auto u = needArgs(w, 1, 1, "key NAME"); u.failed()) {
            return u;
        }
        const auto type = engine::KeyValueStore::current().typeOf(w[1]);
        if (!type) {
            return AutomationResult::ok(nullptr);
        }
        switch (*type) {
            case engine::StoredType::Int: return AutomationResult::ok(game::ProfileStore::readInt(w[1]));
            case engine::StoredType::Float: return AutomationResult::ok(game::ProfileStore::readFloat(w[1]));
            case engine::StoredType::Text: return AutomationResult::ok(game::ProfileStore::readText(w[1]));
        }
        return AutomationResult::ok(nullptr);
    }
    if (cmd == "set") {
        if (auto u = needArgs(w, 3, 3, "set NAME int|float|text VALUE"); u.failed()) {
            return u;
        }
        if (w[2] == "int") {
            int v = 0;
            if (!engine::Automation::parseInt(w[3], v)) {
                return AutomationResult::fail("not a 32-bit integer: " + w[3]);
            }
            game::ProfileStore::writeInt(w[1], v);
            return AutomationResult::ok(v);
        }
        if (w[2] == "float") {
            float v = 0;
            if (!engine::Automation::parseFloat(w[3], v)) {
                return AutomationResult::fail("not a number: " + w[3]);
            }
            game::ProfileStore::writeFloat(w[1], v);
            return AutomationResult::ok(v);
        }
        if (w[2] == "text") {
            game::ProfileStore::writeText(w[1], w[3]);
            return AutomationResult::ok(w[3]);
        }
        return AutomationResult::fail("type must be int, float or text");
    }
    if (cmd == "value") {
        if (auto u = needArgs(w, 1, 1, "value NAME"); u.failed()) {
            return u;
        }
        const auto* v = engine.automation().value(w[1]);
        if (v == nullptr) {
            return AutomationResult::fail("no value named '" + w[1] + "'");
        }
        return AutomationResult::ok((*v)(engine));
    }
    if (cmd == "active") {
        if (auto u = needArgs(w, 1, 1, "active PATH"); u.failed()) {
            return u;
        }
        engine::Object* o = objectAt(w[1]);
        if (o == nullptr) {
            return noPath(w[1]);
        }
        return AutomationResult::ok(o->activeInHierarchy());
    }
    if (cmd == "text") {
        if (auto u = needArgs(w, 1, 1, "text PATH"); u.failed()) {
            return u;
        }
        engine::Object* o = objectAt(w[1]);
        if (o == nullptr) {
            return noPath(w[1]);
        }
        auto* text = o->get<engine::Text>();
        if (text == nullptr) {
            return AutomationResult::fail("'" + w[1] + "' has no text");
        }
        return AutomationResult::ok(text->text);
    }
    if (cmd == "find") {
        if (auto u = needArgs(w, 1, 1, "find TAG"); u.failed()) {
            return u;
        }
        Json paths = Json::array();
        if (scene != nullptr) {
            for (engine::Object* o : scene->findAllWithTag(w[1])) {
                paths.push_back(o->path());
            }
        }
        return AutomationResult::ok(paths);
    }
    if (cmd == "scene") {
        if (scene == nullptr) {
            return AutomationResult::ok(nullptr);
        }
        return AutomationResult::ok(Json{{"index", scene->buildIndex()}, {"name", scene->name()}});
    }
    if (cmd == "clock") {
        if (w.size() == 3 && w[1] == "set") {
            engine::Application::Clock::time_point t;
            if (!engine::Application::parseLocalTime(w[2], t)) {
                return AutomationResult::fail("clock set expects YYYY-MM-DDTHH:MM:SS");
            }
            engine.app().setNow(t);
            return AutomationResult::ok(w[2]);
        }
        if (w.size() == 2 && (w[1].front() == '+' || w[1].front() == '-')) {
            int s = 0;
            if (!engine::Automation::parseInt(w[1].front() == '+' ? w[1].substr(1) : w[1], s)) {
                return AutomationResult::fail("clock expects +SECONDS or -SECONDS");
            }
            engine.app().advanceClock(std::chrono::seconds(s));
            return AutomationResult::ok(s);
        }
        if (w.size() == 2 && (w[1] == "stop" || w[1] == "run")) {
            engine.app().setClockRunning(w[1] == "run");
            return AutomationResult::ok(w[1]);
        }
        return AutomationResult::fail("usage: clock set YYYY-MM-DDTHH:MM:SS | clock +SECONDS | clock stop | clock run");
    }
    if (cmd == "log") {
        return AutomationResult::ok(engine::Log::takeLines());
    }
    if (cmd == "screenshot") {
        if (auto u = needArgs(w, 1, 1, "screenshot FILE"); u.failed()) {
            return u;
        }
        std::string error;
        if (!host_.screenshot(w[1], error)) {
            return AutomationResult::fail(error);
        }
        return AutomationResult::ok(w[1]);
    }
    if (cmd == "quit") {
        quit_ = true;
        engine.app().quit();
        return AutomationResult::ok();
    }
    if (const auto* extra = engine.automation().command(cmd)) {
        return (*extra)(host_, std::vector<std::string>(w.begin() + 1, w.end()));
    }
    return AutomationResult::fail("unknown command '" + cmd + "'");
}

}  // namespace app

/*
 * Implements the console's built-in commands as free functions and enters them in the engine's
 * command table. Each handler takes the command context and the words after the command name, and
 * returns either a JSON result or an error text. Handlers index their arguments without checking
 * the count, relying on the limits given in registerConsoleCommands, which the console tests
 * before the call. Commands that play frames also end the session when the host stops early. The
 * clock command has the most rules, since its times must stay within what the clock's ticks can
 * hold.
 */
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
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {
namespace {

using engine::Automation;
using engine::AutomationResult;
using engine::CommandContext;
using Args = std::vector<std::string>;
using Json = nlohmann::json;

// Used both as the table's usage text and as the clock handler's own refusal, so the two stay the
// same.
constexpr const char* kClockUsage = "clock set YYYY-MM-DDTHH:MM:SS | clock +SECONDS | clock stop | clock run";

// The longest run one command plays: ten hours, as seconds or as frames at 60 frames a second, so
// that a slip of the keyboard never locks the console for days.
constexpr float kMaxSeconds = 36000;
// 2,160,000 frames, which still fits an int with room for arithmetic.
constexpr int kMaxFrames = 36000 * 60;

// The device clock is the system clock plus an offset, both counted in the clock's ticks
// (nanoseconds in 64 bits: about 292 years either side of 1970). Both the device time and the
// offset must fit, so the console keeps the device time within half of that reach of 1970
// (1824 to 2116), which leaves the system clock a century and more of room.
constexpr std::int64_t kClockReachSeconds =
    std::chrono::duration_cast<std::chrono::seconds>(engine::Application::Clock::duration::max()).count() / 2;

// Both ends are excluded. It takes plain seconds, so a time can be tested before it is turned into
// ticks.
bool clockCanHold(std::int64_t secondsSinceEpoch) {
    return secondsSinceEpoch > -kClockReachSeconds && secondsSinceEpoch < kClockReachSeconds;
}

// Writes the range for error messages, derived from the same constant that clockCanHold tests.
// Keep it above the command handler named seconds: declared before this function, that handler
// would hide the std::chrono type used here.
std::string clockRangeText() {
    using namespace std::chrono;
    const auto day = [](std::int64_t s) {
        const year_month_day d{floor<days>(sys_seconds(seconds(s)))};
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(d.year()), static_cast<unsigned>(d.month()),
                      static_cast<unsigned>(d.day()));
        return std::string(text);
    };
    // A day in from each end: local time is up to a day away from UTC.
    return day(-kClockReachSeconds + 86400) + " to " + day(kClockReachSeconds - 86400);
}

// Seconds since 1970 (UTC) of the date at the start of "YYYY-MM-DDT...", without the clock's
// ticks, so that a far year is measured before it can overflow them; nullopt if not digits.
std::optional<std::int64_t> dateSeconds(const std::string& text) {
    // Reads exactly len digits at pos, with no sign or space allowed; text that is too short gives
    // nullopt. The callers ask for at most four digits, so the int cannot overflow.
    auto digits = [&](std::size_t pos, std::size_t len) -> std::optional<int> {
        int v = 0;
        if (text.size() < pos + len) {
            return std::nullopt;
        }
        for (std::size_t i = pos; i < pos + len; ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return std::nullopt;
            }
            v = v * 10 + (text[i] - '0');
        }
        return v;
    };
    // Only the digit positions are looked at: the separators and the time of day are left to
    // parseLocalTime, which the clock command calls afterwards.
    const auto y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
    if (!y || !m || !d) {
        return std::nullopt;
    }
    using namespace std::chrono;
    const sys_days date{year(*y) / month(static_cast<unsigned>(*m)) / day(static_cast<unsigned>(*d))};
    // Whole days times 86400: 1970-01-03 is day 2, so 172800.
    return static_cast<std::int64_t>(date.time_since_epoch().count()) * 86400;
}

// Gives null both when there is no active scene and when the path finds nothing, so callers report
// the two cases alike.
engine::Object* objectAt(CommandContext& c, const std::string& path) {
    engine::Scene* scene = c.engine().activeScene();
    return scene != nullptr ? scene->findPath(path) : nullptr;
}

AutomationResult noPath(const std::string& path) { return AutomationResult::fail("no object at path '" + path + "'"); }

Json touchJson(const engine::EventSystem::TouchReport& r) {
    Json j;
    // A touch that reached no receiver is written as JSON null, so the key is there in either
    // case.
    j["receiver"] = r.receiver != nullptr ? Json(r.receiver->path()) : Json(nullptr);
    j["clicked"] = r.clicked;
    j["position"] = {r.position.x, r.position.y};
    return j;
}

AutomationResult frames(CommandContext& c, const Args& a) {
    int n = 0;
    if (!Automation::parseInt(a[0], n) || n < 0 || n > kMaxFrames) {
        return AutomationResult::fail("frames expects a whole number of frames from 0 to " + std::to_string(kMaxFrames));
    }
    // False from runFrames ends the session, yet the command still answers. In that answer
    // "frames" is the number asked for, while "frame" is the engine's own count at that moment.
    if (!c.runFrames(n)) {
        c.endSession();
    }
    return AutomationResult::ok(Json{{"frames", n}, {"frame", c.engine().time().frameCount()}});
}

AutomationResult seconds(CommandContext& c, const Args& a) {
    float s = 0;
    if (!Automation::parseFloat(a[0], s) || s < 0 || s > kMaxSeconds) {
        return AutomationResult::fail("seconds expects a number of seconds from 0 to 36000");
    }
    // Same rule as for frames: a false return ends the session, and the answer is still given.
    if (!c.runSeconds(s)) {
        c.endSession();
    }
    return AutomationResult::ok(Json{{"seconds", s}, {"frame", c.engine().time().frameCount()}});
}

enum class Touch { Click, Press, Release };

// Shared body of click, press and release. A missing object, a hidden one and a touch that was not
// sent each get an error of their own, in that order.
AutomationResult touch(CommandContext& c, const std::string& path, Touch kind) {
    engine::Object* o = objectAt(c, path);
    if (o == nullptr) {
        return noPath(path);
    }
    // Checked before anything is sent, so a script cannot touch something that is not shown.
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
    // The step count used when the optional fourth word is missing.
    int steps = 10;
    // The size test guards a[3], which exists only when STEPS was typed. The && and || stop at the
    // first failure, so a bad DX is refused before the later words are parsed.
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
        // The run above plays one frame more than there are steps: the default 10 steps play 11
        // frames.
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
    // The null test stands first, so an object without a slider is refused before the event system
    // is asked to change it.
    if (widget == nullptr || !c.engine().system<engine::EventSystem>().setSliderValue(*o, v)) {
        return AutomationResult::fail("'" + a[0] + "' is not a slider");
    }
    // Answers what the slider holds after the change, not the number that was typed.
    return AutomationResult::ok(widget->value());
}

AutomationResult call(CommandContext& c, const Args& a) {
    const auto* op = c.engine().automation().operation(a[0]);
    if (op == nullptr) {
        return AutomationResult::fail("no operation '" + a[0] + "'");
    }
    engine::Scene* scene = c.engine().activeScene();
    // Operations take the scene by reference, so one must exist before the call.
    if (scene == nullptr) {
        return AutomationResult::fail("no active scene");
    }
    // Left empty when no second word was given, so an operation can tell a missing argument from
    // an empty one typed as "".
    std::optional<std::string> arg;
    if (a.size() == 2) {
        arg = a[1];
    }
    return (*op)(*scene, arg);
}

// Asks the store for the type first, because each type has its own reader. A name that is not
// stored answers null, not an error, so a script can test for it.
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

// `set`'s number types: parse `text` with `parse`, store it with `write`, or fail with `refusal`.
template <typename T>
AutomationResult setNumber(const std::string& name, const std::string& text, bool (*parse)(std::string_view, T&),
                           void (*write)(std::string_view, T), const char* refusal) {
    // Nothing is written unless the whole parse succeeds; a refusal quotes the text after its
    // reason. The answer is the parsed number, so a script sees what was stored and not the
    // spelling it typed.
    T v{};
    if (!parse(text, v)) {
        return AutomationResult::fail(refusal + text);
    }
    write(name, v);
    return AutomationResult::ok(v);
}

AutomationResult set(CommandContext&, const Args& a) {
    const std::string& name = a[0];
    const std::string& type = a[1];
    const std::string& text = a[2];
    if (type == "int") {
        return setNumber<int>(name, text, Automation::parseInt, game::ProfileStore::writeInt, "not a 32-bit integer: ");
    }
    if (type == "float") {
        return setNumber<float>(name, text, Automation::parseFloat, game::ProfileStore::writeFloat, "not a number: ");
    }
    // Text is taken as it stands and needs no parse. The command takes exactly three words, so a
    // text with spaces must be quoted.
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
    // The table holds a function, called now with the engine, so the answer is the value at this
    // moment.
    return AutomationResult::ok((*v)(c.engine()));
}

AutomationResult active(CommandContext& c, const Args& a) {
    engine::Object* o = objectAt(c, a[0]);
    if (o == nullptr) {
        return noPath(a[0]);
    }
    // A hidden object is an ordinary answer of false here, whereas the touch commands refuse it.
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
    // Starts as an array, so no match, or no active scene, answers [] and not null.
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
        // Having no active scene is a normal state to ask about, so it answers null and not an
        // error.
        return AutomationResult::ok(nullptr);
    }
    return AutomationResult::ok(Json{{"index", s->buildIndex()}, {"name", s->name()}});
}

// Tells its forms apart by word count and first character, and what matches none of them gets the
// usage text. "clock set" without a time therefore ends there too.
AutomationResult clock(CommandContext& c, const Args& a) {
    engine::Application& app = c.engine().app();
    if (a.size() == 2 && a[0] == "set") {
        const auto date = dateSeconds(a[1]);
        // The range is tested before parseLocalTime builds a time point in ticks, so a far year
        // gets the range message and never reaches that conversion.
        if (date && !clockCanHold(*date)) {
            return AutomationResult::fail("clock set expects a time from " + clockRangeText());
        }
        engine::Application::Clock::time_point t;
        // A date that could not be read stops the test here; the full text, time of day included,
        // must still parse.
        if (!date || !engine::Application::parseLocalTime(a[1], t)) {
            return AutomationResult::fail("clock set expects YYYY-MM-DDTHH:MM:SS");
        }
        app.setNow(t);
        return AutomationResult::ok(a[1]);
    }
    const std::string& word = a[0];
    // At least one character must follow the sign, so a lone + or - falls through to the usage
    // text.
    if (a.size() == 1 && word.size() > 1 && (word.front() == '+' || word.front() == '-')) {
        int s = 0;
        const std::string digits = word.substr(1);
        // The sign is already cut off, so only digits may remain: +-5 and +1.5 are refused.
        if (digits.find_first_not_of("0123456789") != std::string::npos || !Automation::parseInt(digits, s)) {
            return AutomationResult::fail("clock expects +SECONDS or -SECONDS");
        }
        // The parsed number is never negative, so changing its sign cannot overflow. "-90" is
        // parsed as 90 and becomes -90.
        s = word.front() == '-' ? -s : s;
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(app.now().time_since_epoch()).count();
        // Added in 64 bits and tested before the clock moves, so a refused step leaves the clock
        // as it was.
        if (!clockCanHold(static_cast<std::int64_t>(now) + s)) {
            return AutomationResult::fail("clock " + word + " leaves the times the clock holds: " + clockRangeText());
        }
        // The type is written in full because plain seconds names the command handler in this
        // scope.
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
    // Ending the session stops the console's loop before its next line; this command's own answer
    // is still printed. The application is told to quit separately.
    c.endSession();
    c.engine().app().quit();
    return AutomationResult::ok();
}

// Every command of the table, built-in or the game's, with its usage text.
AutomationResult help(CommandContext& c, const Args&) {
    // Starts as an object, so an empty table would answer {} and not null.
    Json usages = Json::object();
    for (const auto& [name, usage] : c.engine().automation().commandUsages()) {
        usages[name] = usage;
    }
    return AutomationResult::ok(usages);
}

}  // namespace

// The two numbers are the least and the most words allowed after the command name. Handlers rely
// on them: drag may read a[2] because its least is 3, and must test for a[3] because its most is
// 4. Change a handler's arguments and its limits together.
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
    // scene, log and help take no words and, as ever, ignore any that follow.
    a.addCommand("scene", "scene", 0, any, scene);
    a.addCommand("clock", kClockUsage, 1, 2, clock);
    a.addCommand("log", "log", 0, any, log);
    a.addCommand("screenshot", "screenshot FILE", 1, 1, screenshot);
    // A word after quit is a typing slip, not a quit: the run goes on.
    a.addCommand("quit", "quit", 0, 0, quit);
    a.addCommand("help", "help", 0, any, help);
}

}  // namespace app

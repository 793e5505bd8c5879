/*
 * Turns argv into one checked set of options, or into an exit code when the program should stop.
 * The parser library writes values straight into the struct or into a few locals, which later
 * steps check and fold in: the LEVEL FILE pairs, the window size and the fullscreen flag. Those
 * locals hold nothing useful until the parse has run, so the order of the steps matters. The demo
 * and headless choices come last, once the arguments have passed their checks.
 */
#include "app/Options.h"

#include "game/replay/RunDigests.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace app {
namespace {

// An option's LEVEL FILE pair: false, with a message, when the level is not 1-10. No pair: nothing to do.
bool levelAndFile(const std::vector<std::string>& args, const char* option, int& level, std::string& file) {
    if (args.empty()) {
        return true;
    }
    try {
        // std::stoi throws both on text that is no number and on one too big for int; either way
        // the level becomes 0, which the range check below rejects with the usual message.
        level = std::stoi(args[0]);
    } catch (const std::exception&) {
        level = 0;
    }
    if (level < 1 || level > 10) {
        std::fprintf(stderr, "%s expects a level 1-10 and a file\n", option);
        return false;
    }
    // Index 1 exists because both options are declared with expected(2), so the parser turns down
    // a lone LEVEL before this runs.
    file = args[1];
    return true;
}

}  // namespace

// The first failed check ends the function with no options. Callers must test the options and not
// the code, since help and version also come back empty but with code 0.
ParseOutcome parseOptions(int argc, char** argv) {
    Options o;
    CLI::App cli{"Skyramp: drive elevated stunt tracks against the clock."};
    cli.footer("The display settings have command-line equivalents for one run: --fullscreen, --display,\n"
               "--window WxH, --vsync, --frame-cap, --quality and --ui-scale; they leave the stored settings as they are.\n"
               "The data folder is found beside the program or in its install prefix; SKYRAMP_DATA_DIR overrides it.");
    cli.set_version_flag("--version", std::string("skyramp ") + game::kGameVersion);
    // Bound by reference and filled during the parse, so it has to outlive that call; it stays
    // empty when the option is absent.
    std::string window;
    cli.add_flag("--headless", o.headless, "Run with no window and silent audio at a fixed frame time");
    cli.add_option("--frames", o.frames, "Run this many frames, then exit")->check(CLI::NonNegativeNumber);
    cli.add_option("--script", o.script, "Run automation console commands from FILE ('-' for standard input)");
    cli.add_option("--profile", o.profile, "Profile database (default $XDG_DATA_HOME/skyramp/profile.db)");
    cli.add_option("--fps", o.fps, "Headless frames per second (default 60)")->check(CLI::Range(1.0, 1000.0));
    cli.add_option("--window", window, "Window size WxH (default 1280x720); Settings' window size for this run");
    bool fullscreen = false;
    // The returned pointer is kept so that --display can name this flag as excluded: giving both
    // is a parse error.
    auto* full = cli.add_flag("--fullscreen", fullscreen, "Start borderless fullscreen (F11 toggles); same as --display borderless");
    cli.add_option("--display", o.display, "Display mode for this run: windowed, fullscreen or borderless")
        ->check(CLI::IsMember({"windowed", "fullscreen", "borderless"}))
        ->excludes(full);
    cli.add_option("--vsync", o.vsync, "Wait for the display between frames: on or off")->check(CLI::IsMember({"on", "off"}));
    cli.add_option("--frame-cap", o.frameCap, "Frames per second at most, 0 for no cap")
        ->check(CLI::Range(0, 1000));
    cli.add_option("--quality", o.quality, "3D quality: auto (low on a software renderer), low or high")
        ->check(CLI::IsMember({"auto", "low", "high"}));
    cli.add_option("--ui-scale", o.uiScale, "UI size in percent, 75 to 200, for this run (default: Settings' choice, auto from the DPI)")
        ->check(CLI::Range(75, 200));
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the window at --at seconds, then exit");
    cli.add_option("--at", o.at, "Seconds after start for --screenshot (default 2)")->check(CLI::Range(0.0, 3600.0));
    cli.add_option("--level", o.level, "Start level N (1-10) directly")->check(CLI::Range(1, 10));
    cli.add_option("--car", o.car, "Car N (1-10) for --level")->check(CLI::Range(1, 10));
    cli.add_flag("--autopilot", o.autopilot, "Let the autopilot drive the run");
    cli.add_option("--course", o.course, "Play the custom course FILE directly (with --car)");
    cli.add_option("--edit", o.edit, "Open the course editor on the custom course FILE (a new course when it is not there)");
    cli.add_option("--validate-course", o.validateCourse,
                   "Drive the custom course FILE headless; exit 0 and its times when it can be won");
    std::vector<std::string> exportArgs;
    cli.add_option("--export-replay", exportArgs, "Write the best kept run of LEVEL (1-10) to FILE")
        ->expected(2)
        ->type_name("LEVEL FILE");
    std::vector<std::string> authorArgs;
    cli.add_option("--record-author-run", authorArgs, "Drive LEVEL (1-10) with the autopilot and the medal car, keep the run in FILE")
        ->expected(2)
        ->type_name("LEVEL FILE");
    cli.add_option("--replay", o.replay, "Play the replay FILE: the car drives the recorded inputs");
    cli.add_flag("--verify", o.verify, "With --replay: re-simulate headless; exit 0 when the run reproduces");
    cli.add_flag("--validate-levels", o.validateLevels, "Drive every level headless and report whether it can be won");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version requests arrive here as exceptions too; exit() prints the right text
        // and returns 0 for them, nonzero for real errors.
        return {std::nullopt, cli.exit(e)};
    }
    // The pairs are checked left to right and a bad first one stops the check, so one message is
    // printed. An absent pair passes and leaves its level at 0.
    if (!levelAndFile(exportArgs, "--export-replay", o.exportLevel, o.exportFile) ||
        !levelAndFile(authorArgs, "--record-author-run", o.authorLevel, o.authorFile)) {
        return {std::nullopt, 2};
    }
    if (o.verify && o.replay.empty()) {
        std::fprintf(stderr, "--verify checks a replay: give it with --replay FILE\n");
        return {std::nullopt, 2};
    }
    if (fullscreen) {
        // Overwrites no explicit choice, because the parser has already refused --fullscreen
        // together with --display.
        o.display = "borderless";
    }
    if (!window.empty()) {
        // The whole text must match, so "1280x720px" fails. Five digits at most keep each number
        // within 99999, which std::stoi can hold in an int.
        static const std::regex form(R"((\d{2,5})x(\d{2,5}))");
        std::smatch m;
        if (!std::regex_match(window, m, form)) {
            std::fprintf(stderr, "--window expects WxH, for example 1280x720\n");
            return {std::nullopt, 2};
        }
        o.windowWidth = std::stoi(m[1]);
        o.windowHeight = std::stoi(m[2]);
        // The pattern alone lets small sizes through: "640x200" has the right form but stops here
        // on its height.
        if (o.windowWidth < 320 || o.windowHeight < 240) {
            std::fprintf(stderr, "--window must be at least 320x240\n");
            return {std::nullopt, 2};
        }
    }
    // Started with nothing to do on a machine with no display: play the headless demo.
    const bool noArguments = argc <= 1;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display; either windowing system is enough.
    const bool hasDisplay = (display != nullptr && *display != '\0') || (wayland != nullptr && *wayland != '\0');
    // Any argument at all rules the demo out, so "skyramp --fps 30" without a display does not
    // turn into it.
    if (noArguments && !hasDisplay) {
        o.demo = true;
        o.headless = true;
    }
    // These modes imply headless even when --headless was not given. --verify is known to have a
    // replay file by now.
    if (o.validateLevels || o.verify || !o.validateCourse.empty()) {
        o.headless = true;
    }
    return {o, 0};
}

}  // namespace app

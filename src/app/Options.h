// Options: the command line of `skyramp`.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;               // no window, silent audio, fixed frame time
    long frames = -1;                    // run this many frames, then exit (-1: no limit)
    std::string script;                  // automation console script ("-": standard input)
    std::string profile;                 // profile database path (empty: the default place)
    double fps = 60.0;                   // headless frames per second
    // The display settings for this run; unset ones come from the profile (Settings > Display).
    int windowWidth = 0;                 // px; 0: the stored size
    int windowHeight = 0;                // px
    std::string display;                 // windowed, fullscreen or borderless ("--fullscreen": borderless)
    std::string vsync;                   // on or off
    int frameCap = -1;                   // frames per second at most (1..1000), 0 no cap; -1: the stored cap
    std::string quality;                 // 3D picture cost: auto (low on a software rasteriser), low, high
    int uiScale = 0;                     // percent, 75..200; 0: the stored choice
    std::string screenshot;              // write a PNG of the window at `at` seconds, then exit
    double at = 2.0;                     // s of real time from start for `screenshot`
    int level = 0;                       // 1..10: start this level directly (0: the normal boot)
    int car = 1;                         // 1..10: the car for `level`
    bool autopilot = false;              // the autopilot drives the run
    std::string course;                  // play this custom course file directly (with `car`)
    std::string validateCourse;          // drive this custom course file headless and report
    std::string edit;                    // open the course editor on this custom course file
    bool validateLevels = false;         // drive every level headless and report
    bool demo = false;                   // the headless demo (chosen when nothing else is asked)
    int exportLevel = 0;                 // 1..10: write the best kept run of this level to exportFile
    std::string exportFile;
    int authorLevel = 0;                 // 1..10: record this level's author run into authorFile
    std::string authorFile;
    std::string replay;                  // play this replay file
    bool verify = false;                 // with `replay`: re-simulate headless and check it reproduces
};

// Parses argv. Returns the options, or an exit code when the program should stop at once
// (help, version, or a bad argument, whose message is already printed).
struct ParseOutcome {
    std::optional<Options> options;
    int exitCode = 0;
};
ParseOutcome parseOptions(int argc, char** argv);

}  // namespace app

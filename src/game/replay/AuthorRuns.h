// AuthorRuns: the author's run of each level (the autopilot with the medal car), made on first use and kept as a replay.
#pragma once

#include "engine/core/Engine.h"

#include <filesystem>
#include <functional>
#include <set>

namespace game {

// The medal rules' car: the author time is the autopilot's run with the fastest car.
inline constexpr int kAuthorCar = 6;

// Reached through engine.system<AuthorRuns>() (main thread). The program sets `record`; a game
// without it (tests, tools) makes no author runs, and the ghost of "author" stays away.
class AuthorRuns : public engine::EngineSystem {
public:
    explicit AuthorRuns(engine::Engine&) {}

    // Starts making `level`'s author run into `file` without holding up the frames (the program
    // drives it headless in a process of its own); false when it could not be started.
    std::function<bool(int level, const std::filesystem::path& file)> record;

    // Asks for `level`'s author run, kept at authorReplayPath(level), unless one was asked for in
    // this session already (made, on its way, or failed: a failing level is not retried each run).
    // True when it is under way now.
    bool request(int level);

private:
    std::set<int> asked_;
};

}  // namespace game

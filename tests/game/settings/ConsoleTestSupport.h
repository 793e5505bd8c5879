// ConsoleTestSupport: one console command run in-process on an engine of the test's own, no frames played.
#pragma once

#include "engine/core/Automation.h"
#include "engine/core/CommandContext.h"
#include "engine/core/Engine.h"

#include <sstream>
#include <string>
#include <vector>

namespace consoletest {

// The console's side of a command: the engine, and no frames to play.
struct Console : engine::CommandContext {
    // `install` registers the command (and its layer's others) on the engine's table.
    Console(std::string command, void (*install)(engine::Automation&)) : command(std::move(command)) {
        install(e.automation());
    }

    std::string command;  // the command `run` runs
    engine::Engine e;
    engine::Engine& engine() override { return e; }
    bool runFrames(long) override { return true; }
    bool runSeconds(double) override { return true; }
    bool screenshot(const std::string&, std::string&) override { return false; }
    void endSession() override {}

    // The command with the words of `line`.
    engine::AutomationResult run(const std::string& line) {
        std::istringstream words(line);
        std::vector<std::string> args;
        for (std::string w; words >> w;) {
            args.push_back(w);
        }
        return (*e.automation().command(command))(*this, args);
    }
};

}  // namespace consoletest

/*
 * Parses the command line, then runs the game, or returns the parser's exit code when there are no
 * options.
 */
#include "app/GameApp.h"
#include "app/GuardedRun.h"
#include "app/Options.h"

int main(int argc, char** argv) {
    return app::runGuarded([&] {
        app::ParseOutcome parsed = app::parseOptions(argc, argv);
        if (!parsed.options) {
            return parsed.exitCode;
        }
        return app::runGame(*parsed.options);
    });
}

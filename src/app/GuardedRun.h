// GuardedRun: the program's last line of defence, catching whatever escapes a run of the game.
#pragma once

#include <functional>

namespace app {

// The exit status of a run that an exception ended (EX_SOFTWARE of sysexits.h).
constexpr int kExitUnexpectedError = 70;

// Runs `body` and returns its exit status. An exception that escapes it, of any type, is logged
// under "app" and the installed profile store (if any) is flushed before kExitUnexpectedError is
// returned. Catching here is what unwinds the run's stack, so that every profile scope on it
// commits its writes: an exception nobody catches ends the process without unwinding.
int runGuarded(const std::function<int()>& body);

}  // namespace app

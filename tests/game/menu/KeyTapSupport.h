// KeyTapSupport: a key tapped for one frame and the focused widget's path, for key-only tests.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/host/HeadlessHost.h"
#include "engine/ui/FocusNavigator.h"

#include <string>

namespace keytest {

// Down for one frame, up for the next, as a player's tap.
inline void tap(engine::Engine& engine, engine::HeadlessHost& host, const char* key) {
    engine.input().setKey(key, true);
    host.runFrames(1);
    engine.input().setKey(key, false);
    host.runFrames(1);
}

// The focused widget's path, "-" for none.
inline std::string focusedPath(engine::Engine& engine) {
    engine::Object* o = engine.system<engine::FocusNavigator>().focused();
    return o != nullptr ? o->path() : std::string("-");
}

}  // namespace keytest

/*
 * Switches off touch on a panel's whole tree and remembers what it changed, by plain pointers, so
 * those graphics must outlive the restore call.
 */
#include "game/garage/PanelTouches.h"

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace game {
namespace {

void collect(engine::Object& o, std::vector<engine::Graphic*>& out) {
    for (engine::Graphic* g : o.getAll<engine::Graphic>()) {
        // Skipping graphics already off also keeps a repeated mute from recording one twice.
        if (g->raycastTarget) {
            g->raycastTarget = false;
            out.push_back(g);
        }
    }
    for (engine::Object* child : o.children()) {
        collect(*child, out);
    }
}

}  // namespace

void PanelTouches::mute(engine::Object* panel) {
    if (panel != nullptr) {
        collect(*panel, muted_);
    }
}

void PanelTouches::restore() {
    for (engine::Graphic* g : muted_) {
        g->raycastTarget = true;
    }
    muted_.clear();
}

}  // namespace game

/*
 * Hangs a child object with its own audio source under a crusher and stores source and clip in the
 * crusher's cycle, which uses them later.
 */
#include "game/scenes/CourseFeel.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/level/CrusherCycle.h"
#include "game/scenes/GameplayAudio.h"

namespace game {

void addCrusherWarning(engine::Object& crusher, CrusherCycle& cycle) {
    engine::Scene& s = crusher.scene();
    engine::Object& o = s.createObject("WarnSound", &crusher);
    cycle.warnSound = &o.add<engine::AudioSource>();
    cycle.warnClip = gameplay::clip(s, "crusher_warn");
}

}  // namespace game

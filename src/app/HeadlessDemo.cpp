#include "app/HeadlessDemo.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/host/Host.h"

#include <ostream>

namespace app {

int runHeadlessDemo(engine::Host& host, std::ostream& out) {
    engine::Engine& engine = host.engine();
    out << "Skyramp headless demo: no display found, running the game without a window.\n";
    const engine::Scene* shown = nullptr;
    const long frames = static_cast<long>(4.0 / host.frameTime());
    for (long f = 0; f < frames; ++f) {
        const engine::Scene* scene = engine.activeScene();
        if (scene != shown) {
            shown = scene;
            out << "  t=" << engine.time().realTime() << " s: scene " << scene->buildIndex() << " (" << scene->name()
                << "), " << scene->objectCount() << " objects\n";
        }
        if (!host.runFrame()) {
            break;
        }
    }
    out << "Ran " << engine.time().frameCount() << " frames (" << engine.time().realTime()
        << " s of game time); ended in scene '" << engine.activeScene()->name() << "'.\n";
    return 0;
}

}  // namespace app

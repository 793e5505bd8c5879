// HeadlessDemo: what `skyramp` plays with no display: level 1 driven by the autopilot, told as it goes.
#pragma once

#include <iosfwd>

namespace engine {
class Host;
}

namespace app {

int runHeadlessDemo(engine::Host& host, std::ostream& out);

}  // namespace app

// HeadlessDemo: what `skyramp` plays with no display: a short run that says what it did.
#pragma once

#include <iosfwd>

namespace engine {
class Host;
}

namespace app {

int runHeadlessDemo(engine::Host& host, std::ostream& out);

}  // namespace app

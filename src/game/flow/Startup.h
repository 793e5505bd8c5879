// Startup: the boot scene's loader; waits a moment, then brings in the menu in the background.
#pragma once

#include "engine/core/Component.h"

namespace game {

class Startup : public engine::Component {
public:
    void start() override;

private:
    engine::Sequence LoadYourAsyncScene();
};

}  // namespace game

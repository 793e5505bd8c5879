#include "engine/core/Engine.h"
#include "engine/host/HeadlessHost.h"

int main() {
    engine::Engine engine;
    engine::HeadlessHost host(engine);
    host.runFrames(10);
    return 0;
}

// Recorder: a component that logs every hook it receives, so order tests read as one list.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace test {

// Keeps only a reference to the log, so the log must outlive the component, including the
// onDisable and onDestroy it gets when its scene ends.
class Recorder : public engine::Component {
public:
    Recorder(std::vector<std::string>& log, std::string id) : log_(log), id_(std::move(id)) {}

    void awake() override { record("awake"); }
    void onEnable() override { record("onEnable"); }
    void start() override { record("start"); }
    void update() override { record("update"); }
    void fixedUpdate() override { record("fixedUpdate"); }
    void lateUpdate() override { record("lateUpdate"); }
    void onDisable() override { record("onDisable"); }
    void onDestroy() override { record("onDestroy"); }

    // Looked up at every hook, so it can be set after add(). Switching it off silences the three
    // per-frame hooks; start and the others are still logged.
    bool recordUpdates = true;

private:
    // Adds one line such as "a.awake".
    void record(const char* hook) {
        const std::string h = hook;
        if (!recordUpdates && (h == "update" || h == "fixedUpdate" || h == "lateUpdate")) {
            return;
        }
        log_.push_back(id_ + "." + h);
    }
    std::vector<std::string>& log_;
    std::string id_;
};

}  // namespace test

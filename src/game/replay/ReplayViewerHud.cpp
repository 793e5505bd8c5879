/*
 * Mirrors the playback onto the screen once a frame: the replay and its timed finish come from
 * ViewerSession, the position, mode, speed and camera from ReplayViewer. Both are only read, and
 * the text, bar and ticks are worked out afresh each time, so a seek or scene restart needs no
 * reset here. A text or bar pointer the scene leaves null is skipped.
 */
#include "game/replay/ReplayViewerHud.h"

#include "game/replay/ReplayViewer.h"
#include "game/trial/TimeText.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {
namespace {

std::string speedText(float speed) { return speed < 1.0f ? fmt::format("{:g}x", speed) : fmt::format("{:.0f}x", speed); }

// The lambda takes unsigned char because std::toupper is undefined for a negative char.
std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

}  // namespace

void ReplayViewerHud::lateUpdate() {
    if (viewer == nullptr || ReplayViewer::Instance != viewer) {
        return;
    }
    const Replay& replay = engine().system<ViewerSession>().replay();
    if (caption != nullptr) {
        // The trial's time of the finish (the crossing placed inside its step) once the viewer has
        // run through the replay; the file's whole steps until then.
        const std::optional<double> timed = engine().system<ViewerSession>().carry.finishTime;
        const std::string time = !replay.finished() ? "UNFINISHED" : trial::runTimeText(timed.value_or(replay.finishTime()));
        caption->text = fmt::format("REPLAY   LEVEL {}   CAR {}   {}", replay.start.level, replay.start.car, time);
    }
    // At least 1, since the bar and the ticks both divide by it.
    const int total = std::max(1, viewer->totalSteps());
    if (state != nullptr) {
        // The first match wins: a seek hides the other modes, and a run paused at its end reads
        // FINISH.
        const char* mode = viewer->seeking() ? "SEEKING" : viewer->atEnd() ? "FINISH" : viewer->paused() ? "PAUSED" : "PLAYING";
        state->text = fmt::format("{}  {}  {}\nSTEP {} / {}", mode, speedText(viewer->speed()),
                                  upper(viewerCameraName(viewer->camera())), viewer->steps(), total);
    }
    if (problem != nullptr) {
        problem->text = viewer->problem();
    }
    if (pauseCaption != nullptr) {
        pauseCaption->text = viewer->paused() ? "PLAY" : "PAUSE";
    }
    if (bar != nullptr) {
        bar->setFillAmount(std::clamp(static_cast<float>(viewer->steps()) / static_cast<float>(total), 0.0f, 1.0f));
    }
    const std::vector<int>& known = viewer->checkpointSteps();
    for (std::size_t k = 0; k < ticks.size(); ++k) {
        const bool shown = k < known.size();
        ticks[k]->setActive(shown);
        if (shown) {
            // Positions are measured from the bar's middle: step 500 of 2000 on an 800 px bar
            // gives (0.25 - 0.5) * 800 = -200.
            const float x = (static_cast<float>(known[k]) / static_cast<float>(total) - 0.5f) * barWidth;
            ticks[k]->transform().setLocalPosition({x, 0.0f, 0.0f});
        }
    }
    const int count = viewer->checkpointsTotal();
    for (std::size_t k = 0; k < cpButtons.size(); ++k) {
        const bool shown = static_cast<int>(k) < count;
        if (cpButtons[k]->activeSelf() != shown) {
            cpButtons[k]->setActive(shown);
        }
    }
}

}  // namespace game

/*
 * Fills the level-complete panel from the live TrialRun each time it is enabled, then animates the
 * medal badge. onEnable() writes the texts, colors and banners once and sets the badge's scale to
 * zero; update() grows it from there, with shown_ as the animation's clock. Without a finished run
 * only placeholders are written.
 */
#include "game/trial/ResultsPanel.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/replay/GhostTrack.h"
#include "game/trial/MedalLook.h"
#include "game/trial/TimeText.h"
#include "game/trial/TrialRun.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace game::trial {
namespace {

void write(engine::Text* t, const std::string& text) {
    if (t != nullptr) {
        t->text = text;
    }
}

std::string upper(std::string_view s) {
    std::string out(s);
    // The character is taken as unsigned because toupper is undefined for negative values other
    // than EOF.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
    return out;
}

// The next medal's line: what to beat for it, or that every medal is held.
std::string nextMedalLine(const TrialRun& run, Medal held) {
    if (!run.medals) {
        return "";
    }
    const std::optional<Medal> next = nextMedal(held);
    if (!next) {
        return "EVERY MEDAL WON";
    }
    return fmt::format("{}: BEAT {}", upper(medalName(*next)), runTimeText(*medalTime(*run.medals, *next)));
}

}  // namespace

void ResultsPanel::onEnable() {
    // Restarts the medal's landing, so it plays again at each showing.
    shown_ = 0.0f;
    const TrialRun* run = TrialRun::Instance;
    if (run == nullptr || !run->finished()) {
        // Completed without crossing the line (the console can do that): no time, so nothing to rank.
        write(runTime, "--:--.--");
        write(best, "");
        write(medalText, "");
        if (newRecord != nullptr) newRecord->setActive(false);
        if (medal != nullptr) medal->setActive(false);
        if (raceGhost != nullptr) raceGhost->setActive(false);
        write(ghost, "");
        return;
    }
    const double t = *run->clock().finishTime();
    write(runTime, runTimeText(t));
    const RunRecord& before = run->recordBefore();
    if (before.best) {
        write(best, fmt::format("BEST {}  {}", runTimeText(*before.best), splitText(t - *before.best)));
        if (best != nullptr) {
            best->color = t < *before.best ? glm::vec4{0.35f, 0.65f, 1.0f, 1.0f} : glm::vec4{1.0f, 0.45f, 0.45f, 1.0f};
        }
    } else {
        write(best, "FIRST FINISH");
    }
    if (newRecord != nullptr) {
        newRecord->setActive(run->newRecord());
    }
    const Medal earned = run->medal();
    if (medal != nullptr) {
        medal->setActive(run->medals.has_value());
        // The badge object may have no Image; it is then scaled but not tinted.
        if (auto* face = medal->get<engine::Image>()) {
            face->color = medalColor(earned);
        }
        // Starts at nothing, so the badge does not appear at full size before update() first runs.
        medal->transform().setLocalScale(glm::vec3(0.0f));
    }
    write(medalText, earned == Medal::None ? "NO MEDAL" : upper(trial::medalName(earned)));
    write(coins, fmt::format("COINS {} / {}", run->coinsCollected(), run->coinsTotal()));
    write(checkpoints, fmt::format("CHECKPOINTS {} / {}", run->checkpointsPassed(), run->checkpointsTotal()));
    // The next medal from the best held on this course, this run included.
    write(nextMedal, nextMedalLine(*run, std::max(earned, before.medal)));
    const std::optional<double> gap = run->ghostGap();
    // A gap exists only when the run has a ghost, so the ghost can be read here without its own
    // check.
    write(ghost, gap ? fmt::format("GHOST {}  {}", runTimeText(run->ghost->finishTime()), splitText(*gap)) : "");
    if (raceGhost != nullptr) {
        // A run resumed at a checkpoint gets no offer even when it set the record.
        raceGhost->setActive(run->newRecord() && !run->resumed());
    }
}

void ResultsPanel::update() {
    if (medal == nullptr || shown_ >= kMedalSeconds) {
        return;
    }
    // Unscaled time keeps the landing going at the same pace when game time is slowed or stopped.
    // The cap at kMedalSeconds makes the last step end at a scale of exactly 1.
    shown_ = std::min(shown_ + static_cast<float>(time().unscaledDeltaTime()), kMedalSeconds);
    // Out to 1.25 in the first two thirds, back to 1 in the last.
    const float u = shown_ / kMedalSeconds;
    // Halfway through the settling part, at u = 0.83, the scale is 1.25 - 0.25 * 0.5 = 1.125. Both
    // branches give 1.25 at u = 0.66, so there is no jump.
    const float scale = u < 0.66f ? 1.25f * (u / 0.66f) : 1.25f - 0.25f * ((u - 0.66f) / 0.34f);
    medal->transform().setLocalScale(glm::vec3(scale, scale, 1.0f));
}

}  // namespace game::trial

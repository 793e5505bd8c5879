#include "game/trial/TrialRun.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Text.h"
#include "game/course/CourseTrack.h"
#include "game/level/GamePlay.h"
#include "game/level/TimerSeconds.h"
#include "game/menu/MainMenu.h"
#include "game/replay/GhostTrack.h"
#include "game/trial/CourseDigest.h"
#include "game/trial/RecordBook.h"
#include "game/trial/SplitDisplay.h"
#include "game/trial/TimeText.h"
#include "vehicle/CarController.h"

#include <algorithm>

namespace game::trial {
namespace {

// A little beside and above the gate's volume still counts: the car's center is what is tested,
// and a car clipping the post has driven through.
constexpr float kOpeningMargin = 1.5f;
// No car covers this in one step (500 m/s): the car was put somewhere (a teleport, a restore
// point), and the line between is no path it drove.
constexpr float kLongestStep = 10.0f;

GatePlane gateOf(const engine::Object& o) {
    GatePlane g;
    g.center = o.transform().position();
    g.rotation = o.transform().rotation();
    if (const auto* box = o.get<engine::BoxCollider>()) {
        g.halfOpening = {box->size().x * 0.5f + kOpeningMargin, box->size().y + kOpeningMargin};
    }
    return g;
}

}  // namespace

void TrialRun::start() {
    Instance = this;
    findCourse();
}

// The course is built by the level's own set-up; its gates are looked for again at "go" when the
// set-up came after this one's.
void TrialRun::findCourse() {
    if (const CourseTrack* track = scene().findComponent<CourseTrack>()) {
        if (level == 0) {
            level = track->level();
            digest = courseDigest(track->course().file);
        }
        if (!medals && track->course().hasMedals) {
            medals = track->course().medals;
        }
    }
    if (level == 0) {
        level = MainMenu::levelNo;
    }
    checkpoints_.clear();
    for (engine::Object* o : scene().findAllWithTag("checkpoint")) {
        checkpoints_.push_back(gateOf(*o));
    }
    coins_.clear();
    for (engine::Object* o : scene().findAllWithTag("coin")) {
        coins_.push_back(o->handle());
    }
    finish_.reset();
    const std::vector<engine::Object*> finishes = scene().findAllWithTag("Finish");
    if (!finishes.empty()) {
        finish_ = gateOf(*finishes.front());
    }
    before_ = RecordBook::read(level, digest);
}

void TrialRun::begin() {
    started_ = true;
    findCourse();
    engine::Object* followed = car;
    if (followed == nullptr) {
        if (auto* player = vehicle::CarController::findPlayer(scene())) {
            followed = &player->object();
        }
    }
    car_ = followed != nullptr ? followed->handle() : engine::Handle<engine::Object>();
    last_ = carPosition();
    if (GamePlay::isCheck) {
        // The run bought back at a checkpoint goes on from the time it had there.
        clock_.start(carried.time);
        resumedAt_ = carried.time;
        resumed_ = true;
        for (double s : carried.splits) {
            clock_.addSplit(s);
        }
        passed_ = carried.gatesPassed;
        comparedWith_.checkpoints.assign(carried.splits.size(), std::nullopt);  // shown in the earlier scene
    } else {
        clock_.start();
        carried = {};
        RecordBook::noteAttempt(level, digest);
    }
}

glm::vec3 TrialRun::carPosition() const {
    const engine::Object* o = car_.get();
    return o != nullptr ? o->transform().position() : last_;
}

void TrialRun::fixedUpdate() {
    if (!started_) {
        if (!TimerSeconds::timerIsRunning) {
            return;
        }
        begin();
    }
    if (!clock_.running() || ended_) {
        return;
    }
    // The car stands where the last step left it: look for gates between there and where it was.
    const glm::vec3 now = carPosition();
    if (glm::distance(now, last_) <= kLongestStep) {
        passCheckpoints(last_, now);
        passFinish(last_, now);
    }
    last_ = now;
    clock_.countStep();
}

void TrialRun::passCheckpoints(const glm::vec3& before, const glm::vec3& after) {
    for (std::size_t k = 0; k < checkpoints_.size(); ++k) {
        const int index = static_cast<int>(k);
        if (std::find(passed_.begin(), passed_.end(), index) != passed_.end()) {
            continue;
        }
        if (const std::optional<float> f = checkpoints_[k].crossing(before, after)) {
            const double t = clock_.crossingTime(*f);
            passed_.push_back(index);
            clock_.addSplit(t);
            showSplit(clock_.splits().size() - 1, index, t);
            carried = {t, clock_.splits(), passed_};
        }
    }
}

void TrialRun::passFinish(const glm::vec3& before, const glm::vec3& after) {
    if (!finish_) {
        return;
    }
    const std::optional<float> f = finish_->crossing(before, after);
    if (!f) {
        return;
    }
    const double t = clock_.crossingTime(*f);
    clock_.finish(t);
    comparedWith_.finish = finishReference();
    showAgainst(t, comparedWith_.finish);
    medal_ = medals ? medalFor(*medals, t) : Medal::None;
    FinishedRun run{t, clock_.splits(), MainMenu::carNumber, medal_};
    newRecord_ = RecordBook::noteFinished(level, digest, run, t - resumedAt_);
    ended_ = true;
    carried = {};
}

void TrialRun::showSplit(std::size_t index, int gate, double t) {
    const std::optional<double> against = splitReference(index, gate);
    comparedWith_.checkpoints.resize(index);
    comparedWith_.checkpoints.push_back(against);
    showAgainst(t, against);
}

std::optional<double> TrialRun::splitReference(std::size_t index, int gate) const {
    if (replayed) {
        return shownAgainst && index < shownAgainst->checkpoints.size() ? shownAgainst->checkpoints[index] : std::nullopt;
    }
    return ghost != nullptr ? ghostSplit(gate) : bestSplit(index);
}

// The finish is compared with the ghost's or the best run's finish, whatever checkpoints either run took.
std::optional<double> TrialRun::finishReference() const {
    if (replayed) {
        return shownAgainst ? shownAgainst->finish : std::nullopt;
    }
    return ghost != nullptr ? std::optional<double>(ghost->finishTime()) : before_.best;
}

void TrialRun::showAgainst(double t, std::optional<double> against) {
    if (splitDisplay == nullptr) {
        return;
    }
    if (against) {
        splitDisplay->show(t - *against);
    } else if (replayed && !shownAgainst) {
        splitDisplay->showTime(t);  // what the run was compared with is not known: its own time
    }
}

std::optional<double> TrialRun::bestSplit(std::size_t index) const {
    // The best run's last split is its finish; a checkpoint's split is compared only with a checkpoint's.
    if (!before_.best || index + 1 >= before_.splits.size()) {
        return std::nullopt;
    }
    return before_.splits[index];
}

std::optional<double> TrialRun::ghostSplit(int gate) const {
    if (ghost == nullptr || gate < 0 || static_cast<std::size_t>(gate) >= checkpoints_.size()) {
        return std::nullopt;
    }
    return ghost->gateTime(gate, checkpoints_[static_cast<std::size_t>(gate)]);
}

std::optional<double> TrialRun::ghostGap() const {
    if (ghost == nullptr || !clock_.finishTime()) {
        return std::nullopt;
    }
    return *clock_.finishTime() - ghost->finishTime();
}

void TrialRun::update() {
    if (timeText != nullptr && started_) {
        timeText->text = runTimeText(clock_.elapsed());
    }
    if (failPanel != nullptr && failPanel->activeInHierarchy()) {
        lose();
    }
}

void TrialRun::lose() {
    if (started_ && !ended_) {
        ended_ = true;
        RecordBook::noteUnfinished(level, digest, clock_.elapsed() - resumedAt_);
    }
}

void TrialRun::onDestroy() {
    // A checkpoint restart carries the run on into the next scene: it has not ended.
    if (started_ && !ended_ && !GamePlay::isCheck) {
        RecordBook::noteUnfinished(level, digest, clock_.elapsed() - resumedAt_);
    }
    if (Instance == this) {
        Instance = nullptr;
    }
}

int TrialRun::coinsCollected() const {
    int n = 0;
    for (const auto& coin : coins_) {
        const engine::Object* o = coin.get();
        const auto* volume = o != nullptr ? o->get<engine::Collider>() : nullptr;
        n += volume != nullptr && !volume->enabled() ? 1 : 0;
    }
    return n;
}

RunRecord TrialRun::record() const { return RecordBook::read(level, digest); }

}  // namespace game::trial

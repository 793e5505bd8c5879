#include "game/level/PlayerScript.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/level/CustomCourseSlot.h"
#include "game/level/CarSelection.h"
#include "game/level/CheckpointController.h"
#include "game/level/GamePlay.h"
#include "game/level/Numbered.h"
#include "game/level/SetShown.h"
#include "game/level/SplashFeedback.h"
#include "game/level/StoredCoins.h"
#include "game/level/TimerSeconds.h"
#include "game/level/healthbar.h"
#include "game/menu/MainMenu.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"
#include "vehicle/CarCamera.h"
#include "vehicle/DriveButton.h"

#include <string>

namespace game {
namespace {

engine::Object* childOf(engine::Object* o, std::size_t k) { return o != nullptr ? o->child(k) : nullptr; }

// The trigger's own volume: its box, or whatever collider shape the course gave it.
void switchOffBox(engine::Object& o) {
    if (auto* box = o.get<engine::BoxCollider>()) {
        box->setEnabled(false);
    } else if (auto* any = o.get<engine::Collider>()) {
        any->setEnabled(false);
    }
}

void playSound(engine::Object& o) {
    if (auto* source = o.get<engine::AudioSource>()) {
        source->play();
    }
}

void enableAnimator(engine::Object* o) {
    if (o == nullptr) {
        return;
    }
    if (auto* animator = o->get<engine::Animator>()) {
        animator->setEnabled(true);
    }
}

GamePlay* run() { return GamePlay::Instance; }

// A camera view's slow-motion shot: what it shows (the dancer, or the trigger's child 0), and
// how long the slow motion and the normal-speed tail after it last.
struct SlowShot {
    bool dancer = false;
    bool hidesSecondChild = false;  // the trigger's child 1 goes as the shot begins
    bool sound = false;             // the trigger's own sound plays
    double slowSeconds = 0.4;
    double afterSeconds = 0.2;
};

// Stands for "every view" in the camera view sequence's list of shots.
constexpr int kEveryView = 0;

// The shot of view 4, 5, 8 or 24; any other number is the common shot.
const SlowShot& slowShot(int view) {
    static const SlowShot kDance{true, false, false, 0.3, 0.7};
    static const SlowShot kSwap{false, true, false, 0.3, 0.2};
    static const SlowShot kSounded{false, false, true, 0.4, 0.2};
    static const SlowShot kCommon{};
    switch (view) {
        case 4:
            return kDance;
        case 5:
        case 24:
            return kSwap;
        case 8:
            return kSounded;
        default:
            return kCommon;
    }
}

}  // namespace

void PlayerScript::start() {
    if (GamePlay::isCheck) {
        camView = CheckpointController::saveView;
    } else if (const std::int32_t* first = numbered(AssignCamviews, MainMenu::levelNo)) {
        camView = *first;
    } else if (playedCustomCourse(engine()) != nullptr) {
        camView = 0;  // a custom course numbers its views from 1
    }
}

void PlayerScript::update() { showCoins(); }

void PlayerScript::showCoins() {
    if (Coins != nullptr) {
        Coins->text = std::to_string(ProfileStore::readInt(ProfileKeys::kCoins));
    }
}

void PlayerScript::onCollisionEnter(const engine::Collision& collision) {
    if (collision.object().compareTag("fail") && run() != nullptr) {
        run()->LevelFail();
    }
}

void PlayerScript::onTriggerEnter(engine::Collider& other) {
    engine::Object& trigger = other.object();
    const std::string& tag = trigger.tag();
    if (tag == "camView") {
        startSequence(cameraViewSequence(trigger.handle()));
        return;
    }
    if (tag == "Finish") {
        startSequence(finishSequence(trigger.handle()));
        return;
    }
    if (tag == "noz") {
        startSequence(nitroSequence(trigger.handle()));
        return;
    }
    // The rest act at once; like a sequence, which does not start there, not for a car that is
    // inactive or on its way out.
    if (!object().activeInHierarchy() || object().destroyRequested()) {
        return;
    }
    if (tag == "fail" && run() != nullptr) {
        SplashFeedback::isSea(trigger) ? run()->LevelFailInSea() : run()->LevelFail();
    } else if (tag == "coin") {
        collectCoin(trigger);
    } else if (tag == "AnimChildOn" || tag == "AnimOn") {
        enableAnimator(trigger.child(0));
    }
}

// Each step tests camView when it is reached: an overlapping view may have raised it. The
// trigger may be gone after any wait, so it is looked up again through its handle.
engine::Sequence PlayerScript::cameraViewSequence(engine::Handle<engine::Object> trigger) {
    engine::Object* o = trigger.get();
    if (o == nullptr) {
        co_return;
    }
    switchOffBox(*o);
    camView = camView + 1;
    setShown(RandomCameraView, true);
    if (RandomCameraView != nullptr) {
        if (auto* animator = RandomCameraView->get<engine::Animator>()) {
            if (const std::string* parameter = numbered(CamViewsString, camView)) {
                animator->setBool(*parameter, true);
            }
        }
    }
    const engine::Handle<engine::Object> girl = dancegirl != nullptr ? dancegirl->handle() : engine::Handle<engine::Object>();
    const engine::Handle<engine::Object> cinema =
        RandomCameraView != nullptr ? RandomCameraView->handle() : engine::Handle<engine::Object>();
    // Views 4, 5 and 8 have their own shot, and then every view but 24 the common one (so those
    // three get two); view 24 has its own in place of the common one.
    for (const int view : {4, 5, 8, kEveryView}) {
        const bool common = view == kEveryView;
        if (!common && camView != view) {
            continue;
        }
        const SlowShot& shot = slowShot(common && camView == 24 ? 24 : view);
        engine::Object* scenery = shot.dancer ? girl.get() : childOf(trigger.get(), 0);
        if (shot.hidesSecondChild) {
            setShown(childOf(trigger.get(), 1), false);
        }
        if (engine::Object* t = trigger.get(); t != nullptr && shot.sound) {
            playSound(*t);
        }
        setShown(scenery, true);
        co_await engine::seconds(0.2);
        time().setTimeScale(0.3f);
        co_await engine::seconds(shot.slowSeconds);
        time().setTimeScale(1.0f);
        co_await engine::seconds(shot.afterSeconds);
        setShown(cinema.get(), false);
        setShown(shot.dancer ? girl.get() : childOf(trigger.get(), 0), false);
    }
}

// The finish holds the car, hands the screen to the complete panel and takes the car away.
engine::Sequence PlayerScript::finishSequence(engine::Handle<engine::Object> trigger) {
    TimerSeconds::timerIsRunning = false;
    healthbar::noZ = false;
    if (BreakBtn != nullptr) {
        BreakBtn->setPressed(true);
    }
    if (run() != nullptr) {
        setShown(run()->CarCanvas, false);
    }
    if (camm != nullptr) {
        camm->setTarget(nullptr);
    }
    co_await engine::seconds(0.5);
    setShown(childOf(trigger.get(), 0), true);
    setShown(childOf(trigger.get(), 1), false);
    if (run() != nullptr) {
        run()->LevelComplete();
    }
    // The car leaves the scene; this sequence ends with it.
    if (CarSelection::instance != nullptr) {
        setShown(numbered(CarSelection::instance->cars, MainMenu::carNumber), false);
    }
}

// The coin switches off and hides, shows its child 0 in its place and pays into the stored balance
// (on a shipped level).
void PlayerScript::collectCoin(engine::Object& coin) {
    switchOffBox(coin);
    if (auto* renderer = coin.get<engine::MeshRenderer>()) {
        renderer->setEnabled(false);
    }
    setShown(coin.findChild("Visual"), false);  // course coins spin on a child of their still volume
    setShown(coin.child(0), true);
    if (coinSound != nullptr) {
        coinSound->play();
    }
    // Custom courses pay nothing (docs/levels.md): a course of coins would otherwise print money.
    if (playedCustomCourse(engine()) == nullptr) {
        addStoredCoins(kCoinValue);
    }
}

// The nitro pick-up refills the meter, says so for 1.2 s and leaves the course.
engine::Sequence PlayerScript::nitroSequence(engine::Handle<engine::Object> trigger) {
    setShown(noZPanel, true);
    if (engine::Object* pickUp = trigger.get()) {
        setShown(pickUp->child(1), true);
        playSound(*pickUp);
    }
    healthbar::health = kNitroRefill;
    const engine::Handle<engine::Object> panel = noZPanel != nullptr ? noZPanel->handle() : engine::Handle<engine::Object>();
    co_await engine::seconds(0.2);
    setShown(trigger.get(), false);
    co_await engine::seconds(1.0);
    setShown(panel.get(), false);
}

}  // namespace game

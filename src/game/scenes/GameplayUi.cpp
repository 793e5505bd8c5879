// The gameplay scene's screen: the driving HUD, the on-screen driving controls, the countdown, the
// panels and the loading overlay. Every object the player touches has a path of names
// (docs/gameplay.md lists them).
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/Loading2.h"
#include "game/controls/ControlPlaces.h"
#include "game/controls/buttonsetGamePlay.h"
#include "game/flow/SoundController.h"
#include "game/scenes/GameplayCanvas.h"
#include "game/scenes/GameplayHud.h"
#include "game/scenes/GameplayPanels.h"
#include "game/scenes/GameplayScreen.h"
#include "game/scenes/UiKit.h"
#include "game/trial/ProgressBar.h"
#include "game/trial/ResultsPanel.h"
#include "game/trial/Speedometer.h"
#include "game/trial/SplitDisplay.h"
#include "game/trial/TrialRun.h"
#include "vehicle/DriveButton.h"
#include "vehicle/DriveControls.h"
#include "vehicle/SteeringWheel.h"
#include "vehicle/TouchArea.h"

#include <fmt/format.h>

#include <algorithm>

namespace game::gameplay {
namespace {

using engine::Image;
using engine::Object;
using engine::Scene;
using engine::Text;
using glm::vec2;
using glm::vec4;

using ui::button;
using ui::fill;
using ui::widget;

// The driving screen writes everything in bold, to read at a glance over the course.
Text& label(Scene& s, const std::string& name, Object* parent, vec2 pos, vec2 size, const std::string& text,
            float fontSize, vec4 c = palette::kText) {
    // The last argument to ui::label makes the text bold. ui::label is left out of the using
    // declarations above, so a plain label call here means this one.
    return ui::label(s, name, parent, pos, size, text, fontSize, c, true);
}

// A full-screen layer whose children are laid out in screen pixels; a background takes every
// touch, so nothing beneath a shown panel can be pressed.
Object& layer(Scene& s, const std::string& name, vec4 background, bool shown) {
    // With the zero position and the origin at the corner, a child at {640, 360} stands in the
    // middle of the 1280 by 720 screen, and y grows upwards.
    Object& o = widget(s, name, nullptr, {0.0f, 0.0f}, {kScreenWidth, kScreenHeight}, {0.0f, 0.0f});
    // A background with alpha 0, as the HUD and the driving canvas use, gets neither a picture nor
    // a pointer handler, so the layer itself takes no touches.
    if (background.a > 0.0f) {
        fill(o, background, Image::Shape::Rectangle);
        o.add<engine::PointerHandler>();
    }
    o.setActive(shown);
    return o;
}

// Children of the card are measured from its center, so its top edge is at height / 2: a card 510
// high has its title at y 195, and rows with a negative y lie in the lower half.
Object& card(Scene& s, Object& parent, const std::string& title, vec4 titleColor, float height) {
    Object& c = widget(s, "Card", &parent, {kScreenWidth * 0.5f, kScreenHeight * 0.5f}, {620.0f, height});
    fill(c, palette::kPanel, Image::Shape::RoundedPanel, 26.0f);
    label(s, "Title", &c, {0.0f, height * 0.5f - 60.0f}, {580.0f, 70.0f}, title, 48.0f, titleColor);
    return c;
}

// The messages share one place on the card, so only one should be shown at a time. They start
// hidden, and the OK button of the checkpoint panel hides them again.
engine::Object& message(Scene& s, Object& parent, const std::string& name, const std::string& text) {
    Text& t = label(s, name, &parent, {0.0f, 20.0f}, {560.0f, 90.0f}, text, 30.0f, palette::kText);
    t.object().setActive(false);
    return t.object();
}

// The quick retry, under a panel's restart: the same level at once, without the intro.
engine::Button& retryButton(Scene& s, Object& card, float y) {
    return button(s, "Retry", &card, {0.0f, y}, {360.0f, 70.0f}, "RETRY  [R]", palette::kAction, 32.0f);
}

// The speed at the bottom center, between the wheel and the pedals: the number, its unit and a bar
// that fills with it.
void buildSpeedometer(Scene& s, Object& hud) {
    Object& box = widget(s, "Speedometer", &hud, {kScreenWidth * 0.5f, 52.0f}, {220.0f, 76.0f});
    fill(box, palette::kGlass, Image::Shape::RoundedPanel, 22.0f);
    auto& speed = box.add<trial::Speedometer>();
    speed.value = &label(s, "Speed", &box, {-30.0f, 8.0f}, {130.0f, 50.0f}, "0", 42.0f);
    speed.unit = &label(s, "Unit", &box, {62.0f, 2.0f}, {80.0f, 30.0f}, "KM/H", 20.0f, palette::kSoftText);
    Object& groove = widget(s, "Groove", &box, {0.0f, -26.0f}, {190.0f, 10.0f});
    fill(groove, palette::kTrack, Image::Shape::RoundedPanel, 5.0f);
    // The bar has the groove's place and size and comes after it, so it is drawn on top and covers
    // the groove as far as it is filled.
    Object& bar = widget(s, "Bar", &box, {0.0f, -26.0f}, {190.0f, 10.0f});
    speed.bar = &fill(bar, palette::kChoice, Image::Shape::RoundedPanel, 5.0f);
    speed.bar->setFillAmount(0.0f);
}

// The course from start to finish under the clock: checkpoints as ticks, the best run as a pale
// dot, the car as a green one.
void buildProgressBar(Scene& s, Object& hud) {
    // Positions on the strip are measured from its center, so with a width of 420 the start is at
    // -210 and the finish at 210. ProgressBar is given the same width so that its markers can use
    // this scale.
    constexpr float kWidth = 420.0f;
    constexpr std::size_t kMostCheckpoints = 8;
    Object& strip = widget(s, "Progress", &hud, {kScreenWidth * 0.5f, kScreenHeight - 104.0f}, {kWidth, 10.0f});
    fill(strip, palette::kTrack, Image::Shape::RoundedPanel, 5.0f);
    auto& progress = strip.add<trial::ProgressBar>();
    progress.width = kWidth;
    Object& done = widget(s, "Done", &strip, {0.0f, 0.0f}, {kWidth, 10.0f});
    progress.fill = &fill(done, palette::kGo, Image::Shape::RoundedPanel, 5.0f);
    progress.fill->setFillAmount(0.0f);
    // The course's number of checkpoints is not known here, so eight ticks are made in advance,
    // hidden at the strip's center, and handed over in order from Checkpoint1 to Checkpoint8.
    for (std::size_t k = 0; k < kMostCheckpoints; ++k) {
        Object& tick = widget(s, fmt::format("Checkpoint{}", k + 1), &strip, {0.0f, 0.0f}, {4.0f, 20.0f});
        fill(tick, palette::kText, Image::Shape::Rectangle);
        tick.setActive(false);
        progress.checkpointMarkers.push_back(&tick);
    }
    Object& finish = widget(s, "Finish", &strip, {kWidth * 0.5f, 0.0f}, {6.0f, 24.0f});
    fill(finish, palette::kGold, Image::Shape::Rectangle);
    Object& best = widget(s, "Best", &strip, {-kWidth * 0.5f, 0.0f}, {16.0f, 16.0f});
    fill(best, {0.75f, 0.80f, 0.95f, 0.7f}, Image::Shape::Circle);
    best.setActive(false);
    progress.bestMarker = &best;
    Object& car = widget(s, "Car", &strip, {-kWidth * 0.5f, 0.0f}, {20.0f, 20.0f});
    fill(car, palette::kGo, Image::Shape::Circle);
    progress.carMarker = &car;
}

// The run's account beside the complete panel's buttons.
void buildResults(Scene& s, Object& complete) {
    constexpr float kHeight = 560.0f;
    // The card spans x 50 to 570, as it is 520 wide around 310. The button card is later moved to
    // 900 and starts at 590, so 20 pixels stay between them; widening one means moving the other.
    Object& c = widget(s, "Results", &complete, {310.0f, kScreenHeight * 0.5f}, {520.0f, kHeight});
    fill(c, palette::kPanel, Image::Shape::RoundedPanel, 26.0f);
    // The component goes on the complete layer, not on this card, because buildGameplayScene looks
    // it up on the panel object.
    auto& results = complete.add<trial::ResultsPanel>();
    Object& banner = widget(s, "NewRecord", &c, {0.0f, 236.0f}, {340.0f, 56.0f});
    fill(banner, palette::kGold, Image::Shape::RoundedPanel, 18.0f);
    label(s, "Label", &banner, {0.0f, 0.0f}, {330.0f, 50.0f}, "NEW RECORD", 34.0f, palette::kInk);
    banner.setActive(false);
    results.newRecord = &banner;
    label(s, "Caption", &c, {0.0f, 186.0f}, {400.0f, 30.0f}, "RUN TIME", 22.0f, palette::kSoftText);
    results.runTime = &label(s, "RunTime", &c, {0.0f, 140.0f}, {460.0f, 70.0f}, "00:00.00", 62.0f);
    results.best = &label(s, "Best", &c, {0.0f, 88.0f}, {480.0f, 40.0f}, "", 28.0f, palette::kSoftText);
    Object& medal = widget(s, "Medal", &c, {0.0f, 0.0f}, {120.0f, 120.0f});
    fill(medal, palette::kGold, Image::Shape::Circle);
    Object& ring = widget(s, "Ring", &medal, {0.0f, 0.0f}, {120.0f, 120.0f});
    fill(ring, {1.0f, 1.0f, 1.0f, 0.5f}, Image::Shape::Ring).ringWidth = 8.0f;
    results.medal = &medal;
    results.medalText = &label(s, "MedalName", &c, {0.0f, -82.0f}, {400.0f, 40.0f}, "", 32.0f);
    results.coins = &label(s, "Coins", &c, {0.0f, -132.0f}, {460.0f, 36.0f}, "", 26.0f, palette::kGold);
    results.checkpoints = &label(s, "Checkpoints", &c, {0.0f, -172.0f}, {460.0f, 36.0f}, "", 26.0f);
    results.nextMedal = &label(s, "NextMedal", &c, {0.0f, -226.0f}, {480.0f, 36.0f}, "", 26.0f, palette::kChoice);
}

}  // namespace

// Builds the driving overlay, shown from the start, and returns pointers to the parts that the
// run's components change. Places near the top are written as an offset from kScreenHeight and
// those on the right as an offset from kScreenWidth, so they keep their margin if the constants
// change. What appears only at a given moment, such as the warnings, the split and the skip
// button, is built hidden.
Hud buildHud(Scene& s) {
    Hud h;
    Object& hud = layer(s, "HUD", {0, 0, 0, 0}, true);
    h.root = &hud;

    Object& coins = widget(s, "CoinBox", &hud, {130.0f, kScreenHeight - 42.0f}, {220.0f, 56.0f});
    fill(coins, palette::kGlass, Image::Shape::RoundedPanel, 28.0f);
    Object& icon = widget(s, "Icon", &coins, {-80.0f, 0.0f}, {42.0f, 42.0f});
    fill(icon, palette::kGold, Image::Shape::Circle).texture = "ui/coin";
    h.coins = &label(s, "Coins", &coins, {18.0f, 0.0f}, {160.0f, 50.0f}, "0", 30.0f, palette::kGold);

    Object& top = widget(s, "Top", &hud, {kScreenWidth * 0.5f, kScreenHeight - 50.0f}, {300.0f, 84.0f});
    fill(top, palette::kGlass, Image::Shape::RoundedPanel, 22.0f);
    label(s, "LevelCaption", &top, {-80.0f, 18.0f}, {120.0f, 30.0f}, "LEVEL", 20.0f, palette::kSoftText);
    h.levelNo = &label(s, "LevelNo", &top, {-80.0f, -14.0f}, {120.0f, 40.0f}, "01", 34.0f);
    h.clock = &label(s, "Clock", &top, {60.0f, 0.0f}, {170.0f, 60.0f}, "00:00", 44.0f);
    Text& warning = label(s, "TimeOut", &hud, {kScreenWidth * 0.5f, kScreenHeight - 120.0f}, {420.0f, 50.0f},
                          "HURRY UP!", 36.0f, palette::kDanger);
    warning.object().setActive(false);
    h.timeOut = &warning.object();

    // The nitro meter: a bar that empties from the right.
    Object& meterBack = widget(s, "NitroBack", &hud, {kScreenWidth - 330.0f, kScreenHeight - 42.0f}, {220.0f, 26.0f});
    fill(meterBack, palette::kGlass, Image::Shape::RoundedPanel, 13.0f);
    // The bar lies exactly over its background and starts empty. addRunComponents puts the
    // healthbar on this object, the one with the bar's Image, and not on the background.
    Object& meter = widget(s, "Nitro", &hud, {kScreenWidth - 330.0f, kScreenHeight - 42.0f}, {220.0f, 26.0f});
    fill(meter, palette::kNitro, Image::Shape::RoundedPanel, 13.0f).setFillAmount(0.0f);
    label(s, "Caption", &meter, {0.0f, 28.0f}, {220.0f, 26.0f}, "NITRO", 20.0f, palette::kSoftText);
    h.nitroMeter = &meter;
    Text& full = label(s, "NoZPanel", &hud, {kScreenWidth * 0.5f, kScreenHeight * 0.5f + 150.0f}, {520.0f, 60.0f},
                       "NITRO FULL!", 44.0f, palette::kNitro);
    full.object().setActive(false);
    h.noZPanel = &full.object();
    Text& checkpoint = label(s, "CheckpointMsg", &hud, {kScreenWidth * 0.5f, kScreenHeight * 0.5f + 90.0f},
                             {520.0f, 60.0f}, "CHECKPOINT!", 44.0f, palette::kGo);
    checkpoint.object().setActive(false);
    h.checkpointMsg = &checkpoint.object();

    // The three buttons stand 70 apart and are 60 wide, which leaves 10 between them. The last one
    // ends on the left at 1060, just where the nitro bar ends on the right, so a fourth button or
    // a wider bar needs the row moved.
    h.pause = &button(s, "Pause", &hud, {kScreenWidth - 50.0f, kScreenHeight - 42.0f}, {60.0f, 60.0f}, "", palette::kGlass);
    Object& pauseIcon = widget(s, "Icon", &h.pause->object(), {0.0f, 0.0f}, {34.0f, 34.0f});
    fill(pauseIcon, palette::kText, Image::Shape::Rectangle).texture = "ui/pause";
    // The icon covers part of the button; unless it ignores touches, it could take the press meant
    // for the button beneath.
    pauseIcon.get<Image>()->raycastTarget = false;
    h.camera = &button(s, "Camera", &hud, {kScreenWidth - 120.0f, kScreenHeight - 42.0f}, {60.0f, 60.0f}, "CAM",
                       palette::kGlass, 18.0f);
    h.control = &button(s, "Control", &hud, {kScreenWidth - 190.0f, kScreenHeight - 42.0f}, {60.0f, 60.0f}, "CTRL",
                        palette::kGlass, 18.0f);

    // The run time sits to the left of the clock, the split under it for its two seconds.
    Object& run = widget(s, "RunTimeBox", &hud, {kScreenWidth * 0.5f - 265.0f, kScreenHeight - 50.0f}, {200.0f, 64.0f});
    fill(run, palette::kGlass, Image::Shape::RoundedPanel, 22.0f);
    label(s, "Caption", &run, {0.0f, 20.0f}, {180.0f, 22.0f}, "RUN", 18.0f, palette::kSoftText);
    h.runTime = &label(s, "RunTime", &run, {0.0f, -8.0f}, {190.0f, 40.0f}, "00:00.00", 32.0f);
    h.split = &label(s, "Split", &hud, {kScreenWidth * 0.5f - 265.0f, kScreenHeight - 140.0f}, {200.0f, 48.0f}, "0.00",
                     40.0f);
    h.split->object().setActive(false);

    buildSpeedometer(s, hud);
    buildProgressBar(s, hud);

    engine::Button& skip = button(s, "Skip", &hud, {kScreenWidth - 110.0f, 60.0f}, {170.0f, 60.0f}, "SKIP >>", palette::kAction);
    skip.object().setActive(false);
    h.skip = &skip.object();
    return h;
}

// Builds the on-screen controls on a layer that starts hidden; showing it later also runs the
// engine-start hook that buildGameplayScene puts on the root. The controls are created in the
// order of kControlPlaces, and c.buttons keeps them by that index for the code that wires them.
// DriveControls, the touch handling and the player's layout come last, once the buttons they work
// with exist.
DrivingCanvas buildDrivingCanvas(Scene& s) {
    DrivingCanvas c;
    Object& canvas = layer(s, "CarCanvas", {0, 0, 0, 0}, false);
    c.root = &canvas;
    // First child, so drawn under every control: the course itself, where a touch shows hidden controls.
    Object& area = widget(s, "TouchArea", &canvas, {0.0f, 0.0f}, {kScreenWidth, kScreenHeight}, {0.0f, 0.0f});
    // The picture is fully transparent but has to be there, as an object without one is not
    // reached by touches.
    fill(area, {0.0f, 0.0f, 0.0f, 0.0f}, Image::Shape::Rectangle);
    // The designed places are the layout editor's too, so a stored layout means the same place.
    for (std::size_t k = 0; k < kControlPlaces.size(); ++k) {
        const ControlPlace& place = kControlPlaces[k];
        Object& o = widget(s, place.name, &canvas, place.position, place.size);
        o.transform().setLocalScale(glm::vec3(kLayoutScale));
        fill(o, {1.0f, 1.0f, 1.0f, kControlOpacity}, place.shape, 60.0f);
        // Places without a caption get no label. The caption must not be null, as its first
        // character is read. The font is 27 percent of the height, so a control 100 high has text
        // of size 27.
        if (place.caption[0] != '\0') {
            label(s, "Label", &o, {0.0f, 0.0f}, place.size, place.caption, place.size.y * 0.27f, {0.05f, 0.07f, 0.15f, 1.0f});
        }
        // The index itself becomes the action, so kControlPlaces and DriveAction must keep the
        // same order, and c.buttons needs a slot for each place. Reordering only one of them would
        // make controls do each other's work.
        const auto action = static_cast<vehicle::DriveAction>(k);
        if (action == vehicle::DriveAction::SteeringWheel) {
            o.add<vehicle::SteeringWheel>();
        } else if (action == vehicle::DriveAction::Nitro) {
            // The player's nitro control only reports press and release; the boost itself is the
            // meter's to give (RaceButton below), so an empty meter can take it back.
            o.add<engine::EventTrigger>();
        } else {
            o.add<vehicle::DriveButton>(action);
        }
        c.buttons[k] = &o;
    }
    c.brake = c.buttons[1]->get<vehicle::DriveButton>();

    const glm::vec2 nitroSize = kControlPlaces[5].size;
    // A child of the nitro control with the same size, so it covers it completely. It starts
    // hidden, and the healthbar gets it as NosBtnz.
    Object& empty = widget(s, "Empty", c.buttons[5], {0.0f, 0.0f}, nitroSize);
    fill(empty, {0.15f, 0.15f, 0.2f, 0.8f}, Image::Shape::Circle);
    label(s, "Label", &empty, {0.0f, 0.0f}, nitroSize, "EMPTY", nitroSize.y * 0.2f, palette::kSoftText);
    empty.add<engine::PointerHandler>();  // an empty meter takes the touch from the control beneath
    empty.setActive(false);
    c.nosBtnz = &empty;

    // No picture, so no finger reaches it: only the meter presses it.
    Object& race = s.createObject("RaceButton", &canvas);
    // It carries the nitro action, which the visible control was not given above.
    c.raceButton = &race.add<vehicle::DriveButton>(vehicle::DriveAction::Nitro);

    c.controls = &canvas.add<vehicle::DriveControls>();
    c.controls->controls = c.buttons;
    c.controls->touchArea = &area;
    area.add<vehicle::TouchArea>().controls = c.controls;
    // After the mode has picked the wheel or the steer buttons, the player's layout.
    canvas.add<buttonsetGamePlay>().btn = c.buttons;
    return c;
}

// Builds the five full-screen layers, each hidden, and returns pointers to them and to their
// buttons. No game action is attached here: wirePanelButtons does that, and only the OK button of
// the checkpoint panel is handled on the spot. The two numbers are just printed, the price in two
// places and the reward in one.
Panels buildPanels(Scene& s, int checkpointPrice, int levelReward) {
    Panels p;
    Object& pause = layer(s, "PausePanel", palette::kDim, false);
    pause.add<SoundController>();  // all sound holds while the game is paused
    // Buttons 70 high stand 90 apart, so 20 remain between them. The last one ends at -245 and the
    // card at -255; another row needs a taller card.
    Object& pauseCard = card(s, pause, "PAUSED", palette::kText, 510.0f);
    p.resume = &button(s, "Resume", &pauseCard, {0.0f, 60.0f}, {360.0f, 70.0f}, "RESUME", palette::kGo, 32.0f);
    p.pauseRestart = &button(s, "Restart", &pauseCard, {0.0f, -30.0f}, {360.0f, 70.0f}, "RESTART", palette::kAction, 32.0f);
    p.pauseRetry = &retryButton(s, pauseCard, -120.0f);
    p.pauseMenu = &button(s, "Menu", &pauseCard, {0.0f, -210.0f}, {360.0f, 70.0f}, "MENU", palette::kQuiet, 32.0f);
    p.pause = &pause;
    pause.add<engine::FocusScope>().firstFocus = {&p.resume->object()};

    Object& fail = layer(s, "LevelFailPanel", palette::kDim, false);
    Object& failCard = card(s, fail, "LEVEL FAILED", palette::kDanger, 550.0f);
    p.failCheckpoint = &button(s, "Checkpoint", &failCard, {0.0f, 70.0f}, {460.0f, 80.0f}, "", palette::kGo);
    label(s, "Caption", &p.failCheckpoint->object(), {-40.0f, 0.0f}, {360.0f, 70.0f}, "RESUME AT CHECKPOINT", 26.0f);
    label(s, "Price", &p.failCheckpoint->object(), {175.0f, 0.0f}, {90.0f, 60.0f}, std::to_string(checkpointPrice), 28.0f,
          palette::kGold);
    p.failRestart = &button(s, "Restart", &failCard, {0.0f, -30.0f}, {360.0f, 70.0f}, "RESTART", palette::kAction, 32.0f);
    p.failRetry = &retryButton(s, failCard, -120.0f);
    p.failMenu = &button(s, "Menu", &failCard, {0.0f, -210.0f}, {360.0f, 70.0f}, "MENU", palette::kQuiet, 32.0f);
    p.fail = &fail;
    fail.add<engine::FocusScope>().firstFocus = {&p.failCheckpoint->object(), &p.failRestart->object()};

    Object& complete = layer(s, "LevelCompletePanel", palette::kDim, false);
    Object& completeCard = card(s, complete, "LEVEL COMPLETE!", palette::kGold, 570.0f);
    label(s, "Reward", &completeCard, {0.0f, 110.0f}, {400.0f, 60.0f}, fmt::format("+{} COINS", levelReward), 40.0f,
          palette::kGold);
    p.completeNext = &button(s, "Next", &completeCard, {0.0f, 20.0f}, {360.0f, 70.0f}, "NEXT LEVEL", palette::kGo, 32.0f);
    p.completeRestart = &button(s, "Restart", &completeCard, {0.0f, -70.0f}, {360.0f, 70.0f}, "REPLAY", palette::kAction, 32.0f);
    p.completeRetry = &retryButton(s, completeCard, -160.0f);
    p.completeMenu = &button(s, "Menu", &completeCard, {0.0f, -250.0f}, {360.0f, 70.0f}, "MENU", palette::kQuiet, 32.0f);
    // An empty object for the level lock, which buildPieces adds; as a child of the panel it is
    // active only when the panel is.
    p.unlock = &s.createObject("Unlock", &complete);
    // The buttons move right to make room for the run's account on the left.
    completeCard.transform().setLocalPosition({kScreenWidth * 0.5f + 260.0f, kScreenHeight * 0.5f, 0.0f});
    buildResults(s, complete);
    p.complete = &complete;
    complete.add<engine::FocusScope>().firstFocus = {&p.completeNext->object(), &p.completeRestart->object()};

    Object& checkpoint = layer(s, "CheckpointPanel", palette::kDim, false);
    Object& checkpointCard = card(s, checkpoint, "CHECKPOINT", palette::kText, 320.0f);
    p.noCoins = &message(s, checkpointCard, "NoCoins", fmt::format("You need {} coins.", checkpointPrice));
    p.noCheckpoint = &message(s, checkpointCard, "NoCheckpoint", "No checkpoint reached yet.");
    p.noTime = &message(s, checkpointCard, "NoTime", "No time left.");
    engine::Button& ok = button(s, "Ok", &checkpointCard, {0.0f, -90.0f}, {240.0f, 64.0f}, "OK", palette::kAction, 30.0f);
    // The panel only tells; closing it hides every message with it, for the next refusal.
    Object* panelObject = &checkpoint;
    // The pointers are copied into an array that the handler captures by value, because `p` is a
    // local and is gone by the time the button is pressed.
    std::array<Object*, 3> messages{p.noCoins, p.noCheckpoint, p.noTime};
    ok.onClick.push_back([panelObject, messages] {
        for (Object* m : messages) {
            m->setActive(false);
        }
        panelObject->setActive(false);
    });
    p.checkpoint = &checkpoint;
    checkpoint.add<engine::FocusScope>().firstFocus = {&ok.object()};

    // With alpha 1 the background hides the scene completely, and as a layer with a background it
    // also takes the touches.
    Object& loading = layer(s, "Loading", {0.04f, 0.06f, 0.14f, 1.0f}, false);
    label(s, "Title", &loading, {kScreenWidth * 0.5f, 420.0f}, {800.0f, 100.0f}, "SKYRAMP", 84.0f, palette::kGold);
    Object& track = widget(s, "Track", &loading, {kScreenWidth * 0.5f, 300.0f}, {640.0f, 30.0f});
    fill(track, palette::kGlass, Image::Shape::RoundedPanel, 15.0f);
    Object& barObject = widget(s, "Bar", &loading, {kScreenWidth * 0.5f, 300.0f}, {640.0f, 30.0f});
    auto& bar = fill(barObject, palette::kAction, Image::Shape::RoundedPanel, 15.0f);
    bar.setFillAmount(0.0f);
    Text& percent = label(s, "Percent", &loading, {kScreenWidth * 0.5f, 250.0f}, {200.0f, 50.0f}, "00%", 32.0f);
    auto& progress = loading.add<Loading2>();
    progress.load = &bar;
    progress.Percen = &percent;
    p.loading = &loading;
    return p;
}

// Joins the trial run to the HUD that buildHud made. TrialRun goes on the run object, where
// buildGameplayScene looks it up for the ghost.
void addTrialRun(Object& runObject, const Hud& hud, Object* failPanel) {
    // Placed on the HUD's root, which is shown, because the split text itself starts hidden.
    auto& split = hud.root->add<trial::SplitDisplay>();
    split.text = hud.split;
    auto& run = runObject.add<trial::TrialRun>();
    run.timeText = hud.runTime;
    run.splitDisplay = &split;
    run.failPanel = failPanel;
}

// Returns the displays in the order they are counted, 3 at index 0 and GO! at index 3. The layer
// is shown from the start, but its four texts are hidden and lie in one place, so the countdown is
// shown by switching on one at a time.
std::array<engine::Object*, 4> buildCountdown(Scene& s) {
    std::array<Object*, 4> displays{};
    Object& root = layer(s, "Counting", {0, 0, 0, 0}, true);
    const std::array<const char*, 4> names{"Three", "Two", "One", "Go"};
    const std::array<const char*, 4> texts{"3", "2", "1", "GO!"};
    for (std::size_t k = 0; k < 4; ++k) {
        Text& t = label(s, names[k], &root, {kScreenWidth * 0.5f, kScreenHeight * 0.5f + 40.0f}, {600.0f, 260.0f},
                        texts[k], 220.0f, k == 3 ? palette::kGo : palette::kGold);
        // The source gets no clip here, so one has to be set before the display is shown; GamePlay
        // is given the voices by addRunComponents.
        auto& voice = t.object().add<engine::AudioSource>();
        voice.playOnEnable = true;  // each step speaks as it is shown
        t.object().setActive(false);
        displays[k] = &t.object();
    }
    return displays;
}

}  // namespace game::gameplay

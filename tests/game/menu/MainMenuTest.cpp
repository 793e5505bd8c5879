// The menu controller on the real menu scene: commands, showroom, purchase, coins, control mode,
// starting a level.
#include "MenuTestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/level/PlayerScript.h"
#include "game/profile/ProfileStore.h"
#include "vehicle/DriveControls.h"

#include <array>
#include <vector>

using game::MainMenu;
using game::ProfileStore;
using menutest::MenuWorld;

namespace {

// The order is that of the children under MainMenu, and the digits of the panel strings below
// follow it: "1010000" means Home and Mode are active. A panel moved in the scene has to move here
// too.
constexpr std::array<const char*, 7> kPanels{"Home", "Showroom", "Mode", "LevelMap", "Settings", "Quit", "Loading"};

// Which of the seven panels are active, as a string of 0/1 in child order.
std::string panelState(MenuWorld& w) {
    // Reads the panels by child index and checks the name at that index, so a reordered scene
    // fails by name instead of giving digits for the wrong panels. It uses a panel's own active
    // flag, not its visibility in the hierarchy.
    std::string s;
    for (std::size_t k = 0; k < kPanels.size(); ++k) {
        engine::Object* child = w.at("MainMenu").child(k);
        EXPECT_EQ(child->name(), kPanels[k]);
        s += child->activeSelf() ? '1' : '0';
    }
    return s;
}

}  // namespace

// Runs a command on a fresh menu per row and compares the whole panel string, so a panel opened or
// closed by mistake shows up as well as the intended one.
TEST(MainMenu, EachCommandShowsOnlyWhatItsRowNamesAndAlwaysClicks) {
    struct Case {
        const char* command;
        const char* panels;  // after the command, from the opening state (home only)
        int carNumber;       // after it (carNumber starts at 5)
    };
    // Home is open at the start, so a command that does not touch it keeps the leading 1:
    // "selectcar" gives "1010000". "play" gives just the Loading digit, because the showroom
    // follows after a delay. "backfrommode" is the one row that replaces car 5, with car 1.
    const std::vector<Case> cases{
        {"backfrommode", "1100000", 1}, {"backfromcar", "1000000", 5}, {"settingback", "1000000", 5},
        {"no", "1000000", 5},           {"setting", "1000100", 5},     {"selectcar", "1010000", 5},
        {"backfromlevel", "1010000", 5}, {"Levels", "1001000", 5},     {"play", "0000001", 5},
        {"exit", "0000010", 5},
        // Not commands: exact and case-sensitive, so these only click.
        {"levels", "1000000", 5}, {"LEVELS", "1000000", 5}, {"Play", "1000000", 5}, {"", "1000000", 5},
        {" play", "1000000", 5},  {"bogus", "1000000", 5},
    };
    for (const Case& c : cases) {
        MenuWorld w;
        w.enterMenu();
        ASSERT_EQ(panelState(w), "1000000");
        MainMenu::carNumber = 5;
        // Silenced first, so that a playing source afterwards can come only from this command.
        w.clickSource().stop();
        w.menu().MenuSelection(c.command);
        EXPECT_TRUE(w.clickSource().isPlaying()) << '"' << c.command << '"';
        EXPECT_EQ(panelState(w), c.panels) << '"' << c.command << '"';
        EXPECT_EQ(MainMenu::carNumber, c.carNumber) << '"' << c.command << '"';
        // This holds for "exit" too: it opens the Quit panel, and the quit itself waits for "yes".
        EXPECT_FALSE(w.engine.app().quitRequested()) << '"' << c.command << '"';
    }
}

TEST(MainMenu, YesQuitsAndTheFourLinksOpenTheirConfiguredAddresses) {
    MenuWorld w;
    std::vector<std::string> opened;
    // Takes the place of the real opener and collects the addresses in call order, which is why
    // opened[0] to opened[3] line up with the order of the commands below.
    w.engine.app().setUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    w.enterMenu();
    // The addresses are set on the running menu, after its first frame, so the commands have to
    // read them when they are called.
    w.menu().policyUrl = "https://example.org/privacy";
    w.menu().rateusUrl = "https://example.org/store";
    w.menu().moreUrl = "https://example.org/more";
    w.menu().adUrl = "https://example.org/ad";
    for (const char* c : {"policy", "rateus", "more", "ad"}) {
        w.menu().MenuSelection(c);
    }
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened[0], w.menu().policyUrl);
    EXPECT_EQ(opened[1], w.menu().rateusUrl);
    EXPECT_EQ(opened[2], w.menu().moreUrl);
    EXPECT_EQ(opened[3], w.menu().adUrl);
    for (const std::string& url : opened) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    }
    // A page that is not a web address is never handed on.
    w.menu().policyUrl = "file:///etc/passwd";
    w.menu().MenuSelection("policy");
    EXPECT_EQ(opened.size(), 4u);

    // Checked just before "yes", so that the request seen afterwards cannot stem from one of the
    // links.
    EXPECT_FALSE(w.engine.app().quitRequested());
    w.menu().MenuSelection("yes");
    EXPECT_TRUE(w.engine.app().quitRequested());
}

// The shipped data configures no web address, so none of the four link buttons shows; a
// configured address shows its button.
TEST(MainMenu, ALinkButtonShowsOnlyWithAConfiguredAddress) {
    MenuWorld w;
    w.enterMenu();
    for (const char* path : {"MainMenu/Settings/Policy", "MainMenu/Home/RateUs", "MainMenu/Home/More", "MainMenu/Home/Ad"}) {
        // The button's own flag is read, not shown(): Settings is closed at this point, so Policy
        // would count as hidden whatever its own state.
        EXPECT_FALSE(w.at(path).activeSelf()) << path;
    }
    // Loaded by hand rather than through enterMenu(), which would run the first frame at once. The
    // address has to be in place before that frame.
    w.engine.scenes().loadSceneNow(game::kMenuScene);
    w.at("MainMenu").get<MainMenu>()->moreUrl = "https://example.org/more";
    w.host.runFrames(1);
    EXPECT_TRUE(w.at("MainMenu/Home/More").activeSelf());
    EXPECT_FALSE(w.at("MainMenu/Home/Ad").activeSelf());
}

// Leaves stale values behind before entry, then raises the same flags again while the menu runs:
// entry drops the old ones, and the running menu acts on the new ones.
TEST(MainMenu, SceneEntryResetsTimeCameraViewsAndAdvertFlags) {
    MenuWorld w;
    w.engine.time().setTimeScale(0.0f);
    game::PlayerScript::camView = 7;
    MainMenu::RewardedAd = true;  // earned in another scene: no effect here
    MainMenu::RewardedAdfail = true;
    w.enterMenu();
    w.host.runFrames(2);
    EXPECT_EQ(w.engine.time().timeScale(), 1.0f);
    EXPECT_EQ(game::PlayerScript::camView, 0);
    EXPECT_EQ(ProfileStore::readInt("coins"), 0);
    EXPECT_FALSE(w.shown("MainMenu/NoNetMsg"));

    // Raised while the menu runs: paid exactly once, and a failure shows its message.
    MainMenu::RewardedAd = true;
    MainMenu::RewardedAdfail = true;
    // Three frames for one reward: a flag that was not cleared on payment would pay again and
    // leave 300 coins instead of 100.
    w.host.runFrames(3);
    EXPECT_EQ(ProfileStore::readInt("coins"), 100);
    EXPECT_FALSE(MainMenu::RewardedAd);
    EXPECT_TRUE(w.shown("MainMenu/NoNetMsg"));
    w.menu().Close();
    EXPECT_FALSE(w.shown("MainMenu/NoNetMsg"));
}

TEST(MainMenu, PlayShowsTheLoadingPanelThenTheShowroomWithCarOneAfterNineTenths) {
    MenuWorld w;
    w.enterMenu();
    // Any car but 1 would do; it makes the change to car 1 visible when the showroom opens.
    MainMenu::carNumber = 6;
    w.click("MainMenu/Home/Play");
    EXPECT_TRUE(w.shown("MainMenu/Loading"));
    EXPECT_FALSE(w.shown("MainMenu/Home"));
    // The two runs bracket the 0.9 s delay at 60 frames a second: 50 frames are 0.83 s, and 56 are
    // 0.93 s.
    w.host.runFrames(50);  // 0.83 s
    EXPECT_FALSE(w.shown("MainMenu/Showroom"));
    w.host.runFrames(6);  // past 0.9 s
    EXPECT_FALSE(w.shown("MainMenu/Loading"));
    EXPECT_TRUE(w.shown("MainMenu/Showroom"));
    EXPECT_EQ(MainMenu::carNumber, 1);
    for (int n = 1; n <= 10; ++n) {
        const std::string car = "MainMenu/Showroom/Turntable/Car" + std::to_string(n);
        const std::string light = "MainMenu/Showroom/Lights/Light" + std::to_string(n);
        EXPECT_EQ(w.shown(car), n == 1) << car;
        EXPECT_EQ(w.shown(light), n == 1) << light;
    }
    EXPECT_EQ(w.text("MainMenu/Showroom/Price/Value"), "OWNED");
}

TEST(MainMenu, ArrowsWrapAroundAndOnlyCarsNotOwnedShowTheBuyButton) {
    MenuWorld w;
    // The profile keys count from zero while car numbers count from one, so car n is stored as
    // "car" followed by n - 1. Car 1 has no key written here and still counts as owned.
    ProfileStore::writeInt("car3", 1);  // car 4 owned
    w.enterMenu();
    w.menu().MenuSelection("play");
    w.seconds(1.0);
    // Forward through all ten and round again; the price follows the car.
    const std::vector<int> expected{2, 3, 4, 5, 6, 7, 8, 9, 10, 1};
    // The click and the checks share one step without a frame between them, so the arrow has to
    // update car, buttons and price at once. Carprice counts from zero as well: car 2 costs
    // Carprice[1].
    for (int n : expected) {
        w.click("MainMenu/Showroom/Right");
        ASSERT_EQ(MainMenu::carNumber, n);
        const bool owned = n == 1 || n == 4;
        EXPECT_EQ(w.shown("MainMenu/Showroom/Buy"), !owned) << "car " << n;
        EXPECT_EQ(w.shown("MainMenu/Showroom/Select"), owned) << "car " << n;
        EXPECT_TRUE(w.shown("MainMenu/Showroom/Turntable/Car" + std::to_string(n)));
        EXPECT_EQ(w.text("MainMenu/Showroom/Price/Value"), owned ? "OWNED" : std::to_string(w.menu().Carprice[n - 1]));
    }
    w.click("MainMenu/Showroom/Left");
    EXPECT_EQ(MainMenu::carNumber, 10);
    w.click("MainMenu/Showroom/Left");
    EXPECT_EQ(MainMenu::carNumber, 9);

    // Car 7 shows the buy button until "car6" is 1.
    MainMenu::carNumber = 7;
    // The number was set directly, so SelectCar() is called to bring the showroom in line with it.
    // The second call below picks up the new ownership the same way.
    w.menu().SelectCar();
    EXPECT_TRUE(w.shown("MainMenu/Showroom/Buy"));
    ProfileStore::writeInt("car6", 1);
    w.menu().SelectCar();
    EXPECT_FALSE(w.shown("MainMenu/Showroom/Buy"));

    // A car number from outside the showroom's range shows no car and does not crash.
    MainMenu::carNumber = 0;
    // The step leaves 0 alone instead of turning it into 1, and car 7, on show until now,
    // disappears as well.
    w.menu().CarNumberIncrease();
    EXPECT_EQ(MainMenu::carNumber, 0);
    for (int n = 1; n <= 10; ++n) {
        EXPECT_FALSE(w.shown("MainMenu/Showroom/Turntable/Car" + std::to_string(n)));
    }
}

TEST(MainMenu, BuyingAtExactlyThePriceSucceedsAndOneCoinShortChangesNothing) {
    struct Case {
        int coinsShort;  // the balance is the price minus this
        bool bought;
    };
    // Tests both sides of the limit: for a price P, a balance of P buys the car and leaves 0,
    // while P - 1 stays P - 1 and "car1" still reads 0.
    for (const Case c : {Case{0, true}, Case{1, false}}) {
        MenuWorld w;
        w.enterMenu();
        w.menu().MenuSelection("play");
        w.seconds(1.0);
        w.click("MainMenu/Showroom/Right");  // car 2
        const int price = w.menu().Carprice[1];
        // At a price of 0 the second case would start from a balance of -1 and no longer test a
        // purchase that is one coin short.
        ASSERT_GT(price, 0);
        ProfileStore::writeInt("coins", price - c.coinsShort);
        w.host.runFrames(1);
        // The arrow click above may still be sounding, so the source is stopped to tie the check
        // to the purchase.
        w.clickSource().stop();
        w.click("MainMenu/Showroom/Buy");
        EXPECT_TRUE(w.clickSource().isPlaying()) << "the purchase clicks, bought or not";
        w.host.runFrames(1);
        EXPECT_EQ(ProfileStore::readInt("car1"), c.bought ? 1 : 0);
        EXPECT_EQ(ProfileStore::readInt("coins"), c.bought ? 0 : price - c.coinsShort);
        EXPECT_EQ(w.shown("MainMenu/SuccessMsg"), c.bought);
        EXPECT_EQ(w.shown("MainMenu/NotEnoughMsg"), !c.bought);
        EXPECT_EQ(w.shown("MainMenu/Showroom/Select"), c.bought);
        EXPECT_EQ(w.shown("MainMenu/Showroom/Buy"), !c.bought);
        EXPECT_EQ(w.text("MainMenu/Showroom/Price/Value"), c.bought ? "OWNED" : std::to_string(price));
        // The message box covers the showroom; its button closes all three.
        w.click(c.bought ? "MainMenu/SuccessMsg/Box/Close" : "MainMenu/NotEnoughMsg/Box/Close");
        EXPECT_FALSE(w.shown("MainMenu/SuccessMsg"));
        EXPECT_FALSE(w.shown("MainMenu/NotEnoughMsg"));
    }
}

// Just one frame runs after the touch, so a display that refreshed a frame late would still show
// 100000.
TEST(MainMenu, EveryCoinDisplayShowsTheNewBalanceInTheFrameOfThePurchase) {
    MenuWorld w;
    w.enterMenu();
    w.menu().MenuSelection("play");
    w.seconds(1.0);
    w.click("MainMenu/Showroom/Right");
    ProfileStore::writeInt("coins", 100000);
    w.host.runFrames(1);
    // The touch arrives as input and is handled at the start of the frame, before the update.
    const auto center = w.at("MainMenu/Showroom/Buy").get<engine::RectTransform>()->center();
    // Both phases are queued before the frame runs, unlike click(), which calls the event system
    // directly and so outside a frame.
    w.engine.input().pushPointer({0, engine::PointerPhase::Down, center});
    w.engine.input().pushPointer({0, engine::PointerPhase::Up, center});
    w.host.runFrames(1);
    const std::string expected = std::to_string(100000 - w.menu().Carprice[1]);
    ASSERT_EQ(ProfileStore::readInt("coins"), 100000 - w.menu().Carprice[1]);
    // Every "Coins/Value" of the scene, wherever it sits, and the menu's own list.
    int displays = 0;
    // Searches the scene by name instead of trusting the menu's own list. A display missing from
    // totalCoins then shows up as a stale text or as a count that differs from the list's size.
    for (engine::Object* o : w.scene().allObjects()) {
        if (o->name() == "Value" && o->parent() != nullptr &&
            (o->parent()->name() == "Coins" || o->parent()->name() == "Balance")) {
            EXPECT_EQ(o->get<engine::Text>()->text, expected) << o->path();
            ++displays;
        }
    }
    EXPECT_EQ(displays, static_cast<int>(w.menu().totalCoins.size()));
    for (engine::Text* t : w.menu().totalCoins) {
        EXPECT_EQ(t->text, expected) << t->object().path();
    }
}

TEST(MainMenu, ControlModeIsStoredShownAndAppliedAgainOnTheNextVisit) {
    using vehicle::ControlMode;
    using vehicle::DriveControls;
    MenuWorld w;
    const std::string wheelMark = "MainMenu/Settings/Controls/Steering/Mark";
    const std::string buttonsMark = "MainMenu/Settings/Controls/Buttons/Mark";
    // The mode belongs to the engine, while the choice is kept in the profile under "control". The
    // test sets the two at odds to see which one wins on entry.
    DriveControls::setControlMode(w.engine, ControlMode::Buttons);  // left from elsewhere: an absent key means the wheel
    w.enterMenu();
    // The marks lie inside the Settings panel, and shown() needs the parents active too, so the
    // panel has to be open before they are checked.
    w.menu().MenuSelection("setting");
    EXPECT_EQ(DriveControls::controlMode(w.engine), ControlMode::SteeringWheel);
    EXPECT_TRUE(w.shown(wheelMark));
    EXPECT_FALSE(w.shown(buttonsMark));

    w.click("MainMenu/Settings/Controls/Buttons");
    EXPECT_EQ(ProfileStore::readInt("control"), 1);
    EXPECT_EQ(DriveControls::controlMode(w.engine), ControlMode::Buttons);
    EXPECT_FALSE(w.shown(wheelMark));
    EXPECT_TRUE(w.shown(buttonsMark));

    // Changes the engine's mode but not the stored 1, so the next entry has to bring Buttons back
    // from the profile.
    DriveControls::setControlMode(w.engine, ControlMode::SteeringWheel);
    w.enterMenu();
    w.menu().MenuSelection("setting");
    EXPECT_EQ(DriveControls::controlMode(w.engine), ControlMode::Buttons);
    EXPECT_TRUE(w.shown(buttonsMark));
    EXPECT_FALSE(w.shown(wheelMark));

    w.click("MainMenu/Settings/Controls/Steering");
    EXPECT_EQ(ProfileStore::readInt("control"), 0);
    EXPECT_EQ(DriveControls::controlMode(w.engine), ControlMode::SteeringWheel);
    EXPECT_TRUE(w.shown(wheelMark));
}

TEST(MainMenu, ALevelButtonRecordsTheLevelAtOnceAndLoadsTheLevelSixTenthsLater) {
    MenuWorld w;
    w.enterMenu();
    w.menu().MenuSelection("Levels");
    w.clickSource().stop();
    w.click("MainMenu/LevelMap/Level1");
    EXPECT_TRUE(w.clickSource().isPlaying());
    EXPECT_EQ(MainMenu::levelNo, 1);
    EXPECT_TRUE(w.shown("MainMenu/Loading"));
    // The click counts as time zero: 34 frames are 0.57 s, and the four more below make 38, or
    // 0.63 s, just past the delay.
    w.host.runFrames(34);  // 0.57 s
    EXPECT_EQ(w.scene().buildIndex(), game::kMenuScene);
    EXPECT_EQ(w.gameplayBuilds, 0);
    w.host.runFrames(4);  // past 0.6 s
    EXPECT_EQ(w.scene().buildIndex(), game::kGameplayScene);
    EXPECT_EQ(w.gameplayBuilds, 1);
    EXPECT_EQ(MainMenu::levelNo, 1);

    // No level outside 1..10 is ever started.
    w.enterMenu();
    // 0 and 11 are the nearest numbers outside the range, and -3 covers the negative side.
    for (int bad : {0, 11, -3}) {
        w.clickSource().stop();
        w.menu().LevelFunction(bad);
        EXPECT_TRUE(w.clickSource().isPlaying()) << "a refused level still clicks: " << bad;
    }
    // Longer than the 0.6 s loading delay, so a level started by mistake would have replaced the
    // menu by now. The 1 in levelNo is left from the first half and must not be overwritten.
    w.seconds(1.0);
    EXPECT_EQ(w.scene().buildIndex(), game::kMenuScene);
    EXPECT_EQ(MainMenu::levelNo, 1);
}

TEST(MainMenu, BackFromTheModePanelShowsCarOneInTheShowroom) {
    MenuWorld w;
    // Select is shown for owned cars only. Without this key car 3 would offer Buy, and the click
    // on Select below could not lead to the Mode panel.
    ProfileStore::writeInt("car2", 1);  // car 3 owned
    w.enterMenu();
    w.menu().MenuSelection("play");
    // Waits past the 0.9 s loading panel, so that the showroom and its arrows are there to click.
    w.seconds(1.0);
    w.click("MainMenu/Showroom/Right");
    w.click("MainMenu/Showroom/Right");
    w.click("MainMenu/Showroom/Select");
    EXPECT_TRUE(w.shown("MainMenu/Mode"));
    EXPECT_FALSE(w.shown("MainMenu/Showroom"));
    w.click("MainMenu/Mode/Back");
    // The number drops from 3 to 1, and the checks below make sure that the turntable was redrawn
    // to match.
    EXPECT_EQ(MainMenu::carNumber, 1);
    EXPECT_TRUE(w.shown("MainMenu/Showroom"));
    EXPECT_FALSE(w.shown("MainMenu/Mode"));
    EXPECT_TRUE(w.shown("MainMenu/Showroom/Turntable/Car1"));
    EXPECT_FALSE(w.shown("MainMenu/Showroom/Turntable/Car3"));
    EXPECT_EQ(w.text("MainMenu/Showroom/Price/Value"), "OWNED");
}

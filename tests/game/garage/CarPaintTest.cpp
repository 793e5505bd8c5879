// Paint outlasts the run: the garage stores each painted material's color, and the next run's
// shared materials start with it, in the showroom and in play. Each engine has its own library,
// which installGarage makes and CarPaint::of only finds.
#include "GarageTestSupport.h"

#include "engine/render/MeshRenderer.h"
#include "game/garage/CarPaint.h"
#include "game/profile/ProfileStore.h"

#include <unistd.h>

using game::ProfileStore;
using garagetest::bytes;
using garagetest::expectColor;

namespace {

// A profile file of its own, removed afterwards.
struct ProfileFile {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("skyramp-paint-" + std::to_string(::getpid()) + ".db");
    // SQLite may keep -wal and -shm files beside the database, so these go too; remove does not
    // fail on a file that is not there. The test declares this object before its runs, so their
    // stores are closed by the time it deletes.
    ~ProfileFile() {
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(path.string() + suffix);
        }
    }
};

// One run of the game on that profile: the menu with the garage open on car `car`.
struct GameRun {
    engine::KeyValueStore store;
    engine::Engine engine;
    engine::HeadlessHost host{engine};
    explicit GameRun(const std::filesystem::path& path, int car) : store(path) {
        // The store must be current before installGame, because the paint library takes the stored
        // colors when it is made. carNumber is static and has to be set before the menu scene
        // loads, or a value from an earlier run would be used.
        engine::KeyValueStore::setCurrent(&store);
        engine::Log::setEcho(false);
        game::installGame(engine);
        game::MainMenu::carNumber = car;
        engine.scenes().loadSceneNow(game::kMenuScene);
        host.runFrames(1);
        engine.system<engine::EventSystem>().click(*engine.activeScene()->findPath("MainMenu/Home/Garage"));
        host.runFrames(1);
    }
    ~GameRun() {
        // The scene is unloaded while the store is still current, so components that use the
        // profile as they shut down still find it.
        engine.scenes().unloadAll();
        engine::KeyValueStore::setCurrent(nullptr);
    }
    game::VehicleSelection& garage() { return *engine.activeScene()->findPath("MainMenu/Garage")->get<game::VehicleSelection>(); }
};

}  // namespace

TEST(CarPaint, PaintChosenInOneRunIsOnTheCarInTheNext) {
    ProfileFile file;
    {
        GameRun first(file.path, 3);
        first.garage().ChangeColor("teal");
        // With car 3 open and rim style 5 chosen, a rim color is stored under both index 2 and
        // index 5. The colors are kept as four decimal bytes, red, green, blue and alpha, and the
        // teal's alpha of 0 is kept as well.
        ProfileStore::writeInt("rim", 5);
        first.garage().ChangeColorDisk("orange");
        EXPECT_EQ(ProfileStore::readText("paintBody2"), "5,77,77,0");
        EXPECT_EQ(ProfileStore::readText("paintRim2"), "161,63,0,255");
        EXPECT_EQ(ProfileStore::readText("paintRim5"), "161,63,0,255");
    }
    // The first run has ended with its scope, so its colors can come only from the file. This run
    // opens car 1, which shows that car 3's paint is loaded without car 3 being chosen.
    GameRun second(file.path, 1);
    game::CarPaint& paint = game::CarPaint::of(second.engine);
    expectColor(paint.bodyMaterials()[2]->getColor("_EmissionColor"), bytes(5, 77, 77, 0), "car 3 body");
    expectColor(paint.rimMaterials()[5]->color(), bytes(161, 63, 0, 255), "rim style 5");
    // Untouched materials start with their defaults.
    expectColor(paint.bodyMaterials()[0]->getColor("_EmissionColor"), bytes(255, 5, 0, 255), "car 1 body");
    expectColor(paint.rimMaterials()[3]->color(), bytes(106, 106, 106, 255), "rim style 3");
    // The showroom draws with them.
    auto* body = second.engine.activeScene()->findPath("MainMenu/Showroom/Turntable/Car3/Body")->get<engine::MeshRenderer>();
    // Compares the pointers, not the colors: the mesh must use the library's own material, so that
    // a later repaint shows on it.
    EXPECT_EQ(body->material(), paint.bodyMaterials()[2]);
}

TEST(CarPaint, AStoredColorThatIsNotFourBytesLeavesTheDefault) {
    // The entries break the format in different ways: too few or too many numbers, one above 255
    // or below 0, a word, spaces after the commas, and a stray character at the end.
    for (const char* bad : {"", "1,2,3", "1,2,3,4,5", "256,0,0,255", "-1,0,0,0", "red", "1, 2, 3, 4", "1,2,3,4x"}) {
        engine::KeyValueStore store{std::filesystem::path()};
        engine::KeyValueStore::setCurrent(&store);
        engine::Log::setEcho(false);
        ProfileStore::writeText("paintBody0", bad);
        ProfileStore::writeText("paintRim0", bad);
        engine::Engine engine;
        game::installGame(engine);
        game::CarPaint& paint = game::CarPaint::of(engine);
        expectColor(paint.bodyMaterials()[0]->getColor("_EmissionColor"), paint.bodyDefaults()[0], std::string("body ") + bad);
        expectColor(paint.rimMaterials()[0]->color(), paint.rimDefaults()[0], std::string("rim ") + bad);
        engine::KeyValueStore::setCurrent(nullptr);
    }
}

TEST(CarPaint, EachEngineHasItsOwnLibrary) {
    engine::KeyValueStore store{std::filesystem::path()};
    engine::KeyValueStore::setCurrent(&store);
    engine::Log::setEcho(false);
    engine::Engine first;
    engine::Engine second;
    game::installGame(first);
    game::installGame(second);
    game::CarPaint& a = game::CarPaint::of(first);
    game::CarPaint& b = game::CarPaint::of(second);
    EXPECT_NE(&a, &b);
    EXPECT_EQ(&a, first.findSystem<game::CarPaint>());
    // Paints the first engine's material directly. The second engine must still show its default,
    // which it could not if the two libraries shared material objects.
    a.bodyMaterials()[0]->setColor("_EmissionColor", bytes(5, 77, 77, 0));
    expectColor(b.bodyMaterials()[0]->getColor("_EmissionColor"), b.bodyDefaults()[0], "the other engine's car 1 body");
    EXPECT_NE(a.bodyMaterials()[0], b.bodyMaterials()[0]);
    engine::KeyValueStore::setCurrent(nullptr);
}

TEST(CarPaintDeathTest, AskingBeforeInstallGarageMadeItStopsTheProgram) {
    engine::Engine engine;
    // EXPECT_DEATH runs the call in a child process and matches the text against what that process
    // writes to its error output, so this test itself carries on.
    EXPECT_DEATH(game::CarPaint::of(engine), "before installGarage made it");
    EXPECT_EQ(engine.findSystem<game::CarPaint>(), nullptr) << "it never makes the library";
}

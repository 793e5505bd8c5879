// What a level builds dies with its scene: no mesh of a gameplay scene outlives it.
#include "../level/GameplaySceneSupport.h"

#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct HeldMesh {
    std::weak_ptr<engine::Mesh> mesh;
    std::string object;
};

std::vector<HeldMesh> sceneMeshes(engine::Scene& scene) {
    std::vector<HeldMesh> out;
    for (engine::Object* o : scene.allObjects()) {
        for (engine::MeshRenderer* r : o->getAll<engine::MeshRenderer>()) {
            if (r->mesh != nullptr) {
                out.push_back({r->mesh, o->name()});
            }
        }
    }
    return out;
}

TEST(SceneMemory, TheMeshesOfALevelAreReleasedWhenItsSceneEnds) {
    for (int level : {1, 10}) {
        std::vector<HeldMesh> meshes;
        {
            leveltest::GameplayRun run(level);
            run.frames(2);
            meshes = sceneMeshes(run.scene());
            ASSERT_GT(meshes.size(), 50u) << "level " << level;
            // Back to the menu, as the player goes.
            run.engine.scenes().loadSceneNow(game::kMenuScene);
            for (const HeldMesh& m : meshes) {
                EXPECT_TRUE(m.mesh.expired()) << "level " << level << ": the mesh of '" << m.object
                                              << "' outlived its scene";
            }
        }
    }
}

}  // namespace

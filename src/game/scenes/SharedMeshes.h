// SharedMeshes: one mesh per look for the items of one course build, made at its first read.
#pragma once

#include "engine/render/Mesh.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace game {

// Every coin of a course looks the same, as does every nitro can and each kind of sparkle, so
// they share one mesh: one upload and one copy in memory instead of one per item. The mesh is
// made `later`, so a run that never draws never makes it.
class SharedMeshes {
public:
    std::shared_ptr<engine::Mesh> get(const std::string& look, std::function<std::shared_ptr<engine::Mesh>()> make) {
        std::shared_ptr<engine::Mesh>& mesh = meshes_[look];
        if (!mesh) {
            mesh = engine::Mesh::later(look, std::move(make));
        }
        return mesh;
    }

private:
    std::map<std::string, std::shared_ptr<engine::Mesh>> meshes_;
};

}  // namespace game

// TrackMeshes: the courses' furniture, built in code: water, islands, pick-ups, arches, a ship,
// a kick ball and props.
#pragma once

#include "engine/render/Mesh.h"

#include <memory>

namespace game {

// A sea of `size` × `size` m at y = 0 with a faceted swell; draw it with a transparent material
// with `wave` set.
std::shared_ptr<engine::Mesh> waterMesh(float size, int cells, unsigned seed = 7);
// A grassy island with a sandy shore, `radius` m, its top at y = 0 (for the sea under a course).
std::shared_ptr<engine::Mesh> islandMesh(float radius, float height, unsigned seed = 3);
// A gold coin standing upright facing ±Z, `radius` m, its center at the origin.
std::shared_ptr<engine::Mesh> coinMesh(float radius = 0.6f);
// A nitro can standing on y = 0.
std::shared_ptr<engine::Mesh> nitroCanMesh(float height = 1.2f);
// A checkpoint arch over a road of `width` m (parts: 0 frame, 1 glowing band).
std::shared_ptr<engine::Mesh> checkpointArchMesh(float width = 10.0f);
// The chequered finish arch over a road of `width` m (parts: 0 frame, 1 banner).
std::shared_ptr<engine::Mesh> finishArchMesh(float width = 10.0f);
// A ship of about `length` m, bow toward -Z, waterline at y = 0.
std::shared_ptr<engine::Mesh> shipMesh(float length = 40.0f);
// A kick ball of `radius` m, centered at the origin.
std::shared_ptr<engine::Mesh> ballMesh(float radius = 1.0f);

enum class PropKind { PineTree, RoundTree, Rock, Cone, Flag, Building, Crate, Tyres };
// A prop standing on y = 0; `seed` varies trees, rocks and buildings.
std::shared_ptr<engine::Mesh> propMesh(PropKind kind, unsigned seed = 1);

}  // namespace game

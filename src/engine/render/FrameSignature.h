// FrameSignature: a hash of everything a frame's picture depends on, so that the window host can
// tell a frame that would look exactly like the last one and present nothing new instead of
// drawing a still picture again (an idle menu then costs next to nothing).
#pragma once

#include "engine/core/Fnv1a.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

class Scene;
class UiGeometry;

class FrameSignature {
public:
    void addBytes(const void* data, std::size_t size);
    template <class T>
        requires std::is_trivially_copyable_v<T>
    void add(const T& value) {
        addBytes(&value, sizeof(T));
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = kFnv1aSeed;  // FNV-1a, 64 bits
};

// The 3D stage of `scene`: active cameras, lights, mesh renderers (mesh, place, materials) and
// the render settings; `time` counts only while a drawn material moves with it (waves).
std::uint64_t stageSignature(const Scene& scene, double time);

// The UI picture: its vertices and the textures (and their versions) its batches use.
std::uint64_t uiSignature(const UiGeometry& geometry);

}  // namespace engine

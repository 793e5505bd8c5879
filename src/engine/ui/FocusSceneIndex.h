// FocusSceneIndex: the focus scopes, selectables and graphics of a scene, found once per shape.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class FocusScope;
class Graphic;
class Object;
class Scene;
class Selectable;

// The focus navigator looks for the top scope, the widgets under it and the graphics a pointer
// would hit every frame. Walking the scene with a dynamic_cast per component for each was most
// of a headless level's frame, so this keeps every candidate, whether active or not, and walks
// again only when the scene's shape changed (Scene::structureVersion: a component added, an
// object destroyed or moved to another parent). Activity, enabling and positions change without
// a new shape, so they are read from the kept candidates each frame, in the walk's order.
class FocusSceneIndex {
public:
    // Walks the scene again if it is another scene or its shape changed since the last call.
    void refresh(const Scene& scene);
    // Forgets the scene (the index holds pointers into it).
    void clear();

    // The last active, enabled scope in draw order (nullptr: none).
    FocusScope* topScope() const;
    // The active, enabled Selectables under the scope, in draw order, that are interactable and
    // have a RectTransform (whether a pointer reaches them is the caller's question).
    std::vector<Object*> selectablesUnder(FocusScope& scope);
    // Every active, enabled graphic with a RectTransform, as Graphic::inDrawOrder gives them.
    std::vector<Graphic*> graphicsInDrawOrder() const;

private:
    struct SelectableAt {
        Object* object;
        Selectable* selectable;
    };

    const Scene* scene_ = nullptr;
    std::uint64_t version_ = 0;
    std::vector<FocusScope*> scopes_;  // draw order; each object's first FocusScope
    std::vector<Graphic*> graphics_;   // draw order; graphics of objects with a RectTransform
    FocusScope* selectablesOf_ = nullptr;
    std::vector<SelectableAt> selectables_;  // under selectablesOf_, draw order
};

}  // namespace engine

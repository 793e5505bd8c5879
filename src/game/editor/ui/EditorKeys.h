// EditorKeys: the editor's keyboard and pad shortcuts, each one an operation of the controller
// (the focus ring's arrows, Tab and Enter stay the FocusNavigator's).
#pragma once

#include "engine/core/Component.h"

namespace game::editor {

class EditorCamera;
class EditorController;

class EditorKeys : public engine::Component {
public:
    EditorController* controller = nullptr;
    EditorCamera* camera = nullptr;

    void update() override;

private:
    bool pressed(const char* key, const char* button = nullptr) const;
};

}  // namespace game::editor

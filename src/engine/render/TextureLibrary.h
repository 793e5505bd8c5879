// TextureLibrary: the engine-wide textures that UI images name (Image::texture), with a few
// procedural icons built in ("ui/lock", "ui/coin", "ui/arrow", "ui/pause").
#pragma once

#include "engine/core/Engine.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class TextureLibrary : public EngineSystem {
public:
    explicit TextureLibrary(Engine& engine);

    // Adds or replaces a texture under `name`.
    void add(std::string name, std::shared_ptr<Texture> texture);
    // The named texture, or nullptr (logged once per name) when there is none.
    std::shared_ptr<Texture> find(std::string_view name);
    bool has(std::string_view name) const { return textures_.find(name) != textures_.end(); }

private:
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, bool, std::less<>> warned_;
};

// Procedural icons, white on transparent so that the image color tints them.
std::shared_ptr<Texture> makeLockIcon(int size);
std::shared_ptr<Texture> makeCoinIcon(int size);
std::shared_ptr<Texture> makeArrowIcon(int size);
std::shared_ptr<Texture> makePauseIcon(int size);

}  // namespace engine

// GhostSettings: whether a ghost car drives along, and whose run it drives (profile keys Ghost, GhostSource).
#pragma once

#include <optional>
#include <string_view>

namespace game {

enum class GhostSource {
    Best,    // the level's best kept run (the record's)
    Author,  // the autopilot's run with the car the medals are set with
};

struct GhostSettings {
    bool on = true;
    GhostSource source = GhostSource::Best;

    static GhostSettings stored();
    void store() const;
};

// "best" / "author", as the profile and the console write them.
std::string_view ghostSourceName(GhostSource source);
std::optional<GhostSource> ghostSourceFrom(std::string_view name);

}  // namespace game

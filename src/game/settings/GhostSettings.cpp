/*
 * Keeps the ghost choice in the profile, the switch as 0 or 1 and the source as a word; the two
 * name functions mirror each other, so what store() writes stored() can read.
 */
#include "game/settings/GhostSettings.h"

#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"

namespace game {

GhostSettings GhostSettings::stored() {
    GhostSettings s;
    s.on = ProfileStore::readInt(ProfileKeys::kGhost, 1) != 0;
    // An unknown word falls back to the best run.
    s.source = ghostSourceFrom(ProfileStore::readText(ProfileKeys::kGhostSource)).value_or(GhostSource::Best);
    return s;
}

void GhostSettings::store() const {
    ProfileStore::writeInt(ProfileKeys::kGhost, on ? 1 : 0);
    ProfileStore::writeText(ProfileKeys::kGhostSource, ghostSourceName(source));
}

std::string_view ghostSourceName(GhostSource source) { return source == GhostSource::Author ? "author" : "best"; }

std::optional<GhostSource> ghostSourceFrom(std::string_view name) {
    if (name == "best") {
        return GhostSource::Best;
    }
    if (name == "author") {
        return GhostSource::Author;
    }
    return std::nullopt;
}

}  // namespace game

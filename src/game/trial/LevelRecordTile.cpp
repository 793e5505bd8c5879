#include "game/trial/LevelRecordTile.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/ProfileStore.h"
#include "game/scenes/Courses.h"
#include "game/trial/MedalLook.h"
#include "game/trial/RecordBook.h"
#include "game/trial/TimeText.h"

#include <fmt/format.h>

namespace game::trial {
namespace {

// Under the digest the course was registered with at start-up: the file is not read again each time
// the map opens.
RunRecord currentRecord(int level) { return RecordBook::read(level, registeredCourse(level).digest); }

}  // namespace

void LevelRecordTile::start() {
    // The rule of the level locks: "levels" is the highest open level, level 1 always open.
    if (level > 1 && level > ProfileStore::readInt(ProfileKeys::kLevels)) {
        object().setActive(false);
    }
}

void LevelRecordTile::onEnable() {
    const RunRecord r = currentRecord(level);
    if (best != nullptr) {
        best->text = r.best ? runTimeText(*r.best) : "--:--.--";
    }
    if (medal != nullptr) {
        medal->color = medalColor(r.medal);
    }
    if (finishedMark != nullptr) {
        finishedMark->setActive(r.best.has_value());
    }
}

void MedalTally::onEnable() {
    // Each medal up to the one held counts: a gold run has earned bronze and silver too.
    int held = 0;
    for (int level = 1; level <= kLevelCount; ++level) {
        held += static_cast<int>(currentRecord(level).medal);
    }
    if (text != nullptr) {
        text->text = fmt::format("MEDALS {} / {}", held, kLevelCount * static_cast<int>(Medal::Author));
    }
}

}  // namespace game::trial

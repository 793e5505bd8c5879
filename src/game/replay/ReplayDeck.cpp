/*
 * Holds a replay as pending until a run of its level begins, then keeps it as the playback in use.
 */
#include "game/replay/ReplayDeck.h"

#include "game/level/RandomIndex.h"

namespace game {

void ReplayDeck::playNextRun(Replay replay) {
    engine_.system<RunRandom>().seedNextRun(replay.start.seed);
    pending_ = std::make_unique<ReplayPlayback>(std::move(replay));
}

ReplayPlayback* ReplayDeck::beginRun(int level) {
    if (pending_ == nullptr || pending_->replay().start.level != level) {
        return nullptr;
    }
    // The playback of the previous replayed run is destroyed here, so pointers to it end.
    playback_ = std::move(pending_);
    return playback_.get();
}

}  // namespace game

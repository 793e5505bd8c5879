// SplitReference: the times a run's checkpoint splits and finish were compared against on the HUD.
#pragma once

#include <optional>
#include <vector>

namespace game::trial {

// The ghost's or the record's time at each split, in the order the run passed its checkpoints,
// and at the finish; nothing where no comparison was shown (no record yet, a ghost that missed
// the gate, a split carried over from before a checkpoint restart).
struct SplitReference {
    std::vector<std::optional<double>> checkpoints;
    std::optional<double> finish;

    bool operator==(const SplitReference&) const = default;
};

}  // namespace game::trial

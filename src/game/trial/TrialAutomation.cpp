#include "game/trial/TrialAutomation.h"

#include "engine/core/Automation.h"
#include "engine/core/CommandContext.h"
#include "game/level/CustomCourseSlot.h"
#include "game/menu/MainMenu.h"
#include "game/scenes/Courses.h"
#include "game/trial/CourseDigest.h"
#include "game/trial/RecordBook.h"
#include "game/trial/TrialRun.h"

#include <string>
#include <vector>

namespace game::trial {
namespace {

using engine::AutomationResult;
using Json = nlohmann::json;

// records [LEVEL]: the record of the level (default: the current one, or the custom course being
// played) on its course as the file stands now.
AutomationResult records(engine::CommandContext& ctx, const std::vector<std::string>& args) {
    int level = MainMenu::levelNo;
    float given = 0.0f;
    if (!args.empty() && (!engine::Automation::parseFloat(args[0], given) || given < 1.0f ||
                          given > static_cast<float>(kLevelCount) || given != static_cast<float>(int(given)))) {
        return AutomationResult::fail("usage: records [LEVEL 1..10]");
    }
    if (!args.empty()) {
        level = static_cast<int>(given);
    }
    // A custom course being played (level 0) keeps its records under its file's digest.
    const CustomCourseSlot* custom = args.empty() ? playedCustomCourse(ctx.engine()) : nullptr;
    const RunRecord r = RecordBook::read(level, custom != nullptr ? custom->digest : courseDigest(courseFile(level)));
    return AutomationResult::ok({{"level", level},
                                 {"best", r.best ? Json(*r.best) : Json(nullptr)},
                                 {"splits", r.splits},
                                 {"car", r.car},
                                 {"medal", std::string(medalName(r.medal))},
                                 {"attempts", r.attempts},
                                 {"finished", r.finished},
                                 {"driving", r.drivingSeconds}});
}

}  // namespace

void registerTrialAutomation(engine::Automation& a) {
    // The run time of the live run, s (the finish time once it has crossed); null outside a run.
    a.addValue("runTime", [](engine::Engine&) {
        const TrialRun* run = TrialRun::Instance;
        const bool timed = run != nullptr && (run->clock().running() || run->finished());
        return timed ? Json(run->clock().elapsed()) : Json(nullptr);
    });
    a.addValue("runFinished", [](engine::Engine&) {
        return Json(TrialRun::Instance != nullptr && TrialRun::Instance->finished());
    });
    if (a.command("records") == nullptr) {
        a.addCommand("records", "records [LEVEL]", 0, 1, records);
    }
}

}  // namespace game::trial

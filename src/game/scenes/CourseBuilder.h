// CourseBuilder: turns a checked course into scene objects: road, pillars, sea, items, fail zones.
#pragma once

#include "engine/core/Fwd.h"
#include "game/course/CourseDesc.h"
#include "game/course/CoursePath.h"
#include "game/scenes/CourseMeshes.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace game {

class CourseDecorators;

// A checked course with its center-line, made once, and the road meshes, built for the scene that
// shows the level (scenes alive at once share them) and released with the last scene that holds
// them, so that the levels visited in a session do not add up in memory.
class CourseAssets {
public:
    // `path`: the course's center-line when it is made already (its reading's checks made one).
    CourseAssets(CourseDesc course, std::string resourceName, int firstView,
                 std::shared_ptr<const CoursePath> path = nullptr);

    const std::shared_ptr<const CourseDesc>& course() const { return course_; }
    const std::shared_ptr<const CoursePath>& path() const { return path_; }
    const std::string& resourceName() const { return resourceName_; }
    // The game-wide number of the course's first camera view minus one (its AssignCamviews entry).
    int firstView() const { return firstView_; }
    // The road of every piece, from any thread: the set a scene still holds, or built afresh.
    // Whoever keeps the returned pointer keeps the meshes.
    std::shared_ptr<const std::vector<RoadMesh>> roads() const;

private:
    std::shared_ptr<const CourseDesc> course_;
    std::shared_ptr<const CoursePath> path_;
    std::string resourceName_;
    int firstView_ = 0;
    mutable std::mutex roadsMutex_;
    mutable std::weak_ptr<const std::vector<RoadMesh>> roads_;
};

// Builds the course under `parent` and returns its root (named after the resource), which carries
// a CourseTrack. Every item is handed to its gameplay decorator in `decorators` (CourseHooks.h)
// once built; without decorators the items stay as built.
engine::Object* buildCourse(engine::Scene& scene, engine::Object* parent, const CourseAssets& assets,
                            const CourseDecorators* decorators);

}  // namespace game

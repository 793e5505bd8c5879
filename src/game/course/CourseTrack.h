// CourseTrack: sits on a built course's root and tells the run code and tools where the road goes.
#pragma once

#include "engine/core/Component.h"
#include "game/course/CourseDesc.h"
#include "game/course/CoursePath.h"

#include <memory>
#include <vector>

namespace game {

// Where a course's car starts and where it finishes, m along its path.
float courseStartDistance(const CourseDesc& course, const CoursePath& path);
float courseFinishDistance(const CourseDesc& course, const CoursePath& path);

class CourseTrack : public engine::Component {
public:
    CourseTrack(std::shared_ptr<const CourseDesc> course, std::shared_ptr<const CoursePath> path);

    const CourseDesc& course() const { return *course_; }
    const CoursePath& path() const { return *path_; }
    // The racing line: samples of the road's center, at most 1 m apart, each with its distance.
    const std::vector<CenterSample>& centerLine() const { return path_->samples(); }

    int level() const { return course_->level; }
    // Distances along the path, m.
    float startDistance() const;
    float finishDistance() const;
    std::vector<float> checkpointDistances() const;

private:
    std::shared_ptr<const CourseDesc> course_;
    std::shared_ptr<const CoursePath> path_;
};

}  // namespace game

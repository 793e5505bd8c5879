/*
 * Finds where along a course's path its start, finish and checkpoints lie. An item placed by
 * distance gives that distance as it is, while one placed at an absolute position is projected to
 * the nearest distance on the path. The two free functions take any course and path; CourseTrack
 * applies them to the pair it shares.
 */
#include "game/scenes/CourseTrack.h"

namespace game {

CourseTrack::CourseTrack(std::shared_ptr<const CourseSpec> course, std::shared_ptr<const CoursePath> path)
    : course_(std::move(course)), path_(std::move(path)) {}

float courseStartDistance(const CourseSpec& course, const CoursePath& path) {
    // The first start item in the list decides; later ones are ignored.
    for (const ItemSpec& item : course.items) {
        if (item.kind == "start") {
            return item.place.absolute ? path.nearestDistance(item.place.position) : item.place.at;
        }
    }
    return kDefaultStartDistance;
}

float courseFinishDistance(const CourseSpec& course, const CoursePath& path) {
    for (const ItemSpec& item : course.items) {
        if (item.kind == "finish") {
            return item.place.absolute ? path.nearestDistance(item.place.position) : item.place.at;
        }
    }
    // A course without a finish item ends where its path ends.
    return path.length();
}

float CourseTrack::startDistance() const { return courseStartDistance(*course_, *path_); }

float CourseTrack::finishDistance() const { return courseFinishDistance(*course_, *path_); }

std::vector<float> CourseTrack::checkpointDistances() const {
    std::vector<float> out;
    for (const ItemSpec& item : course_->items) {
        if (item.kind == "checkpoint") {
            // Distances keep the order of the items and are not sorted along the path.
            out.push_back(item.place.absolute ? path_->nearestDistance(item.place.position) : item.place.at);
        }
    }
    return out;
}

}  // namespace game

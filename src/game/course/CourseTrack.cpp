/*
 * Works out where a course's start, finish and checkpoints lie, in metres along its path, by
 * scanning the item list. Start and finish take the first item of their kind, or fall back to a
 * default distance and the path's full length; checkpoints collect every match in list order. Both
 * shared pointers must be non-null, since they are dereferenced unchecked.
 */
#include "game/course/CourseTrack.h"

namespace game {

CourseTrack::CourseTrack(std::shared_ptr<const CourseDesc> course, std::shared_ptr<const CoursePath> path)
    : course_(std::move(course)), path_(std::move(path)) {}

float courseStartDistance(const CourseDesc& course, const CoursePath& path) {
    for (const ItemDesc& item : course.items) {
        if (item.kind == "start") {
            // An item placed by absolute position has no distance of its own, so the path supplies
            // one.
            return item.place.absolute ? path.nearestDistance(item.place.position) : item.place.at;
        }
    }
    return kDefaultStartDistance;
}

float courseFinishDistance(const CourseDesc& course, const CoursePath& path) {
    for (const ItemDesc& item : course.items) {
        if (item.kind == "finish") {
            return item.place.absolute ? path.nearestDistance(item.place.position) : item.place.at;
        }
    }
    return path.length();
}

float CourseTrack::startDistance() const { return courseStartDistance(*course_, *path_); }

float CourseTrack::finishDistance() const { return courseFinishDistance(*course_, *path_); }

std::vector<float> CourseTrack::checkpointDistances() const {
    std::vector<float> out;
    for (const ItemDesc& item : course_->items) {
        if (item.kind == "checkpoint") {
            out.push_back(item.place.absolute ? path_->nearestDistance(item.place.position) : item.place.at);
        }
    }
    return out;
}

}  // namespace game

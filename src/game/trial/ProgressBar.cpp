/*
 * Moves the car's, checkpoints' and best run's markers along a bar and fills it by the car's
 * progress. Each distance along the path goes through fraction() and place(), so fill and markers
 * share one scale. update() retries each frame until a CourseTrack exists, then setUp() reads the
 * course once and builds the best run's line. The second marker has two sources: update() places
 * it from that line by the run clock, or, when a ghost is set, lateUpdate() places it from the
 * ghost's position.
 */
#include "game/trial/ProgressBar.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "game/course/CourseTrack.h"
#include "game/trial/PlayerCar.h"
#include "game/trial/TrialRun.h"
#include "vehicle/CarController.h"

#include <algorithm>

namespace game::trial {

BestRunLine BestRunLine::from(float start, float finish, std::vector<float> checkpoints,
                              const std::vector<double>& splits, double best) {
    BestRunLine line;
    line.times.push_back(0.0);
    line.distances.push_back(start);
    std::sort(checkpoints.begin(), checkpoints.end());
    // The splits end with the finish time, hence one more than the checkpoints; that last one is
    // not copied, as `best` closes the line below.
    if (splits.size() == checkpoints.size() + 1) {
        for (std::size_t k = 0; k < checkpoints.size(); ++k) {
            line.times.push_back(splits[k]);
            line.distances.push_back(checkpoints[k]);
        }
    }
    line.times.push_back(best);
    line.distances.push_back(finish);
    return line;
}

float BestRunLine::distanceAt(double t) const {
    if (t <= times.front()) {
        return distances.front();
    }
    for (std::size_t k = 1; k < times.size(); ++k) {
        if (t <= times[k]) {
            const double span = times[k] - times[k - 1];
            const double u = span > 0.0 ? (t - times[k - 1]) / span : 1.0;
            // With times 0, 10, 30 and distances 100, 300, 500, t = 15 falls in the second
            // segment: u = 0.25, giving 350.
            return distances[k - 1] + static_cast<float>(u) * (distances[k] - distances[k - 1]);
        }
    }
    return distances.back();
}

float ProgressBar::fraction(float distance) const {
    const float length = finish_ - start_;
    // A course without positive length reads as 0, which also avoids dividing by zero.
    return length > 0.0f ? std::clamp((distance - start_) / length, 0.0f, 1.0f) : 0.0f;
}

void ProgressBar::place(engine::Object* marker, float distance) const {
    if (marker != nullptr) {
        glm::vec3 p = marker->transform().localPosition();
        // The bar is centered on x = 0: at width 400, a fraction of 0.25 gives -100. The marker
        // keeps its y and z.
        p.x = (fraction(distance) - 0.5f) * width;
        marker->transform().setLocalPosition(p);
    }
}

void ProgressBar::setUp(const CourseTrack& track) {
    ready_ = true;
    track_ = track.object().handle();
    start_ = track.startDistance();
    finish_ = track.finishDistance();
    const std::vector<float> checkpoints = track.checkpointDistances();
    for (std::size_t k = 0; k < checkpointMarkers.size(); ++k) {
        if (checkpointMarkers[k] != nullptr) {
            // Markers beyond the course's checkpoints are hidden; checkpoints beyond the markers
            // get none.
            checkpointMarkers[k]->setActive(k < checkpoints.size());
        }
        if (k < checkpoints.size()) {
            place(checkpointMarkers[k], checkpoints[k]);
        }
    }
    const TrialRun* run = TrialRun::Instance;
    if (run != nullptr && run->recordBefore().best) {
        const RunRecord& r = run->recordBefore();
        best_ = BestRunLine::from(start_, finish_, checkpoints, r.splits, *r.best);
    }
    if (bestMarker != nullptr) {
        bestMarker->setActive(best_.has_value() || ghost != nullptr);
    }
}

const CourseTrack* ProgressBar::course() const {
    const engine::Object* trackObject = track_.get();
    return trackObject != nullptr ? trackObject->get<CourseTrack>() : nullptr;
}

void ProgressBar::update() {
    if (!ready_) {
        const CourseTrack* track = scene().findComponent<CourseTrack>();
        if (track == nullptr) {
            return;
        }
        setUp(*track);
    }
    const CourseTrack* track = course();
    const vehicle::CarController* car = playerCar(scene(), car_);
    if (track == nullptr || car == nullptr) {
        return;
    }
    const glm::vec3 position = car->transform().position();
    // The last distance is the next search's starting hint, so a standing car is searched for
    // until the result equals its hint. The differing initial values (-1 and -2) force the first
    // search even for a car at the origin.
    if (position != searchedAt_ || carDistance_ != searchedFrom_) {
        searchedAt_ = position;
        searchedFrom_ = carDistance_;
        carDistance_ = track->path().nearestDistance(position, carDistance_);
    }
    if (fill != nullptr) {
        fill->setFillAmount(fraction(carDistance_));
    }
    place(carMarker, carDistance_);
    const TrialRun* run = TrialRun::Instance;
    if (best_ && run != nullptr && ghost == nullptr) {
        place(bestMarker, best_->distanceAt(run->clock().elapsed()));
    }
}

void ProgressBar::lateUpdate() {
    const CourseTrack* track = course();
    if (ghost == nullptr || track == nullptr) {
        return;
    }
    // The ghost's place comes from its pose timeline (GhostCar), on after the player's finish too.
    ghostDistance_ = track->path().nearestDistance(ghost->transform().position(), ghostDistance_);
    place(bestMarker, ghostDistance_);
}

}  // namespace game::trial

// ProgressBar: how far along the course the car is, start to finish, with the checkpoints and the ghost's or the best run's position.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/trial/PlayerCar.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace engine {
class Image;
class Object;
}  // namespace engine

namespace game {
class CourseTrack;
}

namespace game::trial {

// Where the best run was at a time: straight between its splits at the checkpoints' distances.
struct BestRunLine {
    std::vector<double> times;     // s, from 0 at "go"
    std::vector<float> distances;  // m along the path at those times

    // From the start and finish distances, the checkpoints' (in course order) and the best run's
    // splits; only the start and the finish when the splits do not match the checkpoints.
    static BestRunLine from(float start, float finish, std::vector<float> checkpoints, const std::vector<double>& splits,
                            double best);
    float distanceAt(double t) const;
};

class ProgressBar : public engine::Component {
public:
    // Scene data: the bar's filled part, the car's and the best run's markers (moved along the
    // bar's width), and hidden markers for checkpoints (as many as a course may have are shown).
    engine::Image* fill = nullptr;
    engine::Object* carMarker = nullptr;
    engine::Object* bestMarker = nullptr;
    std::vector<engine::Object*> checkpointMarkers;
    float width = 400.0f;  // px, the bar's length
    // The ghost car, when one drives: the second marker shows where it is, not where the record was.
    engine::Object* ghost = nullptr;

    // Every frame: the car's distance along the path; the markers once the course is known.
    void update() override;
    // After every update, when a ghost drives: its marker at the place the ghost took this frame.
    void lateUpdate() override;

    // 0 at the start, 1 at the finish.
    float fraction(float distance) const;

private:
    void setUp(const CourseTrack& track);
    void place(engine::Object* marker, float distance) const;
    const CourseTrack* course() const;

    engine::Handle<engine::Object> track_;
    PlayerCarCache car_;
    float start_ = 0.0f;
    float finish_ = 1.0f;
    float carDistance_ = -1.0f;
    // The car's last search: a car standing still (the countdown) is not searched for again.
    glm::vec3 searchedAt_{0.0f};
    float searchedFrom_ = -2.0f;
    float ghostDistance_ = -1.0f;
    std::optional<BestRunLine> best_;
    bool ready_ = false;
};

}  // namespace game::trial

#include "game/course/CoursePath.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace game {
namespace {

constexpr float kDegToRad = glm::pi<float>() / 180.0f;
constexpr float kRadToDeg = 180.0f / glm::pi<float>();

float smoothstep01(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Height along one piece: a cubic Hermite from the entry grade to the exit grade, so the road
// has no kinks at joints and a kicker can still end steep.
struct HeightProfile {
    float h0 = 0.0f, rise = 0.0f, m0 = 0.0f, m1 = 0.0f, length = 1.0f;

    float height(float u) const {
        const float t = u / length;
        const float t2 = t * t, t3 = t2 * t;
        const float h10 = t3 - 2.0f * t2 + t;
        const float h01 = -2.0f * t3 + 3.0f * t2;
        const float h11 = t3 - t2;
        return h0 + h10 * m0 + h01 * rise + h11 * m1;
    }
    float slope(float u) const {
        const float t = u / length;
        const float t2 = t * t;
        const float d10 = 3.0f * t2 - 4.0f * t + 1.0f;
        const float d01 = -6.0f * t2 + 6.0f * t;
        const float d11 = 3.0f * t2 - 2.0f * t;
        return (d10 * m0 + d01 * rise + d11 * m1) / length;
    }
};

}  // namespace

glm::quat headingRotation(float headingDegrees) {
    // Compass headings turn clockwise seen from above, which is a negative turn about +Y.
    return glm::angleAxis(-headingDegrees * kDegToRad, glm::vec3(0, 1, 0));
}

glm::vec3 headingDirection(float headingDegrees) {
    const float h = headingDegrees * kDegToRad;
    return {std::sin(h), 0.0f, -std::cos(h)};
}

glm::quat CenterSample::rotation() const {
    const glm::quat yaw = headingRotation(heading);
    const glm::quat pitchQ = glm::angleAxis(pitch * kDegToRad, glm::vec3(1, 0, 0));
    // A positive bank lowers the right edge: a turn about the car's own -Z.
    const glm::quat roll = glm::angleAxis(-bank * kDegToRad, glm::vec3(0, 0, 1));
    return glm::normalize(yaw * pitchQ * roll);
}

glm::vec3 CenterSample::pointAt(float offset, float height) const { return position + right * offset + up * height; }

CoursePath::CoursePath(const CourseDesc& course, float step) {
    step = std::max(step, 0.05f);
    glm::vec2 plan(course.origin.x, course.origin.z);
    float heightNow = course.origin.y;
    float headingNow = course.originHeading;
    float pitchNow = 0.0f;
    float bankNow = 0.0f;
    float widthNow = course.roadWidth;
    float distance = 0.0f;

    auto emit = [&](const PieceDesc& piece, int index, float u, const HeightProfile& hp, float bank0, float width0,
                    const glm::vec2& plan0, float heading0, float k, bool road) {
        CenterSample s;
        s.distance = distance + u;
        s.heading = heading0 - k * u * kRadToDeg;
        glm::vec2 p = plan0;
        if (std::abs(k) < 1e-7f) {
            p += glm::vec2(headingDirection(heading0).x, headingDirection(heading0).z) * u;
        } else {
            // An arc in closed form, in yaw terms (yaw = -heading, + left).
            const float yaw0 = -heading0 * kDegToRad;
            const float yaw = yaw0 + k * u;
            p.x += (std::cos(yaw) - std::cos(yaw0)) / k;
            p.y -= (std::sin(yaw) - std::sin(yaw0)) / k;
        }
        s.position = {p.x, hp.height(u), p.y};
        s.pitch = std::atan(hp.slope(u)) * kRadToDeg;
        if (piece.type == PieceType::Gap) {
            s.bank = bank0;
            s.width = width0;
        } else {
            const float blend = piece.transition > 0.0f ? smoothstep01(u / piece.transition) : 1.0f;
            s.bank = bank0 + (piece.bank - bank0) * blend;
            s.width = width0 + (piece.width - width0) * blend;
        }
        s.curvature = k;
        s.piece = index;
        s.road = road;
        const glm::quat q = s.rotation();
        s.forward = q * glm::vec3(0, 0, -1);
        s.right = q * glm::vec3(1, 0, 0);
        s.up = q * glm::vec3(0, 1, 0);
        samples_.push_back(s);
    };

    for (std::size_t i = 0; i < course.pieces.size(); ++i) {
        const PieceDesc& piece = course.pieces[i];
        const float length = std::max(piece.length, 0.01f);
        const float k = piece.type == PieceType::Curve ? piece.turn * kDegToRad / length : 0.0f;
        HeightProfile hp;
        hp.h0 = heightNow;
        hp.rise = piece.rise;
        hp.length = length;
        hp.m0 = length * std::tan(pitchNow * kDegToRad);
        hp.m1 = length * std::tan(piece.pitch * kDegToRad);

        int n = static_cast<int>(std::ceil(length / step));
        if (piece.type == PieceType::Curve) {
            n = std::max(n, static_cast<int>(std::ceil(std::abs(piece.turn) / 2.0f)));
        }
        n = std::max(n, 1);
        const bool gap = piece.type == PieceType::Gap;
        const int index = static_cast<int>(i);
        if (samples_.empty()) {
            emit(piece, index, 0.0f, hp, bankNow, widthNow, plan, headingNow, k, true);
        }
        for (int j = 1; j <= n; ++j) {
            const float u = length * static_cast<float>(j) / static_cast<float>(n);
            // The end of a gap is where the landing starts: road again.
            emit(piece, index, u, hp, bankNow, widthNow, plan, headingNow, k, !gap || j == n);
        }
        spans_.push_back({distance, distance + length});

        const CenterSample& end = samples_.back();
        plan = {end.position.x, end.position.z};
        heightNow = end.position.y;
        headingNow = end.heading;
        pitchNow = piece.pitch;
        if (!gap) {
            bankNow = piece.bank;
            widthNow = piece.width;
        }
        distance += length;
    }
}

std::size_t CoursePath::indexAt(float distance) const {
    auto it = std::lower_bound(samples_.begin(), samples_.end(), distance,
                               [](const CenterSample& s, float d) { return s.distance < d; });
    return static_cast<std::size_t>(std::min<std::ptrdiff_t>(it - samples_.begin(),
                                                             static_cast<std::ptrdiff_t>(samples_.size()) - 1));
}

CenterSample CoursePath::at(float distance) const {
    if (samples_.empty()) {
        return {};
    }
    if (distance <= samples_.front().distance) {
        return samples_.front();
    }
    if (distance >= samples_.back().distance) {
        return samples_.back();
    }
    const std::size_t hi = indexAt(distance);
    const std::size_t lo = hi - 1;
    const CenterSample& a = samples_[lo];
    const CenterSample& b = samples_[hi];
    const float span = b.distance - a.distance;
    const float t = span > 1e-6f ? (distance - a.distance) / span : 0.0f;
    CenterSample s = t < 0.5f ? a : b;
    s.distance = distance;
    s.position = glm::mix(a.position, b.position, t);
    s.pitch = glm::mix(a.pitch, b.pitch, t);
    s.bank = glm::mix(a.bank, b.bank, t);
    s.width = glm::mix(a.width, b.width, t);
    s.curvature = glm::mix(a.curvature, b.curvature, t);
    // Headings do not wrap inside a piece (they are accumulated), so a plain blend is right.
    s.heading = glm::mix(a.heading, b.heading, t);
    s.road = a.road && b.road;
    const glm::quat q = s.rotation();
    s.forward = q * glm::vec3(0, 0, -1);
    s.right = q * glm::vec3(1, 0, 0);
    s.up = q * glm::vec3(0, 1, 0);
    return s;
}

float CoursePath::nearestDistance(const glm::vec3& position, float hint) const {
    if (samples_.size() < 2) {
        return samples_.empty() ? 0.0f : samples_.front().distance;
    }
    std::size_t first = 0, last = samples_.size() - 1;
    if (hint >= 0.0f) {
        first = indexAt(hint - 60.0f);
        first = first > 0 ? first - 1 : 0;
        last = indexAt(hint + 120.0f);
    }
    float best = std::numeric_limits<float>::max();
    float bestDistance = samples_[first].distance;
    for (std::size_t i = first; i < last; ++i) {
        const glm::vec3 a = samples_[i].position;
        const glm::vec3 ab = samples_[i + 1].position - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 1e-9f ? std::clamp(glm::dot(position - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        const glm::vec3 d = a + ab * t - position;
        const float dist2 = glm::dot(d, d);
        if (dist2 < best) {
            best = dist2;
            bestDistance = glm::mix(samples_[i].distance, samples_[i + 1].distance, t);
        }
    }
    return bestDistance;
}

glm::vec3 CoursePath::placePosition(const Placement& place) const {
    if (place.absolute) {
        return place.position;
    }
    return at(place.at).pointAt(place.offset, place.height);
}

glm::quat CoursePath::placeRotation(const Placement& place) const {
    const glm::quat extra = headingRotation(place.heading);
    if (place.absolute) {
        const glm::quat tilt = glm::quat(glm::radians(glm::vec3(place.tilt.x, 0.0f, place.tilt.z)));
        return glm::normalize(extra * tilt);
    }
    return glm::normalize(at(place.at).rotation() * extra);
}

std::vector<PathClash> findClashes(const CoursePath& path, float clearance, float headroom) {
    const auto& s = path.samples();
    float widest = 0.0f;
    float narrowest = std::numeric_limits<float>::max();
    for (const CenterSample& c : s) {
        widest = std::max(widest, c.width);
        narrowest = std::min(narrowest, c.width);
    }
    // Samples go into a grid of cells as wide as the furthest two samples can be and still clash,
    // so each is compared with its neighbourhood only: one sorted list, by cell and then by sample,
    // so that a cell and the two beside it along z lie next to each other.
    const float cell = widest + clearance + 1.0f;
    struct Entry {
        long cx;
        long cz;
        std::size_t i;
        auto operator<=>(const Entry&) const = default;
    };
    auto entryOf = [cell](const CenterSample& c, std::size_t i) {
        return Entry{static_cast<long>(std::floor(c.position.x / cell)), static_cast<long>(std::floor(c.position.z / cell)), i};
    };
    std::vector<Entry> grid;
    grid.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        grid.push_back(entryOf(s[i], i));
    }
    std::sort(grid.begin(), grid.end());
    // Each occupied cell's stretch of the list, and for each the stretches of the nine cells
    // around it (dx, then dz, from -1 to 1; none where a cell is empty), looked up once per cell.
    struct Cell {
        long cx;
        long cz;
        std::size_t begin;
        std::size_t end;
        std::array<int, 9> around;
    };
    std::vector<Cell> cells;
    std::vector<std::size_t> cellOf(s.size());
    for (std::size_t k = 0; k < grid.size(); ++k) {
        if (cells.empty() || cells.back().cx != grid[k].cx || cells.back().cz != grid[k].cz) {
            cells.push_back({grid[k].cx, grid[k].cz, k, k, {}});
        }
        cells.back().end = k + 1;
        cellOf[grid[k].i] = cells.size() - 1;
    }
    for (Cell& c : cells) {
        for (int k = 0; k < 9; ++k) {
            const long cx = c.cx + k / 3 - 1;
            const long cz = c.cz + k % 3 - 1;
            const auto it = std::lower_bound(cells.begin(), cells.end(), std::make_pair(cx, cz),
                                             [](const Cell& a, const std::pair<long, long>& b) {
                                                 return std::make_pair(a.cx, a.cz) < b;
                                             });
            c.around[static_cast<std::size_t>(k)] =
                it != cells.end() && it->cx == cx && it->cz == cz ? static_cast<int>(it - cells.begin()) : -1;
        }
    }
    // Samples further along come later in a cell, so the neighbours along the path that every
    // pair skips form the front of its stretch of the cell (as does every sample before i).
    const bool ordered = std::is_sorted(s.begin(), s.end(),
                                        [](const CenterSample& a, const CenterSample& b) { return a.distance < b.distance; });
    std::map<std::pair<int, int>, PathClash> found;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // No pair nearer along the path than this is a clash, however wide the other sample is.
        const float neighbours = ordered ? 2.0f * (0.5f * (s[i].width + narrowest) + clearance) + 10.0f
                                         : -std::numeric_limits<float>::infinity();
        auto skipped = [&](const Entry& e) { return e.i <= i || s[e.i].distance - s[i].distance < neighbours; };
        for (const int n : cells[cellOf[i]].around) {
            if (n < 0) {
                continue;
            }
            const Cell& near = cells[static_cast<std::size_t>(n)];
            const auto cellEnd = grid.begin() + static_cast<std::ptrdiff_t>(near.end);
            for (auto e = std::partition_point(grid.begin() + static_cast<std::ptrdiff_t>(near.begin), cellEnd, skipped);
                 e != cellEnd; ++e) {
                const std::size_t j = e->i;
                const float reach = 0.5f * (s[i].width + s[j].width) + clearance;
                // Neighbours along the path are always close; a clash is a stretch coming back.
                if (s[j].distance - s[i].distance < 2.0f * reach + 10.0f) {
                    continue;
                }
                const float ddx = s[i].position.x - s[j].position.x;
                const float ddz = s[i].position.z - s[j].position.z;
                if (ddx * ddx + ddz * ddz >= reach * reach || std::abs(s[i].position.y - s[j].position.y) >= headroom) {
                    continue;
                }
                // i comes first along the path, so its piece is the lower one.
                found.try_emplace({s[i].piece, s[j].piece}, PathClash{s[i].piece, s[j].piece, s[i].distance, s[j].distance});
            }
        }
    }
    std::vector<PathClash> out;
    for (const auto& [pieces, clash] : found) {
        out.push_back(clash);
    }
    return out;
}

}  // namespace game

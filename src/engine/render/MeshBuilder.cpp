/*
 * Builds flat-shaded triangles for boxes, cylinders, spheres and extruded outlines, gathered in
 * one vertex list, one index list and a list of parts. Shape methods compute corners in local
 * space and pass them, directly or through the quad and facing helpers, to triangle, which applies
 * the top of the transform stack and calls emit to store the result. Color, UV settings, transform
 * and the last part are shared state read as each triangle is stored, so they must be set before
 * the shape they are meant for.
 */
#include "engine/render/MeshBuilder.h"

#include "engine/core/Log.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace engine {

glm::vec4 rgb(int r, int g, int b, int a) { return glm::vec4(r, g, b, a) / 255.0f; }

// The identity and a first empty part go in at once, because transforms_.back() and parts_.back()
// are read without checking for an empty list.
MeshBuilder::MeshBuilder() {
    transforms_.push_back(glm::mat4(1.0f));
    parts_.push_back({0, 0});
}

// The new matrix goes on the right, so points pass through m first: after pushing a translation
// and then a rotation, a shape is rotated and then moved.
void MeshBuilder::pushTransform(const glm::mat4& m) { transforms_.push_back(transforms_.back() * m); }

void MeshBuilder::popTransform() {
    if (transforms_.size() > 1) {
        transforms_.pop_back();
    } else {
        Log::warn("render", "mesh builder: popTransform without a matching push");
    }
}

// A part starts at the current end of the index list, and only the last part grows. Called before
// the first primitive, this leaves part 0 empty and the geometry goes into part 1.
void MeshBuilder::beginPart() { parts_.push_back({static_cast<std::uint32_t>(indices_.size()), 0}); }

// Drops the axis along which the normal is longest; on a tie x wins over y and y over z. The signs
// keep a texture from being mirrored on opposite faces: seen from +x the viewer's right is -z,
// hence u = -p.z there.
glm::vec2 MeshBuilder::uvFor(const glm::vec3& p, const glm::vec3& n) const {
    const glm::vec3 a = glm::abs(n);
    glm::vec2 uv;
    if (a.x >= a.y && a.x >= a.z) {
        uv = glm::vec2(n.x > 0 ? -p.z : p.z, p.y);
    } else if (a.y >= a.z) {
        uv = glm::vec2(p.x, n.y > 0 ? -p.z : p.z);
    } else {
        uv = glm::vec2(n.z > 0 ? p.x : -p.x, p.y);
    }
    return uv * uvScale_ + uvOffset_;
}

// Takes transformed points, so normals and UVs follow the final object-space position. Each
// triangle gets three vertices of its own, since a shared vertex could carry only one normal.
void MeshBuilder::emit(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 cr = glm::cross(b - a, c - a);
    const float len = glm::length(cr);
    // The negated comparison rejects a NaN length too, along with triangles of almost no area,
    // whose normal can't be computed reliably.
    if (!(len > 1e-10f)) {
        return;
    }
    const glm::vec3 n = cr / len;
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    for (const glm::vec3* p : {&a, &b, &c}) {
        vertices_.push_back(Vertex{*p, n, color_, uvFor(*p, n)});
    }
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
    parts_.back().indexCount += 3;
}

void MeshBuilder::triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::mat4& m = transforms_.back();
    const glm::vec3 ta(m * glm::vec4(a, 1.0f));
    const glm::vec3 tb(m * glm::vec4(b, 1.0f));
    const glm::vec3 tc(m * glm::vec4(c, 1.0f));
    // A mirroring transform turns the winding; turn it back so fronts stay fronts.
    if (glm::determinant(glm::mat3(m)) < 0.0f) {
        emit(ta, tc, tb);
    } else {
        emit(ta, tb, tc);
    }
}

// When the front normal of a, b, c points against outward, swapping b and c turns it round. The
// test runs in local space, so outward must be given there too; triangle deals with mirroring
// later. Only the sign counts, so outward needs no unit length.
void MeshBuilder::triangleFacing(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& outward) {
    if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) {
        triangle(a, c, b);
    } else {
        triangle(a, b, c);
    }
}

void MeshBuilder::quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d) {
    triangle(a, b, c);
    triangle(a, c, d);
}

// Each half is turned on its own. If two neighbouring corners coincide, emit skips the half
// without area and the other still closes the shape, as on a cylinder with r0 = 0.
void MeshBuilder::quadFacing(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                             const glm::vec3& outward) {
    triangleFacing(a, b, c, outward);
    triangleFacing(a, c, d, outward);
}

void MeshBuilder::box(const glm::vec3& center, const glm::vec3& size) { taperedBox(center, size, glm::vec2(0.0f)); }

void MeshBuilder::taperedBox(const glm::vec3& center, const glm::vec3& size, const glm::vec2& topInset) {
    const glm::vec3 h = size * 0.5f;
    // A width of 2 with an inset of 0.25 gives tx = 0.75, a top 1.5 wide. Clamping at 0 makes a
    // large inset shrink the top to a line or point instead of crossing over.
    const float tx = std::max(0.0f, h.x - topInset.x);
    const float tz = std::max(0.0f, h.z - topInset.y);
    const glm::vec3 c = center;
    // Bottom corners 0..3, top corners 4..7, counter-clockwise seen from above.
    const glm::vec3 p[8] = {
        c + glm::vec3(-h.x, -h.y, h.z), c + glm::vec3(h.x, -h.y, h.z), c + glm::vec3(h.x, -h.y, -h.z),
        c + glm::vec3(-h.x, -h.y, -h.z), c + glm::vec3(-tx, h.y, tz), c + glm::vec3(tx, h.y, tz),
        c + glm::vec3(tx, h.y, -tz), c + glm::vec3(-tx, h.y, -tz),
    };
    // Each face lists its corners counter-clockwise from outside, because quad doesn't correct the
    // winding.
    quad(p[4], p[5], p[6], p[7]);  // top
    quad(p[3], p[2], p[1], p[0]);  // bottom
    quad(p[0], p[1], p[5], p[4]);  // +z
    quad(p[1], p[2], p[6], p[5]);  // +x
    quad(p[2], p[3], p[7], p[6]);  // -z
    quad(p[3], p[0], p[4], p[7]);  // -x
}

void MeshBuilder::cylinder(const glm::vec3& base, float r0, float r1, float height, int segments) {
    segments = std::max(3, segments);
    const glm::vec3 top = base + glm::vec3(0.0f, height, 0.0f);
    for (int i = 0; i < segments; ++i) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(segments);
        const glm::vec3 d0(std::cos(a0), 0.0f, -std::sin(a0));
        const glm::vec3 d1(std::cos(a1), 0.0f, -std::sin(a1));
        const glm::vec3 b0 = base + d0 * r0, b1 = base + d1 * r0;
        const glm::vec3 t0 = top + d0 * r1, t1 = top + d1 * r1;
        const glm::vec3 out = d0 + d1;
        // Near a top radius of 0, t0 and t1 fall together, so a cone side is one triangle and
        // there is no top cap. Its outward direction gets an upward part that grows as the cone
        // gets flatter; the lower bound on height avoids a division by zero.
        if (r1 > 1e-6f) {
            quadFacing(b0, b1, t1, t0, out);
            triangleFacing(top, t0, t1, glm::vec3(0, 1, 0));
        } else {
            triangleFacing(b0, b1, top, out + glm::vec3(0.0f, r0 / std::max(height, 1e-4f), 0.0f));
        }
        if (r0 > 1e-6f) {
            triangleFacing(base, b1, b0, glm::vec3(0, -1, 0));
        }
    }
}

void MeshBuilder::cylinderX(const glm::vec3& center, float radius, float width, int segments) {
    // The rightmost matrix acts first: -90 degrees about Z takes +Y to +X, then the result moves
    // to center. Starting at -width / 2 keeps the cylinder centered.
    pushTransform(glm::translate(glm::mat4(1.0f), center) *
                  glm::rotate(glm::mat4(1.0f), -glm::half_pi<float>(), glm::vec3(0, 0, 1)));
    cylinder(glm::vec3(0.0f, -width * 0.5f, 0.0f), radius, radius, width, segments);
    popTransform();
}

void MeshBuilder::torus(const glm::vec3& center, float R, float r, int majorSegments, int minorSegments) {
    majorSegments = std::max(3, majorSegments);
    minorSegments = std::max(3, minorSegments);
    auto point = [&](int i, int j) {
        // The modulo brings the last step back to index 0, so the seam reuses exactly the same
        // points and rounding leaves no gap.
        const float t = glm::two_pi<float>() * static_cast<float>(i % majorSegments) / static_cast<float>(majorSegments);
        const float f = glm::two_pi<float>() * static_cast<float>(j % minorSegments) / static_cast<float>(minorSegments);
        const glm::vec3 dir(std::cos(t), 0.0f, std::sin(t));
        return center + dir * (R + r * std::cos(f)) + glm::vec3(0.0f, r * std::sin(f), 0.0f);
    };
    for (int i = 0; i < majorSegments; ++i) {
        const float tm = glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / static_cast<float>(majorSegments);
        const glm::vec3 tube = center + glm::vec3(std::cos(tm), 0.0f, std::sin(tm)) * R;
        for (int j = 0; j < minorSegments; ++j) {
            const glm::vec3 a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
            quadFacing(a, b, c, d, (a + b + c + d) * 0.25f - tube);
        }
    }
}

void MeshBuilder::sphere(const glm::vec3& center, float radius, int detail, float jitter, unsigned seed) {
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<glm::vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    std::vector<std::array<int, 3>> f = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                         {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                         {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                         {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (glm::vec3& p : v) {
        p = glm::normalize(p);
    }
    detail = std::clamp(detail, 0, 3);
    // Each pass cuts every triangle into four through its edge midpoints: 20, 80, 320, then 1280
    // triangles for detail 0 to 3.
    for (int d = 0; d < detail; ++d) {
        // Two triangles may walk a shared edge in opposite directions, so the key is the sorted
        // pair and both get the same midpoint. With two separate corners there, jitter would tear
        // the surface open.
        std::map<std::pair<int, int>, int> mid;
        auto middle = [&](int a, int b) {
            const auto key = std::minmax(a, b);
            auto it = mid.find(key);
            if (it != mid.end()) {
                return it->second;
            }
            v.push_back(glm::normalize(v[a] + v[b]));
            const int idx = static_cast<int>(v.size()) - 1;
            mid.emplace(key, idx);
            return idx;
        };
        std::vector<std::array<int, 3>> next;
        for (const auto& tri : f) {
            const int a = middle(tri[0], tri[1]), b = middle(tri[1], tri[2]), c = middle(tri[2], tri[0]);
            next.push_back({tri[0], a, c});
            next.push_back({tri[1], b, a});
            next.push_back({tri[2], c, b});
            next.push_back({a, b, c});
        }
        f = std::move(next);
    }
    // Each shared corner moves once, so the surface stays closed.
    std::vector<float> scale(v.size(), radius);
    if (jitter > 0.0f) {
        // The sequence depends on seed alone, so the same arguments give the same shape. unit runs
        // from 0 to 1, so radius 1 with jitter 0.2 gives scales from 0.8 to 1.2.
        unsigned state = seed * 747796405u + 2891336453u;
        for (float& s : scale) {
            state = state * 1664525u + 1013904223u;
            const float unit = static_cast<float>((state >> 8) & 0xFFFFu) / 65535.0f;
            s = radius + (unit * 2.0f - 1.0f) * jitter;
        }
    }
    for (const auto& tri : f) {
        const glm::vec3 a = center + v[tri[0]] * scale[tri[0]];
        const glm::vec3 b = center + v[tri[1]] * scale[tri[1]];
        const glm::vec3 c = center + v[tri[2]] * scale[tri[2]];
        triangleFacing(a, b, c, (a + b + c) / 3.0f - center);
    }
}

void MeshBuilder::wedge(const glm::vec3& center, const glm::vec3& size) {
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 c = center;
    const glm::vec3 b0 = c + glm::vec3(-h.x, -h.y, h.z), b1 = c + glm::vec3(h.x, -h.y, h.z);
    const glm::vec3 b2 = c + glm::vec3(h.x, -h.y, -h.z), b3 = c + glm::vec3(-h.x, -h.y, -h.z);
    const glm::vec3 t2 = c + glm::vec3(h.x, h.y, -h.z), t3 = c + glm::vec3(-h.x, h.y, -h.z);
    quad(b3, b2, b1, b0);                                         // floor
    quad(b0, b1, t2, t3);                                         // slope
    quadFacing(b2, b3, t3, t2, glm::vec3(0, 0, -1));              // tall end
    triangleFacing(b1, b2, t2, glm::vec3(1, 0, 0));
    triangleFacing(b0, t3, b3, glm::vec3(-1, 0, 0));
}

// Sums the cross product of each corner with the next, wrapping at the end. The square (0,0),
// (1,0), (1,1), (0,1) gives 0 + 1 + 1 + 0 = 2; an empty list gives 0.
float signedArea2(const std::vector<glm::vec2>& p) {
    float a = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const glm::vec2& u = p[i];
        const glm::vec2& w = p[(i + 1) % p.size()];
        a += u.x * w.y - w.x * u.y;
    }
    return a;
}

// Repeatedly cuts off an ear, a convex corner whose triangle holds no other remaining point, until
// three corners are left. For the square (0,0), (1,0), (1,1), (0,1) the first ear is 3, 0, 1 and
// the rest is 1, 2, 3. Fewer than three points give an empty result.
std::vector<std::array<int, 3>> triangulatePolygon(const std::vector<glm::vec2>& polygon) {
    std::vector<std::array<int, 3>> out;
    const int n = static_cast<int>(polygon.size());
    if (n < 3) {
        return out;
    }
    std::vector<int> idx(n);
    for (int i = 0; i < n; ++i) {
        idx[i] = i;
    }
    // Multiplying each cross product by this makes convex corners positive for either winding.
    const float orientation = signedArea2(polygon) >= 0.0f ? 1.0f : -1.0f;
    auto cross = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    int guard = 0;
    while (idx.size() > 3 && guard < n * n) {
        ++guard;
        bool clipped = false;
        const int m = static_cast<int>(idx.size());
        for (int i = 0; i < m; ++i) {
            const int ia = idx[(i + m - 1) % m], ib = idx[i], ic = idx[(i + 1) % m];
            const glm::vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
            if (cross(a, b, c) * orientation <= 1e-9f) {
                continue;  // reflex or flat corner
            }
            bool inside = false;
            for (int k = 0; k < m && !inside; ++k) {
                const int ip = idx[k];
                if (ip == ia || ip == ib || ip == ic) {
                    continue;
                }
                const glm::vec2 p = polygon[ip];
                inside = cross(a, b, p) * orientation >= 0.0f && cross(b, c, p) * orientation >= 0.0f &&
                         cross(c, a, p) * orientation >= 0.0f;
            }
            if (inside) {
                continue;
            }
            out.push_back({ia, ib, ic});
            idx.erase(idx.begin() + i);
            clipped = true;
            break;
        }
        if (!clipped) {
            // Flat corners left only: drop one so the loop makes progress.
            idx.erase(idx.begin());
        }
    }
    if (idx.size() == 3) {
        out.push_back({idx[0], idx[1], idx[2]});
    }
    return out;
}

// Moves each corner along the sum of its two edges' inward normals, divided by 1 plus their dot
// product. At a right angle the dot is 0, so corner (0,0) of the unit square moves to (0.1, 0.1)
// for distance 0.1. Output point i belongs to input point i, which extrudeProfile relies on.
std::vector<glm::vec2> insetPolygon(const std::vector<glm::vec2>& p, float distance) {
    const std::size_t n = p.size();
    std::vector<glm::vec2> out(n);
    const float orientation = signedArea2(p) >= 0.0f ? 1.0f : -1.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 prev = p[(i + n - 1) % n], cur = p[i], next = p[(i + 1) % n];
        auto leftNormal = [&](glm::vec2 e) {
            const float len = glm::length(e);
            return len > 1e-9f ? glm::vec2(-e.y, e.x) / len * orientation : glm::vec2(0.0f);
        };
        const glm::vec2 n0 = leftNormal(cur - prev), n1 = leftNormal(next - cur);
        // At a sharp spike the normals nearly cancel and the divisor nears 0; the floor of 0.2
        // limits the shift to about 3.2 times the distance.
        const float denom = std::max(0.2f, 1.0f + glm::dot(n0, n1));
        out[i] = cur + (n0 + n1) * (distance / denom);
    }
    return out;
}

void MeshBuilder::extrudeProfile(const std::vector<glm::vec2>& profileZY, float halfWidth, float bevel) {
    if (profileZY.size() < 3) {
        return;
    }
    std::vector<glm::vec2> p = profileZY;
    if (signedArea2(p) < 0.0f) {
        std::reverse(p.begin(), p.end());
    }
    // Keeps some width for the straight part: halfWidth 1 and bevel 2 give a bevel of 0.9 and
    // sides from x = -0.1 to 0.1.
    bevel = std::clamp(bevel, 0.0f, halfWidth * 0.9f);
    const float xa = halfWidth - bevel;
    const std::vector<glm::vec2> inner = bevel > 0.0f ? insetPolygon(p, bevel) : p;
    auto at = [](const glm::vec2& zy, float x) { return glm::vec3(x, zy.y, zy.x); };
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = p[i], b = p[(i + 1) % n];
        const glm::vec2 e = b - a;
        // Counter-clockwise in (z, y): the outside is to the right of each edge.
        const glm::vec3 out(0.0f, -e.x, e.y);
        quadFacing(at(a, -xa), at(b, -xa), at(b, xa), at(a, xa), out);
        if (bevel > 0.0f) {
            const glm::vec2 ia = inner[i], ib = inner[(i + 1) % n];
            // The chamfer moves inward and sideways by the same bevel, so its outward direction
            // adds an x part as long as out itself.
            quadFacing(at(a, xa), at(b, xa), at(ib, halfWidth), at(ia, halfWidth), out + glm::vec3(glm::length(e), 0, 0));
            quadFacing(at(a, -xa), at(b, -xa), at(ib, -halfWidth), at(ia, -halfWidth),
                       out - glm::vec3(glm::length(e), 0, 0));
        }
    }
    for (const auto& t : triangulatePolygon(inner)) {
        triangleFacing(at(inner[t[0]], halfWidth), at(inner[t[1]], halfWidth), at(inner[t[2]], halfWidth), glm::vec3(1, 0, 0));
        triangleFacing(at(inner[t[0]], -halfWidth), at(inner[t[1]], -halfWidth), at(inner[t[2]], -halfWidth),
                       glm::vec3(-1, 0, 0));
    }
}

void MeshBuilder::extrudeFloor(const std::vector<glm::vec2>& polygonXZ, float y0, float y1) {
    if (polygonXZ.size() < 3) {
        return;
    }
    std::vector<glm::vec2> p = polygonXZ;
    if (signedArea2(p) < 0.0f) {
        std::reverse(p.begin(), p.end());
    }
    auto at = [](const glm::vec2& xz, float y) { return glm::vec3(xz.x, y, xz.y); };
    const std::size_t n = p.size();
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = p[i], b = p[(i + 1) % n];
        const glm::vec2 e = b - a;
        quadFacing(at(a, y0), at(b, y0), at(b, y1), at(a, y1), glm::vec3(e.y, 0.0f, -e.x));
    }
    for (const auto& t : triangulatePolygon(p)) {
        // Counter-clockwise in (x, z) is clockwise seen from above, which the facing test sorts
        // out. The y1 cap is turned up and the y0 cap down, so y1 has to be the higher.
        triangleFacing(at(p[t[0]], y1), at(p[t[1]], y1), at(p[t[2]], y1), glm::vec3(0, 1, 0));
        triangleFacing(at(p[t[0]], y0), at(p[t[1]], y0), at(p[t[2]], y0), glm::vec3(0, -1, 0));
    }
}

void MeshBuilder::strut(const glm::vec3& from, const glm::vec3& to, float radius, int segments) {
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    if (len < 1e-5f) {
        return;
    }
    // The turn that takes +Y, the axis cylinder builds along, to the strut's direction.
    const glm::quat q = glm::rotation(glm::vec3(0, 1, 0), d / len);
    pushTransform(glm::translate(glm::mat4(1.0f), from) * glm::mat4_cast(q));
    cylinder(glm::vec3(0.0f), radius, radius, len, segments);
    popTransform();
}

// Each triangle goes through triangle again, so its normal is computed anew and its UVs are
// projected with the current settings. It takes the color of its first corner; the builder's own
// color is put back afterwards.
void MeshBuilder::append(const Mesh& mesh) {
    const glm::vec4 keep = color_;
    const auto& v = mesh.vertices();
    const auto& ix = mesh.indices();
    for (std::size_t i = 0; i + 2 < ix.size(); i += 3) {
        color_ = v[ix[i]].color;
        triangle(v[ix[i]].position, v[ix[i + 1]].position, v[ix[i + 2]].position);
    }
    color_ = keep;
}

std::shared_ptr<Mesh> MeshBuilder::build(const std::string& name) const {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    mesh->setData(vertices_, indices_, parts_);
    return mesh;
}

}  // namespace engine

// Checks shared by the mesh builder tests: valid indices, unit normals that agree with the
// winding, and closed surfaces (every edge met once in each direction).
#pragma once

#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

namespace rendertest {

// Returns the first problem found, worded for the test log. The order matters: indices are checked
// against the vertex count before any vertex is read through them. A mesh without indices fails,
// so an empty build cannot pass unnoticed.
inline testing::AssertionResult isValidMesh(const engine::Mesh& mesh) {
    const auto& v = mesh.vertices();
    const auto& ix = mesh.indices();
    if (ix.empty() || ix.size() % 3 != 0) {
        return testing::AssertionFailure() << "'" << mesh.name << "' has " << ix.size() << " indices";
    }
    for (std::size_t i = 0; i < ix.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            if (ix[i + k] >= v.size()) {
                return testing::AssertionFailure() << "'" << mesh.name << "' index " << ix[i + k] << " past " << v.size();
            }
        }
        const glm::vec3 a = v[ix[i]].position, b = v[ix[i + 1]].position, c = v[ix[i + 2]].position;
        const glm::vec3 face = glm::cross(b - a, c - a);
        for (int k = 0; k < 3; ++k) {
            const glm::vec3 n = v[ix[i + k]].normal;
            if (std::abs(glm::length(n) - 1.0f) > 1e-3f) {
                return testing::AssertionFailure() << "'" << mesh.name << "' normal of length " << glm::length(n);
            }
            // The face vector is not normalized, as only the sign counts, so smooth normals that
            // lean away from the face are accepted. A triangle without area has a zero face vector
            // and fails here too.
            if (glm::dot(n, face) <= 0.0f) {
                return testing::AssertionFailure() << "'" << mesh.name << "' triangle " << i / 3 << " faces against its normal";
            }
        }
    }
    std::size_t partIndices = 0;
    for (const auto& p : mesh.parts()) {
        partIndices += p.indexCount;
    }
    if (partIndices != ix.size()) {
        return testing::AssertionFailure() << "'" << mesh.name << "' parts cover " << partIndices << " of " << ix.size();
    }
    return testing::AssertionSuccess();
}

// Closed and consistently wound: each directed edge a→b is matched by as many b→a.
inline testing::AssertionResult isClosed(const engine::Mesh& mesh) {
    using Key = std::tuple<long, long, long>;
    // Compares corners by position in steps of 0.0001, not by index, because corners at one place
    // may be separate vertices with different normals or colors. For example, 0.5 and 0.50001 both
    // become 5000.
    auto key = [](const glm::vec3& p) {
        return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
    };
    std::map<std::pair<Key, Key>, int> edges;
    const auto& v = mesh.vertices();
    const auto& ix = mesh.indices();
    for (std::size_t i = 0; i + 2 < ix.size(); i += 3) {
        for (int k = 0; k < 3; ++k) {
            // The remainder leads the last corner back to the first, giving the edges 0-1, 1-2 and
            // 2-0.
            const Key a = key(v[ix[i + k]].position), b = key(v[ix[i + (k + 1) % 3]].position);
            ++edges[{a, b}];
        }
    }
    int open = 0;
    for (const auto& [e, count] : edges) {
        auto back = edges.find({e.second, e.first});
        // Counts are compared instead of asking for exactly one, so solids that touch along an
        // edge still pass when it is used twice each way. A mesh without triangles has no edges
        // and passes, which is why isValidMesh is checked as well.
        if (back == edges.end() || back->second != count) {
            ++open;
        }
    }
    if (open > 0) {
        return testing::AssertionFailure() << "'" << mesh.name << "' has " << open << " unmatched edges";
    }
    return testing::AssertionSuccess();
}

}  // namespace rendertest

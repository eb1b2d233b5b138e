// A small level for navigation tests: a 20 x 20 m floor split by a 12 m wall along x = 0
// (open at both ends), and a separate 4 x 4 m island 30 m away.
#pragma once

#include <vector>

#include "engine/core/Application.h"
#include "engine/navigation/NavMesh.h"

namespace navtest {

inline eng::NavBox Box(eng::Vec3 center, eng::Vec3 half, eng::NavArea area) {
    eng::NavBox b;
    b.center = center;
    b.halfExtents = half;
    b.area = area;
    return b;
}

inline std::vector<eng::NavBox> WallLevel(bool withIsland = false) {
    using eng::NavArea;
    using eng::Vec3;
    std::vector<eng::NavBox> boxes = {
        Box({0, -0.1f, 0}, {10, 0.1f, 10}, NavArea::Walkable),
        Box({0, 1.5f, 0}, {0.2f, 1.5f, 6}, NavArea::Obstacle),
    };
    if (withIsland) boxes.push_back(Box({40, -0.1f, 0}, {2, 0.1f, 2}, NavArea::Walkable));
    return boxes;
}

}  // namespace navtest

namespace navtest {

// A 40 x 40 m hall crowded with 1 m pillars every 2.5 m: hundreds of polygons, so a path
// across it takes the planner more than one frame's worth of search.
inline std::vector<eng::NavBox> PillarHall() {
    using eng::NavArea;
    std::vector<eng::NavBox> boxes = {Box({0, -0.1f, 0}, {20, 0.1f, 20}, NavArea::Walkable)};
    for (int i = -7; i <= 7; ++i) {
        for (int j = -7; j <= 7; ++j) {
            if ((i + j) % 3 == 0) continue;  // irregular gaps
            boxes.push_back(Box({i * 2.5f, 1.0f, j * 2.5f}, {0.5f, 1.0f, 0.5f}, NavArea::Obstacle));
        }
    }
    return boxes;
}

}  // namespace navtest

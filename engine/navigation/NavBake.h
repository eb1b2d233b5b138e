// The Recast pipeline that turns bake boxes into Detour nav-mesh data (one tile over the level).
// Internal to engine/navigation.
#pragma once

#include <string>
#include <vector>

#include "engine/navigation/NavMesh.h"

namespace eng::navbake {

struct Result {
    unsigned char* data = nullptr;  // Detour tile data (dtAlloc'd), nullptr on failure
    int size = 0;
    int polygons = 0;
    Vec3 boundsMin, boundsMax;  // of the input geometry
    std::string error;          // why there is no data
    bool serious = false;  // a real fault (bad settings, too large), not just "nothing walkable"
};

// Voxelizes the boxes (solid columns; Walkable boxes walkable on their upward faces), keeps
// `agentRadius` from obstacles and builds the polygon and detail meshes.
Result Build(const std::vector<NavBox>& boxes, const NavBakeSettings& settings);

}  // namespace eng::navbake

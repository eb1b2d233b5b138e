// The last nav-mesh bake's input and its Detour data, so that loading the same level again (the
// next match) reuses the data instead of running Recast once more on the same boxes: Recast is
// deterministic, the same boxes and settings make the very same data. Internal to
// engine/navigation (NavWorld keeps one).
// Costs: one copy of the tile data; comparing an input is linear in its boxes.
#pragma once

#include <vector>

#include "engine/navigation/NavBake.h"
#include "engine/navigation/NavMesh.h"

namespace eng {

class NavBakeCache {
  public:
    // When `boxes` and `settings` are those of the kept bake: `out` gets a fresh dtAlloc'd copy
    // of its data (the caller owns it) and true. False when they differ, nothing is kept or the
    // copy cannot be allocated.
    bool Restore(const std::vector<NavBox>& boxes, const NavBakeSettings& settings,
                 navbake::Result& out) const;
    // Keeps the successful bake `result` of `boxes` and `settings`, replacing the last one.
    void Keep(const std::vector<NavBox>& boxes, const NavBakeSettings& settings,
              const navbake::Result& result);

  private:
    std::vector<NavBox> boxes_;
    NavBakeSettings settings_;
    std::vector<unsigned char> data_;  // empty: nothing kept
    int polygons_ = 0;
    Vec3 boundsMin_, boundsMax_;
};

}  // namespace eng

// The nav-mesh bakes of the last few levels, kept for the whole process, so that loading a level
// again (the next match, or a fresh application playing the same level) reuses its data instead
// of running Recast once more on the same boxes: Recast is deterministic, the same boxes and
// settings make the very same data. Internal to engine/navigation (every NavWorld uses Shared()).
// Safe to use from several threads at once.
// Costs: one copy of each kept level's tile data; finding an input is linear in its boxes.
#pragma once

#include <mutex>
#include <vector>

#include "engine/navigation/NavBake.h"
#include "engine/navigation/NavMesh.h"

namespace eng {

class NavBakeCache {
  public:
    static constexpr size_t kLevels = 4;  // bakes kept; the least recently used one goes first

    // The process's cache.
    static NavBakeCache& Shared();

    // When `boxes` and `settings` are those of a kept bake: `out` gets a fresh dtAlloc'd copy
    // of its data (the caller owns it) and true. False when nothing kept matches or the copy
    // cannot be allocated.
    bool Restore(const std::vector<NavBox>& boxes, const NavBakeSettings& settings,
                 navbake::Result& out);
    // Keeps the successful bake `result` of `boxes` and `settings` (replacing a kept bake of the
    // same input, else the least recently used one when kLevels are kept).
    void Keep(const std::vector<NavBox>& boxes, const NavBakeSettings& settings,
              const navbake::Result& result);
    // Forgets every kept bake.
    void Clear();
    size_t Size() const;

  private:
    struct Entry {
        std::vector<NavBox> boxes;
        NavBakeSettings settings;
        std::vector<unsigned char> data;
        int polygons = 0;
        Vec3 boundsMin, boundsMax;
    };
    // The kept entry of this input, or end.
    std::vector<Entry>::iterator Find(const std::vector<NavBox>& boxes,
                                      const NavBakeSettings& settings);

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;  // most recently used first
};

}  // namespace eng

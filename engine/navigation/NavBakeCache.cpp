/*
 * Holds one bake's input beside a plain byte copy of its output. Keep fills the members after a
 * successful build; Restore compares new input with them and writes to the caller's result only
 * once its copy has been allocated. The comparisons name every field, so the size checks stop the
 * build when a field of another size total is added.
 */
#include "engine/navigation/NavBakeCache.h"

#include <DetourAlloc.h>

#include <algorithm>

namespace eng {

namespace {

// Every field of the bake input takes part in the comparisons below.
static_assert(sizeof(NavBox) == 11 * sizeof(float), "compare every NavBox field in SameBake");
static_assert(sizeof(NavBakeSettings) == 15 * sizeof(float),
              "compare every NavBakeSettings field in SameSettings");

bool SameBake(const std::vector<NavBox>& a, const std::vector<NavBox>& b) {
    // The four-iterator form compares lengths too, so a list never matches a longer one it begins.
    // Order counts: the same boxes in another order are baked again.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const NavBox& x, const NavBox& y) {
        return x.center == y.center && x.halfExtents == y.halfExtents && x.rotation == y.rotation &&
               x.area == y.area;
    });
}

bool SameSettings(const NavBakeSettings& a, const NavBakeSettings& b) {
    return a.agentRadius == b.agentRadius && a.agentHeight == b.agentHeight &&
           a.maxClimb == b.maxClimb && a.maxSlope == b.maxSlope && a.cellSize == b.cellSize &&
           a.cellHeight == b.cellHeight && a.minRegionArea == b.minRegionArea &&
           a.mergeRegionArea == b.mergeRegionArea && a.maxEdgeLength == b.maxEdgeLength &&
           a.maxEdgeError == b.maxEdgeError && a.detailSampleDistance == b.detailSampleDistance &&
           a.detailMaxError == b.detailMaxError && a.maxGridCells == b.maxGridCells &&
           a.maxAgents == b.maxAgents && a.snapDistance == b.snapDistance;
}

}  // namespace

bool NavBakeCache::Restore(const std::vector<NavBox>& boxes, const NavBakeSettings& settings,
                           navbake::Result& out) const {
    if (data_.empty() || !SameBake(boxes_, boxes) || !SameSettings(settings_, settings)) {
        return false;
    }
    // Detour's own allocator, because the nav mesh that takes over this buffer releases it with
    // dtFree.
    auto* data = static_cast<unsigned char*>(dtAlloc(data_.size(), DT_ALLOC_PERM));
    if (!data) return false;
    std::copy(data_.begin(), data_.end(), data);
    out.data = data;
    out.size = static_cast<int>(data_.size());
    out.polygons = polygons_;
    out.boundsMin = boundsMin_;
    out.boundsMax = boundsMax_;
    return true;
}

void NavBakeCache::Keep(const std::vector<NavBox>& boxes, const NavBakeSettings& settings,
                        const navbake::Result& result) {
    boxes_ = boxes;
    settings_ = settings;
    // The bytes are copied, so the caller still owns `result.data`, which must hold `result.size`
    // bytes.
    data_.assign(result.data, result.data + result.size);
    polygons_ = result.polygons;
    boundsMin_ = result.boundsMin;
    boundsMax_ = result.boundsMax;
}

}  // namespace eng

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

NavBakeCache& NavBakeCache::Shared() {
    static NavBakeCache cache;
    return cache;
}

std::vector<NavBakeCache::Entry>::iterator NavBakeCache::Find(const std::vector<NavBox>& boxes,
                                                              const NavBakeSettings& settings) {
    return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return SameBake(e.boxes, boxes) && SameSettings(e.settings, settings);
    });
}

bool NavBakeCache::Restore(const std::vector<NavBox>& boxes, const NavBakeSettings& settings,
                           navbake::Result& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = Find(boxes, settings);
    if (it == entries_.end()) return false;
    auto* data = static_cast<unsigned char*>(dtAlloc(it->data.size(), DT_ALLOC_PERM));
    if (!data) return false;
    std::copy(it->data.begin(), it->data.end(), data);
    out.data = data;
    out.size = static_cast<int>(it->data.size());
    out.polygons = it->polygons;
    out.boundsMin = it->boundsMin;
    out.boundsMax = it->boundsMax;
    std::rotate(entries_.begin(), it, it + 1);  // now the most recently used
    return true;
}

void NavBakeCache::Keep(const std::vector<NavBox>& boxes, const NavBakeSettings& settings,
                        const navbake::Result& result) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = Find(boxes, settings);
    if (it == entries_.end()) {
        if (entries_.size() >= kLevels) entries_.pop_back();
        entries_.emplace_back();
        it = entries_.end() - 1;
    }
    it->boxes = boxes;
    it->settings = settings;
    it->data.assign(result.data, result.data + result.size);
    it->polygons = result.polygons;
    it->boundsMin = result.boundsMin;
    it->boundsMax = result.boundsMax;
    std::rotate(entries_.begin(), it, it + 1);
}

void NavBakeCache::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.clear();
}

size_t NavBakeCache::Size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return entries_.size();
}

}  // namespace eng

#include "engine/navigation/NavBake.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Format.h"

namespace eng::navbake {

namespace {

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float Sane(float v, float fallback, float lo, float hi) {
    if (!std::isfinite(v)) return fallback;
    return std::clamp(v, lo, hi);
}

// Owners for Recast's C-style allocations, so every early return frees what was built.
struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// A box with its world-space rotation inverse ready for the column test.
struct PreparedBox {
    Vec3 center, half;
    Quat rot, inv;
    Vec3 min, max;  // world AABB
    bool walkable;
};

// World AABB of an oriented box: each world axis gets the sum of the box axes' projections.
void OrientedBounds(const PreparedBox& b, Vec3& mn, Vec3& mx) {
    Vec3 ax = b.rot * Vec3(b.half.x, 0, 0);
    Vec3 ay = b.rot * Vec3(0, b.half.y, 0);
    Vec3 az = b.rot * Vec3(0, 0, b.half.z);
    Vec3 e(std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
           std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
           std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z));
    mn = b.center - e;
    mx = b.center + e;
}

// Where a vertical line through (x, z) enters and leaves the box, and the up-component of the
// normal of the face it leaves through (the face an agent would stand on).
bool ColumnThroughBox(const PreparedBox& b, float x, float z, float& yLow, float& yHigh,
                      float& topNormalY) {
    Vec3 o = b.inv * (Vec3(x, 0, z) - b.center);
    Vec3 d = b.inv * Vec3::Up();
    float tEnter = -1e30f, tExit = 1e30f;
    int exitAxis = -1;
    float exitSign = 1.0f;
    const float oa[3] = {o.x, o.y, o.z};
    const float da[3] = {d.x, d.y, d.z};
    const float ha[3] = {b.half.x, b.half.y, b.half.z};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(da[i]) < 1e-7f) {
            if (std::fabs(oa[i]) > ha[i]) return false;
            continue;
        }
        float t1 = (-ha[i] - oa[i]) / da[i];
        float t2 = (ha[i] - oa[i]) / da[i];
        float lo = std::min(t1, t2), hi = std::max(t1, t2);
        tEnter = std::max(tEnter, lo);
        if (hi < tExit) {
            tExit = hi;
            exitAxis = i;
            exitSign = da[i] > 0 ? 1.0f : -1.0f;
        }
    }
    if (exitAxis < 0 || tExit < tEnter) return false;
    Vec3 n;
    if (exitAxis == 0) n = Vec3(exitSign, 0, 0);
    if (exitAxis == 1) n = Vec3(0, exitSign, 0);
    if (exitAxis == 2) n = Vec3(0, 0, exitSign);
    yLow = tEnter;
    yHigh = tExit;
    topNormalY = (b.rot * n).y;
    return true;
}

// Whether the footprint of a box standing upright (turned about the vertical only) overlaps the
// square cell of half size `h` around (x, z): separating axes of the two rectangles. A face
// lying on the cell's edge (within a millimetre) does not count, so walls do not grow a cell.
bool UprightBoxTouchesCell(const PreparedBox& b, float x, float z, float cellHalf) {
    const float h = cellHalf - 1e-3f;
    const Vec3 ax = b.rot * Vec3(1, 0, 0);
    const Vec3 az = b.rot * Vec3(0, 0, 1);
    const float dx = b.center.x - x, dz = b.center.z - z;
    // World axes: the box's extent along x and z against the cell's.
    const float ex = std::fabs(ax.x) * b.half.x + std::fabs(az.x) * b.half.z;
    const float ez = std::fabs(ax.z) * b.half.x + std::fabs(az.z) * b.half.z;
    if (std::fabs(dx) > ex + h || std::fabs(dz) > ez + h) return false;
    // The box's own axes: the cell's extent along them against the box's.
    const float cellOnX = h * (std::fabs(ax.x) + std::fabs(ax.z));
    const float cellOnZ = h * (std::fabs(az.x) + std::fabs(az.z));
    if (std::fabs(dx * ax.x + dz * ax.z) > b.half.x + cellOnX) return false;
    if (std::fabs(dx * az.x + dz * az.z) > b.half.z + cellOnZ) return false;
    return true;
}

// A tilted obstacle: the columns through the cell's centre and its four corners; the span covers
// all of them that meet the box.
bool TiltedBoxTouchesColumn(const PreparedBox& b, float x, float z, float h, float& yLow,
                            float& yHigh) {
    const float offsets[5][2] = {{0, 0}, {-h, -h}, {h, -h}, {-h, h}, {h, h}};
    bool any = false;
    for (const auto& o : offsets) {
        float lo, hi, ny;
        if (!ColumnThroughBox(b, x + o[0], z + o[1], lo, hi, ny)) continue;
        yLow = any ? std::min(yLow, lo) : lo;
        yHigh = any ? std::max(yHigh, hi) : hi;
        any = true;
    }
    return any;
}

}  // namespace

Result Build(const std::vector<NavBox>& boxes, const NavBakeSettings& in) {
    Result r;
    const float cs = Sane(in.cellSize, 0.2f, 0.02f, 5.0f);
    const float ch = Sane(in.cellHeight, 0.1f, 0.01f, 2.0f);
    const float radius = Sane(in.agentRadius, 0.4f, 0.0f, 50.0f);
    const float height = Sane(in.agentHeight, 1.8f, ch, 100.0f);
    const float climb = Sane(in.maxClimb, 0.3f, 0.0f, 100.0f);
    const float slope = Sane(in.maxSlope, 45.0f, 0.0f, 89.0f);
    const int maxCells = std::max(1, in.maxGridCells);

    // Usable input only: finite, not None; negative sizes read as their magnitude.
    std::vector<PreparedBox> prepared;
    prepared.reserve(boxes.size());
    bool anyWalkable = false;
    for (const NavBox& b : boxes) {
        if (b.area == NavArea::None) continue;
        if (!Finite(b.center) || !Finite(b.halfExtents)) continue;
        if (!std::isfinite(b.rotation.x) || !std::isfinite(b.rotation.y) ||
            !std::isfinite(b.rotation.z) || !std::isfinite(b.rotation.w))
            continue;
        PreparedBox p;
        p.center = b.center;
        p.half = Vec3(std::fabs(b.halfExtents.x), std::fabs(b.halfExtents.y),
                      std::fabs(b.halfExtents.z));
        p.rot = b.rotation.Normalized();
        p.inv = p.rot.Inverse();
        p.walkable = b.area == NavArea::Walkable;
        OrientedBounds(p, p.min, p.max);
        anyWalkable = anyWalkable || p.walkable;
        prepared.push_back(p);
    }
    if (!anyWalkable) {
        r.error = "nothing walkable to bake";
        return r;
    }

    float bmin[3] = {1e30f, 1e30f, 1e30f}, bmax[3] = {-1e30f, -1e30f, -1e30f};
    for (const PreparedBox& p : prepared) {
        bmin[0] = std::min(bmin[0], p.min.x);
        bmin[1] = std::min(bmin[1], p.min.y);
        bmin[2] = std::min(bmin[2], p.min.z);
        bmax[0] = std::max(bmax[0], p.max.x);
        bmax[1] = std::max(bmax[1], p.max.y);
        bmax[2] = std::max(bmax[2], p.max.z);
    }
    // Headroom above the highest surface so spans there get clearance.
    bmax[1] += height;
    r.boundsMin = Vec3(bmin[0], bmin[1], bmin[2]);
    r.boundsMax = Vec3(bmax[0], bmax[1], bmax[2]);

    const double spanX = (static_cast<double>(bmax[0]) - bmin[0]) / cs;
    const double spanZ = (static_cast<double>(bmax[2]) - bmin[2]) / cs;
    const double spanY = (static_cast<double>(bmax[1]) - bmin[1]) / ch;
    if (spanX > maxCells || spanZ > maxCells) {
        r.error = Format("level of {} x {} cells exceeds {} cells a side", static_cast<long>(spanX),
                         static_cast<long>(spanZ), maxCells);
        r.serious = true;
        return r;
    }
    if (spanY >= RC_SPAN_MAX_HEIGHT) {
        r.error =
            Format("level is {} cells tall, more than Recast holds", static_cast<long>(spanY));
        r.serious = true;
        return r;
    }
    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, cs, &gw, &gh);
    gw = std::max(gw, 1);
    gh = std::max(gh, 1);

    const int walkableHeight = static_cast<int>(std::ceil(height / ch));
    const int walkableClimb = static_cast<int>(std::floor(climb / ch));
    const int walkableRadius = static_cast<int>(std::ceil(radius / cs));

    rcContext ctx(false);
    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, gw, gh, bmin, bmax, cs, ch)) {
        r.error = "out of memory for the heightfield";
        r.serious = true;
        return r;
    }

    // A walkable box fills the columns whose centre lies inside it, from where the column enters
    // the box to where it leaves: a solid, so thick floors have no hollow inside to walk in. An
    // obstacle fills every column it touches at all: a wall as thin as a cell (a 0.2 m partition
    // on 0.2 m cells) may hold no cell centre, and was then left out of the bake entirely, so
    // paths ran straight through it.
    const float cosSlope = std::cos(slope * kDeg2Rad);
    const float ich = 1.0f / ch;
    for (const PreparedBox& p : prepared) {
        int x0 = std::max(0, static_cast<int>(std::floor((p.min.x - bmin[0]) / cs)));
        int x1 = std::min(gw - 1, static_cast<int>(std::floor((p.max.x - bmin[0]) / cs)));
        int z0 = std::max(0, static_cast<int>(std::floor((p.min.z - bmin[2]) / cs)));
        int z1 = std::min(gh - 1, static_cast<int>(std::floor((p.max.z - bmin[2]) / cs)));
        const bool upright = (p.rot * Vec3::Up()).y > 1.0f - 1e-5f;
        for (int z = z0; z <= z1; ++z) {
            const float wz = bmin[2] + (static_cast<float>(z) + 0.5f) * cs;
            for (int x = x0; x <= x1; ++x) {
                const float wx = bmin[0] + (static_cast<float>(x) + 0.5f) * cs;
                float yLow, yHigh, ny;
                if (p.walkable) {
                    if (!ColumnThroughBox(p, wx, wz, yLow, yHigh, ny)) continue;
                } else if (upright) {
                    if (!UprightBoxTouchesCell(p, wx, wz, cs * 0.5f)) continue;
                    yLow = p.min.y;
                    yHigh = p.max.y;
                    ny = 1.0f;
                } else if (!TiltedBoxTouchesColumn(p, wx, wz, cs * 0.5f, yLow, yHigh)) {
                    continue;
                }
                int smin = static_cast<int>(std::floor((yLow - bmin[1]) * ich));
                int smax = static_cast<int>(std::ceil((yHigh - bmin[1]) * ich));
                smin = std::clamp(smin, 0, RC_SPAN_MAX_HEIGHT - 1);
                smax = std::clamp(smax, smin + 1, RC_SPAN_MAX_HEIGHT);
                unsigned char area =
                    p.walkable && ny >= cosSlope - 1e-4f ? RC_WALKABLE_AREA : RC_NULL_AREA;
                if (!rcAddSpan(&ctx, *solid, x, z, static_cast<unsigned short>(smin),
                               static_cast<unsigned short>(smax), area, walkableClimb)) {
                    r.error = "out of memory while voxelizing";
                    r.serious = true;
                    return r;
                }
            }
        }
    }

    rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *chf)) {
        r.error = "could not build the compact heightfield";
        r.serious = true;
        return r;
    }
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, walkableRadius, *chf)) {
        r.error = "could not keep the agent radius from walls";
        r.serious = true;
        return r;
    }
    const float cellArea = cs * cs;
    const int minRegion = static_cast<int>(Sane(in.minRegionArea, 2.0f, 0.0f, 1e6f) / cellArea);
    const int mergeRegion = static_cast<int>(Sane(in.mergeRegionArea, 8.0f, 0.0f, 1e6f) / cellArea);
    if (!rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, minRegion, mergeRegion)) {
        r.error = "could not split the floor into regions";
        r.serious = true;
        return r;
    }
    std::unique_ptr<rcContourSet, ContourFree> cset(rcAllocContourSet());
    const float maxError = Sane(in.maxEdgeError, 1.3f, 0.0f, 100.0f);
    const int maxEdge = static_cast<int>(Sane(in.maxEdgeLength, 12.0f, 0.0f, 1e4f) / cs);
    if (!cset || !rcBuildContours(&ctx, *chf, maxError, maxEdge, *cset)) {
        r.error = "could not trace the region outlines";
        r.serious = true;
        return r;
    }
    std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, DT_VERTS_PER_POLYGON, *pmesh)) {
        r.error = "could not build polygons";
        r.serious = true;
        return r;
    }
    if (pmesh->npolys == 0) {
        r.error = "no walkable area left after keeping clear of obstacles";
        return r;
    }
    std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
    const float detailDist = Sane(in.detailSampleDistance, 6.0f, 0.0f, 1000.0f);
    const float sampleDist = detailDist < 0.9f ? 0.0f : cs * detailDist;
    const float sampleError = ch * Sane(in.detailMaxError, 1.0f, 0.0f, 1000.0f);
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, sampleDist, sampleError, *dmesh)) {
        r.error = "could not build the detail mesh";
        r.serious = true;
        return r;
    }
    chf.reset();
    cset.reset();

    // Every walkable polygon gets flag 1: Detour's default filter skips polygons without flags.
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = height;
    params.walkableRadius = radius;
    params.walkableClimb = climb;
    std::copy(pmesh->bmin, pmesh->bmin + 3, params.bmin);
    std::copy(pmesh->bmax, pmesh->bmax + 3, params.bmax);
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        r.error = "Detour refused the mesh (too many vertices?)";
        r.serious = true;
        return r;
    }
    r.data = data;
    r.size = size;
    r.polygons = pmesh->npolys;
    return r;
}

}  // namespace eng::navbake

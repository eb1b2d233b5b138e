// Exact distance and sweep tests on the shapes as Bullet's narrow phase sees them: every convex
// shape is a core grown by a margin. A sphere is its centre grown by its radius, a capsule its
// axis segment grown by its radius, a box a slightly smaller box grown by the box's collision
// margin (so its edges are rounded by a few millimetres). Internal to engine/physics: the
// trigger pass and the capsule mover's sweeps use these instead of Bullet's general GJK runs,
// which cost ten to twenty times as much for the shapes characters and levels are made of.
//
// Costs: a distance is a few dozen to two hundred floating-point operations (a segment against
// a box the most); a sweep is one distance per step of conservative advancement, and most
// sweeps end in one to three steps. Limits: a box against a box is not handled here (the
// callers leave that pair to Bullet).
#pragma once

#include "engine/core/Math.h"

namespace eng::physics_detail {

struct CoreShape {
    enum class Kind { Point, Segment, Box };
    Kind kind = Kind::Point;
    Vec3 a, b;         // the point, or the ends of the segment
    Vec3 center;       // box centre
    Quat rotation;     // box orientation (unit)
    Vec3 half;         // half extents of the box core [limit: >= 0]
    float margin = 0;  // how far the core is grown, metres [limit: >= 0]
};

// Closest points of the two cores, `onX` on x and `onY` on y. False for two boxes.
bool ClosestPoints(const CoreShape& x, const CoreShape& y, Vec3& onX, Vec3& onY);

// How far apart the grown shapes are (the core distance minus both margins; negative when they
// overlap), or NaN for two boxes.
float Separation(const CoreShape& x, const CoreShape& y);

// The first contact of `moving` translated along the unit `dir` by at most `maxDistance` with
// `still`: the travel `t` at which the grown shapes come within `tolerance` of each other, the
// unit normal of `still` there (facing the moving shape) and the contact point on its surface.
// False when they never meet on the way (also for two boxes: check `Separation` first).
// Shapes that already touch at the start meet at t = 0.
bool Sweep(const CoreShape& moving, Vec3 dir, float maxDistance, const CoreShape& still,
           float tolerance, float& t, Vec3& normal, Vec3& point);

}  // namespace eng::physics_detail

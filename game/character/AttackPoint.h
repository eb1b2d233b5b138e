// One point of a melee weapon that is swept from physics step to physics step during a swing.
// A plain record edited in the scene (MeleeWeapon.attackPoints).
#pragma once

#include "engine/core/Math.h"

namespace eng {
class Transform;
}

struct AttackPoint {
    float radius = 0.2f;                   // radius of the swept sphere, metres [limit: > 0]
    eng::Vec3 offset;                      // from the root, in the root's local space (scaled)
    eng::Transform* attackRoot = nullptr;  // what carries the point (a hand, the blade)
};

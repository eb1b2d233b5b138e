/*
 * Runs the sight test from the cheapest check to the dearest: height, horizontal distance, view
 * cone, then the two rays. The first check that fails ends it with nullptr.
 */
#include "game/character/TargetScanner.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/ai/hunter/EnemyAI.h"

eng::Transform* TargetScanner::Detect(eng::Transform* detector, bool useHeightDifference) const {
    if (!detector || !EnemyAI::Instance || !EnemyAI::Instance->enemyBody) return nullptr;
    eng::Transform* target = &EnemyAI::Instance->enemyBody->transform();

    const eng::Vec3 up = eng::Vec3::Up();
    const eng::Vec3 eye = detector->position() + up * heightOffset;
    const eng::Vec3 toTarget = target->position() - eye;
    const eng::Vec3 toHead = target->position() + up * kHeadHeight - eye;

    // toTarget starts at the eye, so adding heightOffset back gives the difference between the two
    // origins: with the eye 1.5 m up and the hunter 1 m higher, -0.5 + 1.5 = 1.
    if (useHeightDifference && std::fabs(toTarget.y + heightOffset) > maxHeightDifference) {
        return nullptr;
    }
    eng::Vec3 flat = toTarget;
    flat.y = 0.0f;
    if (flat.SqrLength() > detectionRadius * detectionRadius) return nullptr;

    const float halfAngle = detectionAngle * 0.5f * eng::kDeg2Rad;
    const eng::Vec3 flatDir = flat.SqrLength() > 0.0f ? flat.Normalized() : flat;
    // At 270 degrees the limit is cos(135) = -0.71, which leaves only a 90 degree wedge behind
    // unseen. A hunter straight above or below has a zero flatDir and a dot of 0, so it passes
    // here but fails with cones narrower than 180 degrees.
    if (eng::Dot(flatDir, detector->forward()) <= std::cos(halfAngle)) return nullptr;

    // Either the line to the feet or the line to the head being free is enough.
    const bool feetBlocked = eng::Physics::Raycast(
        eye, toTarget, detectionRadius, viewBlockerLayerMask, eng::QueryTriggers::Ignore);
    const bool headBlocked = eng::Physics::Raycast(
        eye, toHead, toHead.Length(), viewBlockerLayerMask, eng::QueryTriggers::Ignore);
    return feetBlocked && headBlocked ? nullptr : target;
}

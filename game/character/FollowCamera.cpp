#include "game/character/FollowCamera.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace {

// The steepest the camera looks down once swung up over something, degrees.
constexpr float kSteepest = 75.0f;
// A small or huge target height (a tiny form, a bad value) frames within these scales.
constexpr float kMinScale = 0.75f;
constexpr float kMaxScale = 1.6f;

// Distance along the unit direction `dir` from `from` at which the segment of length `reach`
// first comes within `radius` of `centre`; false when it never does.
bool SegmentMeetsSphere(eng::Vec3 from, eng::Vec3 dir, float reach, eng::Vec3 centre, float radius,
                        float& at) {
    const eng::Vec3 m = from - centre;
    const float b = eng::Dot(m, dir);
    const float c = eng::Dot(m, m) - radius * radius;
    if (c <= 0.0f) {  // starting inside: the view is blocked from the start
        at = 0.0f;
        return true;
    }
    if (b > 0.0f) return false;  // pointing away
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    const float t = -b - std::sqrt(disc);
    if (t > reach) return false;
    at = std::max(t, 0.0f);
    return true;
}

// The very same number, bit for bit (a cast from -0 need not answer as one from +0).
bool Same(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
bool Same(eng::Vec3 a, eng::Vec3 b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z);
}

}  // namespace

void FollowCamera::LateUpdate() {
    Place(true);
}

void FollowCamera::Snap() {
    Place(false);
}

float FollowCamera::WallRoom(eng::Vec3 from, eng::Vec3 back, float radius, float reach) const {
    if (reach <= 0.0f) return 0.0f;
    for (int i = 0; i < wallCastCount_; ++i) {
        const WallCast& c = wallCasts_[static_cast<size_t>(i)];
        if (Same(c.from, from) && Same(c.back, back) && Same(c.radius, radius) &&
            Same(c.reach, reach)) {
            return c.room;
        }
    }
    eng::RaycastHit hit;
    const bool blocked = radius > 0.0f
                             ? eng::Physics::SphereCast(from, radius, back, hit, reach,
                                                        collisionLayers, eng::QueryTriggers::Ignore)
                             : eng::Physics::Raycast(from, back, hit, reach, collisionLayers,
                                                     eng::QueryTriggers::Ignore);
    const float room = blocked ? std::clamp(hit.distance - wallPadding, 0.0f, reach) : reach;
    if (wallCastCount_ < static_cast<int>(wallCasts_.size())) {
        wallCasts_[static_cast<size_t>(wallCastCount_++)] = {from, back, radius, reach, room};
    }
    return room;
}

float FollowCamera::BoxRoom(eng::Vec3 from, eng::Vec3 back) const {
    if (levelMin.x > levelMax.x || levelMin.y > levelMax.y || levelMin.z > levelMax.z) {
        return eng::Physics::kInfinity;
    }
    float room = eng::Physics::kInfinity;
    const float p[3] = {from.x, from.y, from.z};
    const float d[3] = {back.x, back.y, back.z};
    const float lo[3] = {levelMin.x, levelMin.y, levelMin.z};
    const float hi[3] = {levelMax.x, levelMax.y, levelMax.z};
    for (int i = 0; i < 3; ++i) {
        if (d[i] > 1e-6f) room = std::min(room, (hi[i] - p[i]) / d[i]);
        if (d[i] < -1e-6f) room = std::min(room, (lo[i] - p[i]) / d[i]);
    }
    return std::max(room, 0.0f);
}

float FollowCamera::ProbeRoom(eng::Vec3 from, eng::Vec3 back, float reach) const {
    // The wide sphere may already touch a low ceiling or a door's lintel at the pivot: what it
    // touches there does not lie behind the character, so only what it meets on the way counts.
    constexpr float kPast = 1e-4f;
    constexpr int kHits = 8;
    eng::RaycastHit nearest;
    int passed = 0;
    const bool met =
        eng::Physics::SphereCastPast(from, probeRadius, back, kPast, nullptr, nearest, passed,
                                     reach, collisionLayers, eng::QueryTriggers::Ignore);
    if (passed < kHits) {  // the first met on the way among the nearest few
        return met ? std::clamp(nearest.distance - wallPadding, 0.0f, reach) : reach;
    }
    // Crowded at the pivot: what lies among the nearest few is all that counts.
    eng::RaycastHit hits[kHits];
    const int n = eng::Physics::SphereCastNonAlloc(from, probeRadius, back, hits, kHits, reach,
                                                   collisionLayers, eng::QueryTriggers::Ignore);
    for (int i = 0; i < n; ++i) {
        if (hits[i].distance > kPast)
            return std::clamp(hits[i].distance - wallPadding, 0.0f, reach);
    }
    return reach;
}

bool FollowCamera::SightBlocked(eng::Vec3 from, eng::Vec3 back, float reach, float& at) const {
    for (int i = 0; i < sightCastCount_; ++i) {
        const SightCast& c = sightCasts_[static_cast<size_t>(i)];
        if (Same(c.from, from) && Same(c.back, back) && Same(c.reach, reach)) {
            at = c.at;
            return c.blocked;
        }
    }
    bool blocked = false;
    at = reach;
    const eng::Transform* self = target ? target->root() : nullptr;
    constexpr int kHits = 32;
    // The nearest on the way outside the character; when too many were passed over before it,
    // only the first of the nearest few counts.
    eng::RaycastHit nearest;
    int passed = 0;
    const bool met =
        eng::Physics::SphereCastPast(from, collisionRadius, back, 0.0f, self, nearest, passed,
                                     reach, characterLayers, eng::QueryTriggers::Ignore);
    if (passed < kHits) {
        if (met) {
            at = nearest.distance;
            blocked = true;
        }
    } else {
        // Crowded (rare): the buffer of the nearest few is filled only here, as it costs more to
        // clear than the cast above in the open.
        eng::RaycastHit hits[kHits];
        const int n =
            eng::Physics::SphereCastNonAlloc(from, collisionRadius, back, hits, kHits, reach,
                                             characterLayers, eng::QueryTriggers::Ignore);
        for (int i = 0; i < n; ++i) {
            eng::GameObject* go = hits[i].gameObject();
            // The character itself, and one already touching the pivot, cannot be looked past.
            if (!go || hits[i].distance <= 0.0f) continue;
            if (self && go->transform().root() == self) continue;
            at = hits[i].distance;
            blocked = true;
            break;  // nearest first
        }
    }
    for (const Occluder& o : occluders) {
        float t = 0.0f;
        if (SegmentMeetsSphere(from, back, reach, o.centre, o.radius + collisionRadius, t) &&
            t < at) {
            at = t;
            blocked = true;
        }
    }
    if (sightCastCount_ < static_cast<int>(sightCasts_.size())) {
        sightCasts_[static_cast<size_t>(sightCastCount_++)] = {from, back, reach, at, blocked};
    }
    return blocked;
}

void FollowCamera::Place(bool ease) {
    if (!target) return;
    wallCastCount_ = 0;
    sightCastCount_ = 0;
    const float dt = ease ? std::max(eng::Time::deltaTime(), 0.0f) : 0.0f;
    // The body's size from the height of the target above the character.
    float scale = 1.0f;
    if (target->parent() && referencePivotHeight > 0.0f) {
        scale = std::clamp(target->localPosition().y / referencePivotHeight, kMinScale, kMaxScale);
    }
    const float reach = std::max(distance * scale, 0.0f);

    // The head, its height lagging behind a jump.
    const eng::Vec3 at = target->position() + targetOffset;
    if (!ease || !placed_ || heightLag <= 0.0f) {
        pivotY_ = at.y;
    } else {
        pivotY_ += (at.y - pivotY_) * (1.0f - std::exp(-dt / heightLag));
    }
    placed_ = true;
    const eng::Vec3 head{at.x, pivotY_, at.z};
    // Nearly every wall cast below starts at the head or at the pivot beside it and reaches no
    // further than `reach`: the level around is looked up once for all of them.
    const float around = (std::fabs(lift) + std::fabs(shoulder)) * scale + reach +
                         std::max({collisionRadius, probeRadius, 0.0f}) + 0.1f;
    const eng::Vec3 extent{around, around, around};
    const eng::Physics::Nearby nearby(head - extent, head + extent, collisionLayers);

    // The point looked at: over the right shoulder, above the head, short of any wall.
    // Backed against a wall: swing round to look along it from the side with more room (the
    // current side first, so it does not flap between the two).
    const eng::Quat look = target->rotation();
    const eng::Vec3 straight = look * eng::Vec3::Back();
    auto roomFromHead = [&](eng::Vec3 dir) {
        return std::min(WallRoom(head, dir, collisionRadius, reach), BoxRoom(head, dir));
    };
    const float straightRoom = reach > 0.0f ? roomFromHead(straight) : 0.0f;
    auto roomAt = [&](float y) {
        return roomFromHead(eng::Quat::AngleAxis(y, eng::Vec3::Up()) * straight);
    };
    if (!ease || reach <= 0.0f || sideSwing <= 0.0f || straightRoom >= reach * 0.7f) {
        swing_ = 0.0f;
    } else if (swing_ == 0.0f ? straightRoom < reach * 0.5f
                              : roomAt(swing_) < straightRoom + 0.25f * reach) {
        // A new side, the nearest swing that frees a good part of the distance.
        const float side = swing_ < 0.0f ? -1.0f : 1.0f;
        float best = straightRoom + 0.25f * reach;
        swing_ = 0.0f;
        for (float k : {1.0f, 2.0f, 3.0f}) {
            for (float y : {side * k * sideSwing, -side * k * sideSwing}) {
                const float r = roomAt(y);
                if (r > best) {
                    best = r;
                    swing_ = y;
                }
            }
            if (swing_ != 0.0f) break;
        }
    }
    yaw_ = ease ? eng::mathf::MoveTowards(yaw_, swing_, raiseSpeed * dt) : swing_;
    const eng::Quat aim = eng::Quat::AngleAxis(yaw_, eng::Vec3::Up()) * look;
    eng::Vec3 right = aim * eng::Vec3::Right();
    right.y = 0.0f;
    right = right.Normalized();
    const eng::Vec3 offset = eng::Vec3::Up() * (lift * scale) + right * (shoulder * scale);
    const float offsetLength = offset.Length();
    eng::Vec3 pivot = head;
    if (offsetLength > 1e-4f) {
        const eng::Vec3 dir = offset * (1.0f / offsetLength);
        pivot = head + dir * WallRoom(head, dir, collisionRadius, offsetLength);
    }

    // Swing up over a character or a tree crown in the way, as little as clears the view.
    const eng::Vec3 forward = aim * eng::Vec3::Forward();
    const float pitchDown = std::asin(std::clamp(-forward.y, -1.0f, 1.0f)) * eng::kRad2Deg;
    const float raiseLimit = std::clamp(kSteepest - pitchDown, 0.0f, maxRaise);
    float wantRaise = 0.0f;
    bool clear = false;
    const float step = raiseStep > 0.0f ? raiseStep : raiseLimit + 1.0f;
    // A swing that would put the camera against a wall (over a door, under a roof) is no help.
    const eng::Vec3 level = aim * eng::Vec3::Back();
    const float room =
        std::min(WallRoom(pivot, level, collisionRadius, reach), BoxRoom(pivot, level));
    // The body counts as well as the head: lying on the ground, it hides behind less.
    const eng::Vec3 body =
        target->parent() ? target->parent()->position() + eng::Vec3::Up() * (bodySight * scale)
                         : head;
    float bestSeen = -1.0f;
    for (float r = 0.0f; r <= raiseLimit + 1e-3f; r += step) {
        const eng::Vec3 back =
            (aim * eng::Quat::AngleAxis(r, eng::Vec3::Right())) * eng::Vec3::Back();
        float blockedAt = 0.0f;
        const float roomHere =
            std::min(WallRoom(pivot, back, collisionRadius, reach), BoxRoom(pivot, back));
        if (r > 0.0f && roomHere < 0.8f * room) continue;
        const eng::Vec3 camera = pivot + back * roomHere;
        const eng::Vec3 toCamera = camera - body;
        const float bodyReach = toCamera.Length();
        float bodyAt = 0.0f;
        const bool bodyHidden =
            bodyReach > 1e-3f &&
            SightBlocked(body, toCamera * (1.0f / bodyReach), bodyReach, bodyAt);
        // With the body hidden this view is not clear whatever hides the head: no need to look.
        if (!bodyHidden && !SightBlocked(pivot, back, reach, blockedAt)) {
            wantRaise = r;
            clear = true;
            break;
        }
        // Failing a clear view, the one that sees most of the way to the body.
        const float seen = bodyHidden ? bodyAt : bodyReach;
        if (seen > bestSeen) {
            bestSeen = seen;
            wantRaise = r;
        }
    }
    // Backed against a wall the camera climbs instead, to look down over what is in front.
    if (reach > 0.0f && room < reach) {
        wantRaise =
            std::max(wantRaise, std::min(wallRaise * (1.0f - room / reach), kSteepest - pitchDown));
    }
    raise_ = ease ? eng::mathf::MoveTowards(raise_, wantRaise, raiseSpeed * dt) : wantRaise;
    const eng::Quat view = aim * eng::Quat::AngleAxis(raise_, eng::Vec3::Right());
    const eng::Vec3 back = view * eng::Vec3::Back();

    // Walls: the narrow sphere is the hard limit, the wide probe the distance aimed for; the
    // level's box counts as a wall (the camera never rises over the fence and out).
    const float hard =
        std::min(WallRoom(pivot, back, collisionRadius, reach), BoxRoom(pivot, back));
    float ideal =
        probeRadius > collisionRadius ? std::min(ProbeRoom(pivot, back, reach), hard) : hard;
    if (!clear) {
        float blockedAt = 0.0f;
        if (SightBlocked(pivot, back, reach, blockedAt)) {
            ideal = std::min(ideal, std::max(blockedAt - wallPadding, minDistance));
        }
    }

    float d = ideal;
    if (ease && currentDistance_ >= 0.0f) {
        d = ideal > currentDistance_ ? std::min(ideal, currentDistance_ + returnSpeed * dt)
                                     : std::max(ideal, currentDistance_ - pullInSpeed * dt);
    }
    d = std::clamp(d, 0.0f, hard);  // never through a wall
    currentDistance_ = d;

    // Pressed so close that the camera would sit in the body: look down from above the head
    // instead, as far up as the room over it allows.
    const float clearance = closeLimit * scale;
    if (d < clearance) {
        const float up =
            std::min(WallRoom(head, eng::Vec3::Up(), collisionRadius, overheadHeight * scale),
                     BoxRoom(head, eng::Vec3::Up()));
        if (up > d) {
            eng::Vec3 flatBack = back;
            flatBack.y = 0.0f;
            flatBack = flatBack.Normalized();
            const eng::Vec3 from = head + eng::Vec3::Up() * up;
            const float behind = std::min(WallRoom(from, flatBack, collisionRadius, clearance),
                                          BoxRoom(from, flatBack));
            const eng::Vec3 position = from + flatBack * behind;
            transform().SetPosition(position);
            // The aim's own yaw, so moving "forward" still means what it meant.
            const eng::Vec3 to = head - position;
            const float across = std::sqrt(to.x * to.x + to.z * to.z);
            const float pitch = std::min(std::atan2(-to.y, across) * eng::kRad2Deg, 85.0f);
            transform().SetRotation(eng::Quat::Euler(pitch, look.Yaw() + yaw_, 0.0f));
            return;
        }
    }
    transform().SetPosition(pivot + back * d);
    transform().SetRotation(view);
}

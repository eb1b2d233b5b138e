#include "game/ai/MotionWatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace {

// A solid of the level: not one the actor carries, nor a disguise another player wears (a copy
// of a prop tagged "Player", which walks with its wearer and is no wall).
bool IsSolid(const eng::Collider* c, const eng::GameObject& actor) {
    return c && !c->isTrigger() && c->navArea == eng::NavArea::Obstacle &&
           !c->gameObject()->CompareTag("Player") &&
           !c->gameObject()->transform().IsChildOf(&actor.transform());
}

// Whether a solid of the level stands at `p`.
bool InsideSolid(eng::Vec3 p, const eng::GameObject& actor) {
    for (eng::Collider* c :
         eng::Physics::OverlapSphere(p, 0.02f, eng::LayerMask::All(), eng::QueryTriggers::Ignore)) {
        if (IsSolid(c, actor)) return true;
    }
    return false;
}

// The solid of the level the segment meets, looked at from both ends (a line test that starts
// inside a box does not see it); null when there is none.
const eng::Collider* ThroughSolid(eng::Vec3 a, eng::Vec3 b, const eng::GameObject& actor) {
    const eng::Vec3 d = b - a;
    const float len = d.Length();
    if (len < 1e-4f) return nullptr;
    for (int pass = 0; pass < 2; ++pass) {
        const eng::Vec3 from = pass == 0 ? a : b;
        const eng::Vec3 dir = (pass == 0 ? d : d * -1.0f) / len;
        for (const eng::RaycastHit& h : eng::Physics::RaycastAll(from, dir, len)) {
            if (IsSolid(h.collider, actor)) return h.collider;
        }
    }
    return nullptr;
}

}  // namespace

void MotionWatch::Feed(const eng::GameObject& actor, const char* kind, eng::Vec3 feet,
                       bool wantsMove, float dt) {
    if (!eng::Trace::IsOpen()) return;
    const std::string& who = actor.name();
    active_ = true;
    watched_ += dt;

    const eng::Vec3 probe = feet + eng::Vec3(0.0f, kProbeHeight, 0.0f);
    if (!hasClear_) {
        if (!InsideSolid(probe, actor)) {
            lastClear_ = probe;
            hasClear_ = true;
        }
    } else if (eng::Distance(probe, lastClear_) >= kSampleStep && !InsideSolid(probe, actor)) {
        if (const eng::Collider* wall = ThroughSolid(lastClear_, probe, actor)) {
            ++crossings_;
            eng::Trace::Emit("wall_cross")
                .Str("who", who)
                .Str("kind", kind)
                .Str("through", wall->gameObject()->name())
                .Num("x", lastClear_.x)
                .Num("z", lastClear_.z)
                .Num("toX", probe.x)
                .Num("toZ", probe.z);
        }
        lastClear_ = probe;
    }

    if (!wantsMove) {
        EndEpisode(who, kind);
        return;
    }
    eng::Vec3 flat = feet;
    flat.y = 0.0f;
    if (anchored_ && eng::Distance(flat, anchor_) <= kStuckRadius) {
        still_ += dt;
        return;
    }
    EndEpisode(who, kind);
    anchored_ = true;
    anchor_ = flat;
    still_ = 0.0f;
}

void MotionWatch::EndEpisode(const std::string& who, const char* kind) {
    if (anchored_ && still_ >= kStuckSeconds) {
        stuckTotal_ += still_;
        eng::Trace::Emit("stuck")
            .Str("who", who)
            .Str("kind", kind)
            .Num("seconds", still_)
            .Num("x", anchor_.x)
            .Num("z", anchor_.z);
    }
    anchored_ = false;
    still_ = 0.0f;
}

void MotionWatch::Flush(const std::string& who, const char* kind) {
    if (!active_) return;
    EndEpisode(who, kind);
    eng::Trace::Emit("motion")
        .Str("who", who)
        .Str("kind", kind)
        .Num("seconds", watched_)
        .Num("stuck", stuckTotal_)
        .Int("wallCrossings", crossings_);
    *this = MotionWatch{};
}

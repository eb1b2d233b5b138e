// The follow camera rig on the main camera: after all frame updates it puts the camera behind
// and above the character's camera target, looking along the target's yaw and pitch (set by
// ThirdPersonController.CameraRotation).
//
// Framing: the camera looks over the character's right shoulder at a point a little above its
// head, so the character stands a little left of centre and low in the picture, with the way
// ahead in view. Distance, shoulder and height grow with the body: the target's height above
// the character (its pivot) against a student's `referencePivotHeight` gives the scale, so a
// hunter's larger body is framed whole and a small disguise form is seen from closer.
//
// Keeping the view: nothing stands between the camera and the character.
//  - Level (walls, floors, furniture): a sphere swept from the pivot towards the camera stops
//    it in front of what it meets. A wider probe sphere sees walls coming, so the camera pulls
//    in smoothly; the narrow sphere is the hard limit it never passes. Once the way is free it
//    eases back out.
//  - Other characters and `occluders` (tree crowns, which carry no collider): the camera swings
//    up over them in steps of `raiseStep` degrees up to `maxRaise`, until both the head and
//    the body (`bodySight` above the feet: a downed body lies low) are in sight; when every
//    raised view is blocked it takes the one that sees furthest towards the body, or pulls in
//    in front of what hides the head.
//  - Backed against a wall (less than half its distance free), it swings round by `sideSwing`
//    (or two or three times that) to look along the wall from the side with more room.
//  - Backed against a wall, it also climbs (up to `wallRaise` degrees, in proportion to the room
//    lost), looking down over the character instead of into its back.
//  - Pressed closer than `closeLimit` all the same, it looks down from above the head.
//  - A jump: the pivot follows the character's height with a lag (`heightLag`), so the camera
//    rises less than the body, and it never leaves the level's box (`levelMin`/`levelMax`).
//
// Order: the rig must come after the player's controller in the scene (LateUpdate runs in
// creation order), so it sees this frame's camera rotation.
//
// Costs: 5 sphere casts a frame in the open; up to 3 more per step of swinging up (6 steps)
// and 6 more backed against a wall; a segment test per occluder sphere per sight cast. One
// placement asks some of its casts more than once (the level view, the unraised step and the
// final limit are often one and the same); nothing moves while it places the camera, so each
// cast is made once per placement and its answer reused, and the level's colliders around the
// head are looked up once for the whole placement (Physics::Nearby), so that each wall cast tests
// only those few.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Layers.h"

namespace eng {
class Transform;
}

class FollowCamera : public eng::Behaviour {
  public:
    // A sphere the camera keeps out of its line of sight (no collider needed).
    struct Occluder {
        eng::Vec3 centre;  // world metres
        float radius;      // metres [limit: > 0]
    };

    eng::Transform* target = nullptr;  // the character's camera target (its rotation aims)
    float distance = 4.0f;             // camera distance behind the target, metres [limit: > 0]
    eng::Vec3 targetOffset{0.0f, 0.0f, 0.0f};  // added to the target's position, world metres
    float shoulder = 0.45f;  // sideways shift of the view to the right, metres at scale 1
    float lift = 0.35f;      // the point looked at lies this far above the target, m at scale 1
    float bodySight = 0.5f;  // the body's point kept in sight, above the feet, m at scale 1
    float referencePivotHeight = 1.375f;  // target height above a student's feet, m [> 0]
    float collisionRadius = 0.2f;         // radius of the sphere kept clear of walls, m [>= 0]
    float probeRadius = 0.45f;            // wider sphere that sees walls coming (smooth pull-in), m
    float wallPadding = 0.1f;             // gap kept in front of a wall that was hit, metres [>= 0]
    float minDistance = 0.4f;             // closest the camera comes to the target, m [>= 0]
    float returnSpeed = 6.0f;             // how fast it moves back out after a wall, m/s [> 0]
    float pullInSpeed = 14.0f;    // how fast it comes in ahead of a wall it sees coming, m/s
    float raiseStep = 12.0f;      // degrees per step of swinging up over a character [> 0]
    float maxRaise = 60.0f;       // highest swing over a character or a tree, degrees [>= 0]
    float sideSwing = 35.0f;      // yaw step of swinging round along a wall behind, degrees
    float wallRaise = 45.0f;      // swing up when backed fully against a wall, degrees [>= 0]
    float raiseSpeed = 90.0f;     // degrees per second of swinging up or back down [> 0]
    float closeLimit = 0.9f;      // nearer than this (m at scale 1), it looks down from above
    float overheadHeight = 2.5f;  // how high above the head it goes then, m at scale 1
    float heightLag = 0.15f;      // seconds the pivot's height lags behind a jump [>= 0]
    // The box the camera stays in (the level's inside); min > max switches it off.
    eng::Vec3 levelMin{1.0f, 1.0f, 1.0f};
    eng::Vec3 levelMax{-1.0f, -1.0f, -1.0f};
    // Layers that block the camera (walls, floors, furniture); characters and triggers do not.
    eng::LayerMask collisionLayers = eng::LayerMask::GetMask({"Default", "Ground", "Wall"});
    // Layers of the other characters the camera looks past (the target's own object is skipped).
    eng::LayerMask characterLayers = eng::LayerMask::GetMask({"Player", "Enemy"});
    std::vector<Occluder> occluders;  // tree crowns and the like (scene)

    void LateUpdate() override;
    // Places the camera now (also used right after a teleport, without easing).
    void Snap();
    // The distance used in the last placement.
    float currentDistance() const { return currentDistance_; }
    // The upward swing used in the last placement, degrees.
    float currentRaise() const { return raise_; }

  private:
    void Place(bool ease);
    // How far the camera may go back from `from` along `back` before a wall, with a sphere of
    // `radius`, up to `reach`.
    float WallRoom(eng::Vec3 from, eng::Vec3 back, float radius, float reach) const;
    // The same for the wide probe sphere, skipping what it touches at `from` already.
    float ProbeRoom(eng::Vec3 from, eng::Vec3 back, float reach) const;
    // How far from `from` along `back` the level's box reaches (infinite without a box).
    float BoxRoom(eng::Vec3 from, eng::Vec3 back) const;
    // Whether a character (not the target's own) or an occluder lies on the way from `from`
    // along `back` within `reach`; `at` gets its distance.
    bool SightBlocked(eng::Vec3 from, eng::Vec3 back, float reach, float& at) const;
    // The casts of the placement under way, for exactly the same questions (see Costs).
    struct WallCast {
        eng::Vec3 from, back;
        float radius, reach, room;
    };
    struct SightCast {
        eng::Vec3 from, back;
        float reach, at;
        bool blocked;
    };
    mutable std::array<WallCast, 24> wallCasts_{};
    mutable std::array<SightCast, 12> sightCasts_{};
    mutable int wallCastCount_ = 0;
    mutable int sightCastCount_ = 0;
    float currentDistance_ = -1.0f;
    float raise_ = 0.0f;
    float yaw_ = 0.0f;
    float swing_ = 0.0f;  // the sideways swing aimed for
    float pivotY_ = 0.0f;
    bool placed_ = false;
};

// Posing of our simple character models. A model is a few rigid parts (body, head, two arms,
// two legs), each a child object whose origin sits at its joint (neck, shoulder, hip). The
// renderer reads the character's animation state every frame, turns it into a Pose with
// EvaluatePose, and draws the parts rotated by it; the parts' transforms themselves are never
// written, so headless and windowed runs of a match stay identical.
//
// What reads from the animation (state names and parameters are matched without case):
//  - float "Speed": walking below `runSpeed` m/s, running above (arm and leg swing, body lean);
//  - state or bool "Death": down, crawling along the ground;
//  - state "Attack": the swing, from its normalized time;
//  - state or bool "Repair": kneeling, hands working forward; "Heal": kneeling, arms together;
//  - state or bool "BeAttack" / "Hurt": flinching backwards; "Dazzy": arms over the eyes;
//  - bool "Grounded" false / "Jump" / "FreeFall": legs tucked.
// Costs: a handful of sines per rig and frame; no allocation.
#pragma once

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

// What the renderer gathers from a character's animation for one frame.
struct PoseInput {
    std::string_view state;  // current state name ("" without a controller)
    float stateTime = 0;     // normalized time in the state (0..1 for one play)
    float speed = 0;         // "Speed" parameter, metres per second
    bool down = false;       // "Death"
    bool repairing = false;  // "Repair"
    bool hurt = false;       // "BeAttack"
    bool airborne = false;   // "Grounded" false
    float cycle = 0;         // gait phase in cycles, advanced by the renderer with speed
    float downYaw = 0;       // degrees the downed body turns about up before lying down
};

// Extra rotation of each part about its joint, and the model's offset, on top of the scene's
// own transforms.
struct Pose {
    Quat body, head, leftArm, rightArm, leftLeg, rightLeg;
    Vec3 rootOffset;  // model space, metres (crouching lowers, crawling lies down)
    Quat rootRotation;
};

class PoseRig : public ClonableComponent<PoseRig> {
  public:
    Transform* body = nullptr;      // pivot at the hips; leans and bends
    Transform* head = nullptr;      // pivot at the neck
    Transform* leftArm = nullptr;   // pivot at the shoulder, arm hanging down -Y
    Transform* rightArm = nullptr;  // pivot at the shoulder, arm hanging down -Y
    Transform* leftLeg = nullptr;   // pivot at the hip, leg down -Y
    Transform* rightLeg = nullptr;  // pivot at the hip, leg down -Y
    Transform* model = nullptr;     // the object that lies down or crouches; default: this object
    float runSpeed = 3.0f;          // m/s: above it the gait is a run [limit: > 0]
    float stride = 1.6f;            // gait cycles per metre walked [limit: >= 0]
    // Degrees the body turns about up as it goes down: 180 lies head towards the follow camera
    // (the player's own character, so the body lies in view instead of into what it faces).
    float downYaw = 0.0f;

    // Gait phase kept by the renderer between frames.
    float cycle = 0;

    void RemapReferences(const CloneMap& map) override;
};

// The pose for one frame (a pure function, so it is tested without a window).
Pose EvaluatePose(const PoseInput& in, float runSpeed = 3.0f);

}  // namespace eng

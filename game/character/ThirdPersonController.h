// The human player's character controller, for both roles: walking and sprinting relative to the
// camera, jumping, gravity, the ground test and the camera's yaw and pitch, plus the action
// poses (repair, hurt, knocked down, heal, attack, photo) and the start and end of a repair.
//
// It reads the player's input state (move, look, jump, sprint, analog flag) and clears only the
// jump flag; it moves through the capsule mover of its object. Every animation write is skipped
// when the object has no animation controller.
//
// Costs per frame: one sphere overlap (ground test), one capsule move. The camera's yaw and pitch
// are applied after all frame updates, so the follow camera sees this frame's look.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/physics/Layers.h"

namespace eng {
class Animator;
class CharacterController;
class GameObject;
struct InputState;
}  // namespace eng

class CharacterManager;

class ThirdPersonController : public eng::Behaviour {
  public:
    static ThirdPersonController* Instance;

    float MoveSpeed = 4.0f;            // walking speed, m/s [limit: >= 0]
    bool sprintProp = false;           // speed shoes: sprint speed whatever the sprint flag says
    float SprintSpeed = 7.0f;          // sprinting speed, m/s [limit: >= 0]
    float rotSpeed = 1.0f;             // multiplier of the look drag
    float RotationSmoothTime = 0.12f;  // seconds for the body to turn to the move direction
    float SpeedChangeRate = 10.0f;     // lerp factor per second of the speed change [> 0]
    float JumpHeight = 1.2f;           // metres [limit: >= 0]
    float Gravity = -15.0f;            // m/s², negative is down
    float JumpTimeout = 0.5f;          // seconds after landing before another jump
    float FallTimeout = 0.15f;         // seconds in the air before the free-fall pose
    bool isHurt = false;               // during the 2 s hurt sequence
    bool Grounded = true;              // result of the last ground test
    float GroundedOffset = -0.14f;     // ground sphere centre = position - this: 0.14 m up
    float GroundedRadius = 0.28f;      // radius of the ground sphere, metres [limit: > 0]
    eng::LayerMask GroundLayers = eng::LayerMask::GetMask({"Default", "Ground"});  // ground (scene)
    eng::GameObject* cameraTarget = nullptr;  // what the follow camera tracks; carries yaw/pitch
    float TopClamp = 70.0f;                   // highest camera pitch, degrees
    float BottomClamp = -30.0f;               // lowest camera pitch, degrees
    float CameraAngleOverride = 0.0f;         // degrees added to the pitch when applied (scene)
    bool LockCameraPosition = false;          // look drags ignored (scene)
    bool canMove = true;                      // clear: no movement, jump or gravity (count-down)
    bool death = false;                       // knocked down: set by Death, cleared by Revive

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Starts repairing the machine the character stands at (the repair button).
    void RepairMachine();
    // Stops repairing.
    void OutMachine();
    // Starts the 2 s hurt sequence (speed 2, no sprint).
    void Hurt();
    // The knocked-down crawl at 0.2.
    void Death();
    // Gets up from the crawl; walking speed becomes 6.
    void Revive();
    // Fires the photo animation (flash camera).
    void Camera();
    // Plays the attack animation at once.
    void Attack();
    // Starts and ends the healing pose.
    void Heal();
    void ExitHeal();
    // Turns the camera by the look vector. Runs every frame from LateUpdate with the frame's
    // look delta (the look area's drag and the mouse fill it); do not bind it a second time.
    void CameraRotationDrag();

    // Each-frame steps, public so tests and tools can drive them one at a time.
    void GroundedCheck();
    void Move();
    void JumpAndGravity();
    void CameraRotation();

    // Read-only views of the private state (the heal breaks off above speed 1).
    float speed() const { return _speed; }
    float animationBlend() const { return _animationBlend; }
    float targetRotation() const { return _targetRotation; }
    float verticalVelocity() const { return _verticalVelocity; }
    float cameraYaw() const { return cameraTargetYaw; }
    float cameraPitch() const { return cameraTargetPitch; }
    void SetCameraAngles(float yaw, float pitch) {
        cameraTargetYaw = yaw;
        cameraTargetPitch = pitch;
    }

  private:
    eng::Sequence HurtSequence();
    // The animation controller of the object, looked up again when it was missing.
    eng::Animator* anim();

    float cameraTargetYaw = 0.0f;
    float cameraTargetPitch = 0.0f;
    float _speed = 0.0f;
    float _animationBlend = 0.0f;
    float _targetRotation = 0.0f;
    float _rotationVelocity = 0.0f;
    float _verticalVelocity = 0.0f;
    float _terminalVelocity = 53.0f;
    float _jumpTimeoutDelta = 0.0f;
    float _fallTimeoutDelta = 0.0f;

    CharacterManager* characterManager = nullptr;
    eng::Ref<eng::Animator> _animator;  // looked up again only once it is gone
    eng::CharacterController* _controller = nullptr;
    eng::InputState* _input = nullptr;
    eng::GameObject* _mainCamera = nullptr;
    bool _hasAnimator = false;

    static constexpr float _threshold = 0.01f;
};

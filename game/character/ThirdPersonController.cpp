#include "game/character/ThirdPersonController.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "game/character/CharacterManager.h"
#include "game/character/Machine.h"
#include "game/character/RepairMachine.h"
#include "game/framework/SoundManager.h"
#include "game/framework/SoundName.h"
#include "game/match/GameSys.h"
#include "game/match/RepairPanel.h"

ThirdPersonController* ThirdPersonController::Instance = nullptr;

namespace {

// Critically damped spring towards `target` (the body's turn towards the move direction).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the smoothing time is 0.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float originalTo = target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        // output equals the target by now, so the velocity becomes 0 and the next call starts from
        // rest.
        velocity = dt > 0.0f ? (output - originalTo) / dt : 0.0f;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
    // Re-expresses the target as the nearest equivalent angle: from 350 to 10 the target becomes
    // 370, a turn of 20 degrees instead of 340 the other way.
    target = current + eng::mathf::DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, dt);
}

// Pitch and yaw wrap once into -360..360; the yaw stays unclamped.
float WrapAngle(float a) {
    if (a < -360.0f) a += 360.0f;
    if (a > 360.0f) a -= 360.0f;
    return a;
}

SoundManager* Sound() {
    return SoundManager::instance;
}

// Name of the loop on the other channel, "" when it holds no clip.
std::string OtherClipName(const SoundManager& sound) {
    if (!sound.m_Other || !sound.m_Other->clip()) return {};
    return sound.m_Other->clip()->name;
}

}  // namespace

eng::Animator* ThirdPersonController::anim() {
    if (!_animator) {
        _animator = gameObject()->GetComponent<eng::Animator>();
        _hasAnimator = static_cast<bool>(_animator);
    }
    return _animator.get();
}

void ThirdPersonController::Awake() {
    Instance = this;
    if (!_mainCamera) _mainCamera = gameObject()->app().FindWithTag("MainCamera");
    // The hurt flash's sequence frame comes from a pool of kept blocks: made and dropped unrun
    // now, the first blow in play finds its block there.
    eng::Sequence warm[] = {HurtSequence(), HurtSequence()};
    (void)warm;
}

void ThirdPersonController::Start() {
    characterManager = gameObject()->GetComponent<CharacterManager>();
    _animator = gameObject()->GetComponent<eng::Animator>();
    _controller = gameObject()->GetComponent<eng::CharacterController>();
    _input = &gameObject()->app().input();
    // This timer runs down only on the ground, so the first jump has to wait out the full timeout
    // too.
    _jumpTimeoutDelta = JumpTimeout;
    _fallTimeoutDelta = FallTimeout;
    // The camera starts looking the way its target was placed in the scene.
    if (cameraTarget) cameraTargetYaw = cameraTarget->transform().eulerAngles().y;
}

void ThirdPersonController::OnDestroy() {
    // Clears the static pointer only if it is still this object, so a controller that woke later
    // keeps its registration.
    if (Instance == this) Instance = nullptr;
}

void ThirdPersonController::Update() {
    if (!_animator) _animator = gameObject()->GetComponent<eng::Animator>();
    _hasAnimator = static_cast<bool>(_animator);
    GroundedCheck();
    if (canMove) Move();
    if (canMove) JumpAndGravity();
}

void ThirdPersonController::LateUpdate() {
    // The look input of this frame turns the camera (the look area's drag and the mouse both
    // fill the input state's look vector).
    CameraRotationDrag();
    CameraRotation();
}

void ThirdPersonController::GroundedCheck() {
    const eng::Vec3 p = transform().position();
    // With the default offset and radius the sphere reaches from 0.14 m below the origin to 0.42 m
    // above it.
    const eng::Vec3 sphere{p.x, p.y - GroundedOffset, p.z};
    Grounded =
        eng::Physics::CheckSphere(sphere, GroundedRadius, GroundLayers, eng::QueryTriggers::Ignore);
    if (eng::Animator* a = anim()) a->SetBool("Grounded", Grounded);
}

void ThirdPersonController::Move() {
    if (!_input) return;
    const float dt = eng::Time::deltaTime();
    const eng::InputState& in = *_input;

    // Being hurt takes precedence over both the shoes and the sprint flag.
    float targetSpeed = isHurt ? 2.0f : ((sprintProp || in.sprint) ? SprintSpeed : MoveSpeed);
    const bool noInput = in.move.SqrLength() < 1e-10f;
    if (noInput) targetSpeed = 0.0f;

    eng::Vec3 v = _controller ? _controller->velocity() : eng::Vec3{};
    // Falling or jumping speed must not count as running speed, or the blend below would start
    // from too high a value.
    v.y = 0.0f;
    const float currentHorizontalSpeed = v.Length();
    const float speedOffset = 0.1f;
    const float inputMagnitude = in.analogMovement ? in.move.Length() : 1.0f;

    // Starts from the speed the capsule really reached, so after being stopped by a wall the
    // character speeds up anew. From rest towards 4 m/s, a 0.02 s frame gives a factor of 0.2 and
    // a speed of 0.8. Within 0.1 of the target the speed snaps to it, which ends the approach.
    if (currentHorizontalSpeed < targetSpeed - speedOffset ||
        currentHorizontalSpeed > targetSpeed + speedOffset) {
        _speed = eng::mathf::Lerp(currentHorizontalSpeed, targetSpeed * inputMagnitude,
                                  dt * SpeedChangeRate);
        // Three decimals, halves to even (the default rounding mode).
        _speed = std::nearbyint(_speed * 1000.0f) / 1000.0f;
    } else {
        _speed = targetSpeed;
    }
    // Follows the target speed without the stick's magnitude, which goes to the animator
    // separately as MotionSpeed.
    _animationBlend = eng::mathf::Lerp(_animationBlend, targetSpeed, dt * SpeedChangeRate);

    if (!noInput) {
        const float cameraYaw = _mainCamera ? _mainCamera->transform().eulerAngles().y : 0.0f;
        // With x as the first argument the angle runs clockwise from forward: a move of (1, 0)
        // gives 90, and a camera yaw of 30 makes it 120. Without input the last value stays, so
        // the character slows down along its old direction.
        _targetRotation = std::atan2(in.move.x, in.move.y) * eng::kRad2Deg + cameraYaw;
        const float yaw = SmoothDampAngle(transform().eulerAngles().y, _targetRotation,
                                          _rotationVelocity, RotationSmoothTime, dt);
        transform().SetRotation(eng::Quat::Euler(0.0f, yaw, 0.0f));
    }

    // Movement takes the target direction at once; only the visible turn of the body is smoothed.
    const eng::Vec3 direction =
        eng::Quat::Euler(0.0f, _targetRotation, 0.0f) * eng::Vec3::Forward();
    const eng::Vec3 motion =
        direction.Normalized() * (_speed * dt) + eng::Vec3{0.0f, _verticalVelocity * dt, 0.0f};
    if (_controller) _controller->Move(motion);

    // The running footsteps loop on the other channel.
    if (SoundManager* sound = Sound()) {
        const std::string clip = OtherClipName(*sound);
        // Starts only on an empty channel, so a clip already playing there is not replaced.
        // Starting above 3 and stopping at 0.1 leaves a gap that keeps the loop from flickering,
        // and the hurt speed of 2 does not start it.
        if (_speed > 3.0f && clip.empty()) {
            const bool disguised = characterManager && characterManager->isProp;
            sound->PlayOtherMusic(disguised ? SoundName::propRun : SoundName::run, 0.5f);
        } else if (((clip == SoundName::run || clip == SoundName::propRun) && _speed <= 0.1f) ||
                   !Grounded) {
            sound->StopOtherMusic();
        }
    }

    // During the hurt sequence both values stay as they were, though _animationBlend keeps being
    // updated.
    if (eng::Animator* a = anim(); a && !isHurt) {
        a->SetFloat("Speed", _animationBlend);
        a->SetFloat("MotionSpeed", inputMagnitude);
    }
}

void ThirdPersonController::JumpAndGravity() {
    if (!_input) return;
    const float dt = eng::Time::deltaTime();
    const bool knockedDown = characterManager && characterManager->death;

    // A knocked-down character takes the airborne branch even on the ground, which is what blocks
    // its jumps.
    if (!Grounded || knockedDown) {
        _jumpTimeoutDelta = JumpTimeout;
        // The short delay keeps steps and small drops from triggering the falling pose.
        if (_fallTimeoutDelta >= 0.0f) {
            _fallTimeoutDelta -= dt;
        } else if (GameSys::Instance && GameSys::Instance->startGame && anim()) {
            // No falling pose during the intro, before play begins.
            anim()->SetBool("FreeFall", true);
        }
        // Drops a press made in the air, so it does not fire on landing.
        _input->jump = false;
    } else {
        _fallTimeoutDelta = FallTimeout;
        if (eng::Animator* a = anim()) {
            a->SetBool("Jump", false);
            a->SetBool("FreeFall", false);
        }
        // Keeps the capsule pressed to the ground.
        if (_verticalVelocity < 0.0f) _verticalVelocity = -2.0f;
        if (_input->jump && _jumpTimeoutDelta <= 0.0f) {
            // Take-off speed that just reaches JumpHeight: the square root of 1.2 * 2 * 15 = 36 is
            // 6 m/s. Gravity must be negative, or the root has no real value.
            _verticalVelocity = std::sqrt(JumpHeight * -2.0f * Gravity);
            if (eng::Animator* a = anim()) a->SetBool("Jump", true);
        }
        if (_jumpTimeoutDelta >= 0.0f) _jumpTimeoutDelta -= dt;
    }

    // Applied after the jump, so a take-off at 6 m/s with a 0.02 s frame reaches the next Move as
    // 5.7.
    if (_verticalVelocity < _terminalVelocity) _verticalVelocity += Gravity * dt;
}

void ThirdPersonController::CameraRotation() {
    cameraTargetYaw = WrapAngle(cameraTargetYaw);
    // The clamped pitch is stored back, so dragging past a limit builds up no excess and a drag
    // the other way takes effect at once.
    cameraTargetPitch = eng::mathf::ClampAngle(cameraTargetPitch, BottomClamp, TopClamp);
    if (cameraTarget) {
        cameraTarget->transform().SetRotation(
            eng::Quat::Euler(cameraTargetPitch + CameraAngleOverride, cameraTargetYaw, 0.0f));
    }
}

void ThirdPersonController::CameraRotationDrag() {
    if (!_input || LockCameraPosition) return;
    const eng::Vec2 look = _input->look;
    // The threshold is compared with the squared length, so looks shorter than 0.1 are ignored.
    if (look.SqrLength() < _threshold) return;
    // No frame time here, because look is already the frame's delta: 50 units turn the camera by 1
    // degree at rotSpeed 1.
    cameraTargetYaw += look.x * 0.02f * rotSpeed;
    cameraTargetPitch += look.y * 0.02f * rotSpeed;
}

void ThirdPersonController::RepairMachine() {
    // The cached pointer is null until Start has run; the singleton fills in until then.
    CharacterManager* cm = characterManager ? characterManager : CharacterManager::Instance;
    if (!cm) return;
    cm->repair = true;
    if (cm->isProp) cm->ChangeHuman();
    if (eng::Animator* a = anim()) a->SetBool("Repair", true);
    if (GameSys::Instance && GameSys::Instance->repairPanel) {
        GameSys::Instance->repairPanel->SetWndState(true);
    }
    if (cm->repair_btn) cm->repair_btn->SetActive(false);
    if (cm->currentMachine) {
        cm->currentMachine->StartRepair(gameObject());
        if (SoundManager* sound = Sound()) {
            sound->PlayOtherMusic(SoundName::decode, 1.0f);
            sound->PlayOther1Music(SoundName::heart, 1.0f);
        }
    }
}

// Leaves currentMachine itself untouched, since RepairMachine and Hurt go on reading it. The flag,
// pose, panel and both sound loops are reset whether or not a machine is current.
void ThirdPersonController::OutMachine() {
    CharacterManager* cm = characterManager ? characterManager : CharacterManager::Instance;
    if (cm) cm->repair = false;
    if (eng::Animator* a = anim()) a->SetBool("Repair", false);
    if (GameSys::Instance && GameSys::Instance->repairPanel) {
        GameSys::Instance->repairPanel->SetWndState(false);
    }
    if (SoundManager* sound = Sound()) {
        sound->StopOtherMusic();
        sound->StopOther1Music();
    }
    // Only the player's own repair stops: a team-mate who took over the machine goes on.
    if (cm && cm->currentMachine && cm->currentMachine->repairPlayer == gameObject()) {
        cm->currentMachine->StopRepair();
    }
}

void ThirdPersonController::Hurt() {
    isHurt = true;
    CharacterManager* cm = characterManager ? characterManager : CharacterManager::Instance;
    if (cm && cm->currentMachine) {
        // The leading :: is required: inside this class the plain name means the method
        // RepairMachine, not the component.
        if (auto* rm = gameObject()->GetComponent<::RepairMachine>()) rm->BeAttack();
        if (SoundManager* sound = Sound()) sound->StopOtherMusic();
    }
    if (eng::Animator* a = anim()) a->SetBool("Hurt", true);
    StartSequence("HurtSequence", HurtSequence());
}

eng::Sequence ThirdPersonController::HurtSequence() {
    co_await eng::Wait(2.0f);
    if (eng::Animator* a = anim()) a->SetBool("Hurt", false);
    // Cleared only after the wait, so Move keeps to the hurt speed for as long as the pose lasts.
    isHurt = false;
}

// Sets only this controller's own flag; JumpAndGravity reads the death flag of CharacterManager,
// so the two have to be kept in step by the callers.
void ThirdPersonController::Death() {
    MoveSpeed = 0.2f;
    death = true;
    if (eng::Animator* a = anim()) a->SetBool("Death", true);
}

void ThirdPersonController::Revive() {
    // A fixed value, not the speed from before Death: a character that walked at the default 4
    // gets up with 6.
    MoveSpeed = 6.0f;
    death = false;
    if (eng::Animator* a = anim()) a->SetBool("Death", false);
}

void ThirdPersonController::Camera() {
    if (eng::Animator* a = anim()) a->SetTrigger("Camera");
}

void ThirdPersonController::Attack() {
    if (eng::Animator* a = anim()) a->Play("Attack");
}

// The pose is a held state that lasts until ExitHeal clears it, so each call needs its
// counterpart.
void ThirdPersonController::Heal() {
    if (eng::Animator* a = anim()) a->SetBool("Heal", true);
}

void ThirdPersonController::ExitHeal() {
    if (eng::Animator* a = anim()) a->SetBool("Heal", false);
}

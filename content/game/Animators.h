// The animation controllers of the match: one per kind of character, shared by every Animator of
// that kind. Their parameter and state names are the ones the game code writes and plays; the
// attack and jump states carry the events that the weapon and the character handle.
//
//   player   floats Speed, MotionSpeed; bools Grounded, Jump, FreeFall, Repair, Hurt, Death,
//            Heal; trigger Camera. States Idle (moving by Speed), Jump ("JumpSoundEvent"),
//            FreeFall, Repair, Hurt, Death, Heal, Camera, Attack ("BeginAttackEvent",
//            "StartTrackEvent", "AttackEvent", "EndAttackEvent").
//   student  floats Speed, MotionSpeed; bools BeAttack, Death, Repair. States Locomotion,
//            BeAttack, Death, Repair.
//   hunter   bool isDazzy; float Speed (a running pace: the hunter is seldom still). States
//            IdleLookAround, Run, Attack (the same four events), Dazzy.
//   hunter by triggers  the hunter's, also played by the triggers run, idle, look (the
//            look-around), attack and dazzy (the state-machine hunter).
//   figure   the intro's hunters: Idle and Attack, without events.
#pragma once

#include <memory>

namespace eng {
class AnimatorController;
}

namespace content::animators {

// Seconds of the attack swing and the moments of its events (fractions of the swing).
inline constexpr float kAttackSeconds = 0.9f;
inline constexpr float kBeginAttackAt = 0.30f;
inline constexpr float kStartTrackAt = 0.32f;
inline constexpr float kAttackEventAt = 0.45f;
inline constexpr float kEndAttackAt = 0.70f;

std::shared_ptr<eng::AnimatorController> Player();
std::shared_ptr<eng::AnimatorController> Student();
std::shared_ptr<eng::AnimatorController> Hunter();
std::shared_ptr<eng::AnimatorController> HunterByTriggers();
std::shared_ptr<eng::AnimatorController> Figure();

}  // namespace content::animators

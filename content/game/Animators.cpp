/*
 * Builds the state graphs behind the match's character animation: parameters, timed states, events
 * placed inside a state and guarded transitions. Each Make function fills a new controller, and
 * the accessors at the end keep it in a static, so repeated calls hand out the same object.
 * Looping poses are driven by parameters through any-state transitions, while the attack returns
 * to rest by itself at its end. The trigger-driven hunter is the plain hunter's graph with extra
 * ways in.
 */
#include "content/game/Animators.h"

#include "engine/animation/AnimatorController.h"

namespace content::animators {

namespace {

using Mode = eng::AnimatorConditionMode;

// With a 0.9 s swing the events fall at about 0.27, 0.29, 0.41 and 0.63 s, which leaves the last
// 0.27 s as recovery. The fractions must keep rising, so that the swing begins and tracking starts
// before the blow, and the end comes after it.
void AddAttack(eng::AnimatorController& c) {
    c.AddState("Attack", kAttackSeconds);
    c.AddEvent("Attack", kBeginAttackAt, "BeginAttackEvent");
    c.AddEvent("Attack", kStartTrackAt, "StartTrackEvent");
    c.AddEvent("Attack", kAttackEventAt, "AttackEvent");
    c.AddEvent("Attack", kEndAttackAt, "EndAttackEvent");
}

std::shared_ptr<eng::AnimatorController> MakePlayer() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->AddFloat("Speed").AddFloat("MotionSpeed", 1.0f);
    c->AddBool("Grounded", true).AddBool("Jump").AddBool("FreeFall");
    c->AddBool("Repair").AddBool("Hurt").AddBool("Death").AddBool("Heal");
    c->AddTrigger("Camera");
    c->AddState("Idle", 2.0f, true);  // standing, walking or running by "Speed"
    c->AddState("Jump", 0.5f);
    c->AddState("FreeFall", 0.6f, true);
    c->AddState("Repair", 1.0f, true);
    c->AddState("Hurt", 0.6f);
    c->AddState("Death", 1.2f, true);
    c->AddState("Heal", 1.0f, true);
    c->AddState("Camera", 0.8f);
    // No transition leads into this state, so a swing has to be played by name; the exit-time
    // transition further down brings it back.
    AddAttack(*c);
    c->SetDefaultState("Idle");
    c->AddEvent("Jump", 0.0f, "JumpSoundEvent");

    // Being down beats everything; then a hit; then the two kneeling poses.
    c->AddAnyStateTransition("Death").When(Mode::If, "Death");
    c->AddAnyStateTransition("Hurt").When(Mode::If, "Hurt").When(Mode::IfNot, "Death");
    // The IfNot conditions carry the ranking. With Hurt and Repair both true, just the Hurt
    // transition qualifies, so the result does not hang on the order in which transitions are
    // added.
    c->AddAnyStateTransition("Repair")
        .When(Mode::If, "Repair")
        .When(Mode::IfNot, "Death")
        .When(Mode::IfNot, "Hurt");
    c->AddAnyStateTransition("Heal")
        .When(Mode::If, "Heal")
        .When(Mode::IfNot, "Death")
        .When(Mode::IfNot, "Hurt")
        .When(Mode::IfNot, "Repair");
    c->AddAnyStateTransition("Camera").When(Mode::If, "Camera").When(Mode::IfNot, "Death");
    // A held pose ends when its own bool goes false, even for Hurt, which does not loop. Code that
    // sets one of these bools must also clear it.
    c->AddTransition("Death", "Idle").When(Mode::IfNot, "Death");
    c->AddTransition("Hurt", "Idle").When(Mode::IfNot, "Hurt");
    c->AddTransition("Repair", "Idle").When(Mode::IfNot, "Repair");
    c->AddTransition("Heal", "Idle").When(Mode::IfNot, "Heal");
    c->AddTransition("Camera", "Idle").ExitTime(1.0f);
    c->AddTransition("Attack", "Idle").ExitTime(1.0f);
    c->AddTransition("Idle", "Jump").When(Mode::If, "Jump");
    // Grounded can still be true at take-off, so landing also waits for Jump to be cleared; on
    // Grounded alone the jump could end at once.
    c->AddTransition("Jump", "Idle").When(Mode::IfNot, "Jump").When(Mode::If, "Grounded");
    // A hop that lands within 0.5 s goes straight to Idle; one still airborne when the state has
    // played through becomes a fall.
    c->AddTransition("Jump", "FreeFall").ExitTime(1.0f).When(Mode::IfNot, "Grounded");
    c->AddTransition("Idle", "FreeFall").When(Mode::If, "FreeFall");
    c->AddTransition("FreeFall", "Idle").When(Mode::If, "Grounded");
    return c;
}

// Uses the player's ranking with fewer poses: Death, then BeAttack, then Repair, each returning to
// Locomotion when its bool clears.
std::shared_ptr<eng::AnimatorController> MakeStudent() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->AddFloat("Speed").AddFloat("MotionSpeed", 1.0f);
    c->AddBool("BeAttack").AddBool("Death").AddBool("Repair");
    c->AddState("Locomotion", 1.0f, true);
    c->AddState("BeAttack", 1.0f);
    c->AddState("Death", 1.2f, true);
    c->AddState("Repair", 1.0f, true);
    c->SetDefaultState("Locomotion");
    c->AddAnyStateTransition("Death").When(Mode::If, "Death");
    c->AddAnyStateTransition("BeAttack").When(Mode::If, "BeAttack").When(Mode::IfNot, "Death");
    c->AddAnyStateTransition("Repair")
        .When(Mode::If, "Repair")
        .When(Mode::IfNot, "Death")
        .When(Mode::IfNot, "BeAttack");
    c->AddTransition("Death", "Locomotion").When(Mode::IfNot, "Death");
    c->AddTransition("BeAttack", "Locomotion").When(Mode::IfNot, "BeAttack");
    c->AddTransition("Repair", "Locomotion").When(Mode::IfNot, "Repair");
    return c;
}

std::shared_ptr<eng::AnimatorController> MakeHunter() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->AddBool("isDazzy");
    // Nothing of the hunter writes a speed: its body shows a running pace.
    c->AddFloat("Speed", 4.0f);
    c->AddState("IdleLookAround", 2.0f, true);
    // Neither this state nor Dazzy has a transition out, so leaving it takes another play by name
    // or a trigger.
    c->AddState("Run", 0.8f, true);
    AddAttack(*c);
    c->AddState("Dazzy", 1.0f, true);
    c->SetDefaultState("IdleLookAround");
    // After a swing the hunter stands ready; the next swing is played by name.
    c->AddTransition("Attack", "IdleLookAround").ExitTime(1.0f);
    return c;
}

// The state-machine hunter plays the same states through triggers.
std::shared_ptr<eng::AnimatorController> MakeHunterByTriggers() {
    // Starts from a new graph rather than the shared Hunter() one, which would otherwise gain
    // these triggers for its users too.
    auto c = MakeHunter();
    const struct {
        const char* trigger;
        const char* state;
    } kCues[] = {{"run", "Run"},
                 {"idle", "IdleLookAround"},
                 {"look", "IdleLookAround"},
                 {"attack", "Attack"},
                 {"dazzy", "Dazzy"}};
    // These cues carry no guard, so one can cut into a running swing.
    for (const auto& cue : kCues) {
        c->AddTrigger(cue.trigger);
        c->AddAnyStateTransition(cue.state).When(Mode::If, cue.trigger);
    }
    return c;
}

std::shared_ptr<eng::AnimatorController> MakeFigure() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->AddState("Idle", 2.0f, true);
    c->AddState("Attack", kAttackSeconds);
    c->SetDefaultState("Idle");
    c->AddTransition("Attack", "Idle").ExitTime(1.0f);
    return c;
}

}  // namespace

// The static is built on the first call and keeps its own reference, so the controller outlives
// the animators using it. A state or transition added through the returned pointer affects all its
// holders.
std::shared_ptr<eng::AnimatorController> Player() {
    static const auto c = MakePlayer();
    return c;
}
std::shared_ptr<eng::AnimatorController> Student() {
    static const auto c = MakeStudent();
    return c;
}
std::shared_ptr<eng::AnimatorController> Hunter() {
    static const auto c = MakeHunter();
    return c;
}
std::shared_ptr<eng::AnimatorController> HunterByTriggers() {
    static const auto c = MakeHunterByTriggers();
    return c;
}
std::shared_ptr<eng::AnimatorController> Figure() {
    static const auto c = MakeFigure();
    return c;
}

}  // namespace content::animators

// Plays a character's AnimatorController: holds its parameter values and current state,
// advances the state every frame by scaled time (in Phase::Tweens, after Update, delayed calls
// and sequences, so values written in Update act in the same frame), takes the first
// transition whose conditions hold (any-state transitions first, one per frame) and sends the
// state's events to the object's behaviours by name (GameObject::SendMessage), each once per
// play of the state, and once per loop of a looping one.
//
// Without a controller every call is skipped silently (getters answer 0 / false / ""): some
// of our objects carry an Animator before their model and controller are chosen.
// Unknown parameter or state names are skipped (logged at debug level: the game writes some
// parameters every frame). Deactivating the object pauses it; re-activating starts it again
// from the default state, keeping the parameter values.
// Cost: per frame, linear in the controller's transitions and events (a handful each); in a
// frame where no value that a condition reads has changed, only in the state's events and the
// transitions waiting for their exit time.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"

namespace eng {

class AnimationSystem;

class Animator : public ClonableComponent<Animator> {
  public:
    Animator() = default;
    Animator(const Animator& other);
    ~Animator() override;

    std::shared_ptr<AnimatorController> controller;  // shared per character kind; may be null
    float speed = 1.0f;                              // multiplies every state's speed [limit: >= 0]
    bool useUnscaledTime = false;  // keep animating while the game's time is paused (menus)

    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    bool GetBool(std::string_view name) const;  // also reads whether a trigger is set
    bool HasParameter(std::string_view name) const;

    // Switches to the state at once, from its start; a state already playing keeps playing
    // (the hunter asks for "Run" every frame of a chase).
    void Play(std::string_view state);
    // Switches to the state at once at `normalizedTime`, restarting it if it is playing.
    void Play(std::string_view state, float normalizedTime);
    // "" without a controller.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view state) const;
    // Time in the current state as a fraction of its duration; keeps growing after the end (a
    // looping state at 2.25 is a quarter into its third loop).
    float NormalizedTime() const;
    // Seconds played in the current state (scaled by the state's and the animator's speed).
    float StateTime() const { return static_cast<float>(stateTime_); }

    // One frame: transitions, then time and events. The frame hook calls it; tests may too.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Value {
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    // Values sized to the controller; a new controller starts from its defaults. The usual
    // case, asked at every call, stays inline: the controller bound before, still alive, with
    // as many parameters as values and a state of its own.
    bool Bind() {
        const AnimatorController* c = controller.get();
        if (c && c == bound_ && !boundLife_.expired() && values_.size() == c->parameters().size() &&
            state_ >= 0 && static_cast<size_t>(state_) < c->states().size())
            return true;
        return Rebind();
    }
    bool Rebind();
    void ResetValues();
    int Param(std::string_view name, const char* op) const;
    void Enter(int state, float normalizedTime);
    // `parameters`: the indices of the transition's condition parameters (-1 unknown).
    bool ConditionsHold(const AnimatorTransition& t, const int* parameters) const;
    bool ExitTimeReached(const AnimatorTransition& t) const;
    void TakeTransition(const AnimatorTransition& t, const int* parameters, int target);
    bool EvaluateTransitions();
    void FireEvents(double from, double to);
    bool BindForRead() const { return const_cast<Animator*>(this)->Bind(); }
    float StateDuration() const;

    struct DueEvent {
        double at;     // seconds into the state
        size_t event;  // index in the controller's events
    };

    // What the last full look at the transitions found when it took none: the values then,
    // and the transitions whose conditions held but whose exit time had not come, in their
    // order. While the values the conditions read stay the same, in the same play of the same
    // state of the same controller, only those can go, so only their exit times are asked.
    bool SameTestedValues(const AnimatorController::Resolved& r) const;
    // Stores a parameter's value, counting the writes that change one (bit for bit): with no
    // such write since the last full look, the values are still the ones it saw.
    void Write(float& slot, float value);
    void Write(int& slot, int value);
    void Write(bool& slot, bool value);
    uint64_t writes_ = 0;
    uint64_t checkedWrites_ = 0;
    std::vector<Value> checkedValues_;
    std::vector<size_t> waiting_;
    unsigned checkedPlay_ = 0;
    uint64_t checkedEdits_ = 0;
    bool checked_ = false;

    AnimationSystem* system_ = nullptr;
    std::vector<DueEvent> dueEvents_;  // scratch of FireEvents
    static constexpr size_t kDueEventRoom = 8;
    const AnimatorController* bound_ = nullptr;
    std::weak_ptr<AnimatorController> boundLife_;  // tells a new controller at the same address
    std::vector<Value> values_;
    int state_ = -1;
    double stateTime_ = 0.0;  // seconds, not wrapped (double: a looping idle runs for hours)
    bool fresh_ = true;       // entered and not advanced yet: events at its start are still due
    float lastFrom_ = 0.0f, lastTo_ = 0.0f;  // normalized window of the last advance
    unsigned playSerial_ = 0;                // changes at every state entry
    bool enabledBefore_ = false;
};

}  // namespace eng

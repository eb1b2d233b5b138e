// The definition of how one kind of character animates: its parameters (what game code writes:
// "Speed", "Grounded", "Attack", ...), its states (what plays: "Idle", "Run", "Attack"), the
// transitions between them and the events that call the character's behaviours at set times
// ("AttackEvent", "JumpSoundEvent"). Built once per character kind in content/ and shared by
// every Animator of that kind (std::shared_ptr); an Animator keeps its own values and state.
//
// Lookups are by name and linear (controllers hold a handful of parameters and states); what an
// Animator reads every frame (transitions, their conditions, a state's events) it reads through
// `resolved()`, with the names turned into indices once after the last change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

namespace animation_detail {
// Bumped by every change made through the builders below (of any controller), so a resolved
// table made before it is made again.
inline uint64_t g_edits = 1;
}  // namespace animation_detail

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;  // Float
    int defaultInt = 0;         // Int
    bool defaultBool = false;   // Bool and Trigger (a trigger starts unset)
};

struct AnimatorStateDef {
    std::string name;
    float duration = 1.0f;  // seconds of one play at speed 1 [limit: > 0; smaller reads as 1 ms]
    bool loop = false;      // starts over at its end (else holds its last pose)
    float speed = 1.0f;     // multiplies the animator's speed [limit: >= 0]
};

enum class AnimatorConditionMode {
    If,        // bool true / trigger set
    IfNot,     // bool false / trigger unset
    Greater,   // number > threshold
    Less,      // number < threshold
    Equals,    // number == threshold
    NotEqual,  // number != threshold
};

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
};

// One way out of a state (or out of any state). Fires when every condition holds and, with an
// exit time, once the state has played that far; triggers it tests are then consumed.
struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalized time of the source state [limit: >= 0; inf: never]
    // Any-state transitions only: may restart the state it leads to while it is playing.
    bool canTransitionToSelf = false;

    // Builder helpers: controller.AddTransition("Idle", "Run").When(Greater, "Speed", 0.1f).
    AnimatorTransition& When(AnimatorConditionMode mode, std::string parameter,
                             float threshold = 0.0f);
    AnimatorTransition& ExitTime(float normalizedTime);
};

// A call into the character's behaviours at a moment of a state.
struct AnimationEventDef {
    std::string state;
    float time = 0.0f;       // when in the state: normalized (0..1) or seconds
    bool normalized = true;  // `time` is a fraction of the state's duration
    std::string function;    // message name, e.g. "AttackEvent"
};

class AnimatorController {
  public:
    AnimatorController& AddFloat(std::string name, float defaultValue = 0.0f);
    AnimatorController& AddInt(std::string name, int defaultValue = 0);
    AnimatorController& AddBool(std::string name, bool defaultValue = false);
    AnimatorController& AddTrigger(std::string name);
    // The first state added is the default state unless SetDefaultState says otherwise.
    AnimatorController& AddState(std::string name, float duration, bool loop = false,
                                 float speed = 1.0f);
    AnimatorController& SetDefaultState(std::string name);
    // References stay valid as more transitions are added.
    AnimatorTransition& AddTransition(std::string from, std::string to);
    AnimatorTransition& AddAnyStateTransition(std::string to);
    AnimatorController& AddEvent(std::string state, float time, std::string function,
                                 bool normalized = true);

    // Index of the parameter or state by name, -1 when there is none.
    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
    int defaultState() const;  // -1 without states
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorStateDef>& states() const { return states_; }
    const std::deque<AnimatorTransition>& transitions() const { return transitions_; }
    const std::vector<AnimationEventDef>& events() const { return events_; }

    // The names of the transitions, conditions and events as indices (-1: no such parameter or
    // state). Made again after any builder call; fields edited by hand are not seen.
    struct Resolved {
        static constexpr int kAnyState = -1;
        static constexpr int kNoState = -2;  // a `from` naming no state: never taken
        struct Transition {
            int from = kAnyState;
            int to = -1;
            size_t firstCondition = 0;  // into `conditionParameters`
        };
        std::vector<Transition> transitions;      // as `transitions()`
        std::vector<int> conditionParameters;     // every transition's conditions, in order
        std::vector<std::vector<size_t>> events;  // per state: its events' indices, in order
        // The transitions from any state, and per state those from it: indices, in order.
        std::vector<size_t> fromAnyState;
        std::vector<std::vector<size_t>> fromState;
        // The parameters some condition reads, each once.
        std::vector<size_t> testedParameters;
        uint64_t edits = 0;
    };
    // Inline while nothing changed (an animator asks twice a frame).
    const Resolved& resolved() const {
        return resolved_.edits == animation_detail::g_edits ? resolved_ : Resolve();
    }

  private:
    const Resolved& Resolve() const;
    AnimatorController& AddParameter(AnimatorParameter p);

    std::vector<AnimatorParameter> parameters_;
    // Per parameter, its name's length and first eight bytes as one number (the game writes
    // parameters by name every frame): a search compares two numbers a parameter and reads
    // the rest of a name only for long names that start the same.
    struct NameKey {
        uint64_t head = 0;
        size_t size = 0;
    };
    static NameKey KeyOf(std::string_view name);
    std::vector<NameKey> parameterKeys_;
    std::vector<AnimatorStateDef> states_;
    std::deque<AnimatorTransition> transitions_;
    std::vector<AnimationEventDef> events_;
    std::string defaultState_;
    mutable Resolved resolved_;
};

}  // namespace eng

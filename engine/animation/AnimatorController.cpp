#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace eng {

AnimatorTransition& AnimatorTransition::When(AnimatorConditionMode mode, std::string parameter,
                                             float threshold) {
    conditions.push_back({mode, std::move(parameter), threshold});
    ++animation_detail::g_edits;
    return *this;
}

AnimatorTransition& AnimatorTransition::ExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    ++animation_detail::g_edits;
    return *this;
}

AnimatorController& AnimatorController::AddParameter(AnimatorParameter p) {
    ++animation_detail::g_edits;
    // A second definition of a name replaces the first, so lookups stay unambiguous.
    int i = FindParameter(p.name);
    if (i >= 0) {
        parameters_[static_cast<size_t>(i)] = std::move(p);
    } else {
        parameterKeys_.push_back(KeyOf(p.name));
        parameters_.push_back(std::move(p));
    }
    return *this;
}

AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = AnimatorParameterType::Float;
    p.defaultFloat = defaultValue;
    return AddParameter(std::move(p));
}

AnimatorController& AnimatorController::AddInt(std::string name, int defaultValue) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = AnimatorParameterType::Int;
    p.defaultInt = defaultValue;
    return AddParameter(std::move(p));
}

AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = AnimatorParameterType::Bool;
    p.defaultBool = defaultValue;
    return AddParameter(std::move(p));
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
    AnimatorParameter p;
    p.name = std::move(name);
    p.type = AnimatorParameterType::Trigger;
    return AddParameter(std::move(p));
}

AnimatorController& AnimatorController::AddState(std::string name, float duration, bool loop,
                                                 float speed) {
    ++animation_detail::g_edits;
    AnimatorStateDef s{std::move(name), duration, loop, speed};
    // Looks up `s.name` because `name` has been moved from by now. A redefined state keeps its
    // index, so it also keeps its place as the first state.
    int i = FindState(s.name);
    if (i >= 0) {
        states_[static_cast<size_t>(i)] = std::move(s);
    } else {
        states_.push_back(std::move(s));
    }
    return *this;
}

AnimatorController& AnimatorController::SetDefaultState(std::string name) {
    ++animation_detail::g_edits;
    defaultState_ = std::move(name);
    return *this;
}

AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    ++animation_detail::g_edits;
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    // push_back on a deque leaves references to its elements valid, so the caller can keep
    // chaining When() on the result.
    transitions_.push_back(std::move(t));
    return transitions_.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to) {
    // An empty `from` is the mark for any state, which resolved() turns into kAnyState.
    return AddTransition("", std::move(to));
}

AnimatorController& AnimatorController::AddEvent(std::string state, float time,
                                                 std::string function, bool normalized) {
    ++animation_detail::g_edits;
    events_.push_back({std::move(state), time, normalized, std::move(function)});
    return *this;
}

AnimatorController::NameKey AnimatorController::KeyOf(std::string_view name) {
    // Every byte of a short name goes into the number (reads may overlap), so two names of the
    // same length up to eight bytes have the same number only if they are the same.
    NameKey k;
    k.size = name.size();
    const char* p = name.data();
    if (k.size >= 8) {
        std::memcpy(&k.head, p, 8);
    } else if (k.size >= 4) {
        uint32_t lo = 0, hi = 0;
        std::memcpy(&lo, p, 4);
        std::memcpy(&hi, p + k.size - 4, 4);
        k.head = lo | static_cast<uint64_t>(hi) << 32;
    } else if (k.size > 0) {
        const auto byte = [p](size_t i) {
            return static_cast<uint64_t>(static_cast<unsigned char>(p[i]));
        };
        k.head = byte(0) | byte(k.size / 2) << 8 | byte(k.size - 1) << 16;
    }
    return k;
}

int AnimatorController::FindParameter(std::string_view name) const {
    const NameKey k = KeyOf(name);
    constexpr size_t kHead = sizeof k.head;
    for (size_t i = 0; i < parameterKeys_.size(); ++i) {
        const NameKey& p = parameterKeys_[i];
        if (p.head != k.head || p.size != k.size) continue;
        if (k.size <= kHead || std::memcmp(parameters_[i].name.data() + kHead, name.data() + kHead,
                                           k.size - kHead) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

const AnimatorController::Resolved& AnimatorController::Resolve() const {
    Resolved& r = resolved_;
    r.transitions.clear();
    r.conditionParameters.clear();
    for (const AnimatorTransition& t : transitions_) {
        Resolved::Transition rt;
        rt.from = t.from.empty() ? Resolved::kAnyState : FindState(t.from);
        if (rt.from < 0 && !t.from.empty()) rt.from = Resolved::kNoState;
        rt.to = FindState(t.to);
        rt.firstCondition = r.conditionParameters.size();
        for (const AnimatorCondition& c : t.conditions)
            r.conditionParameters.push_back(FindParameter(c.parameter));
        r.transitions.push_back(rt);
    }
    r.testedParameters.clear();
    for (const int i : r.conditionParameters) {
        const size_t p = static_cast<size_t>(i);
        if (i >= 0 && std::find(r.testedParameters.begin(), r.testedParameters.end(), p) ==
                          r.testedParameters.end()) {
            r.testedParameters.push_back(p);
        }
    }
    r.fromAnyState.clear();
    r.fromState.assign(states_.size(), {});
    for (size_t n = 0; n < r.transitions.size(); ++n) {
        const int from = r.transitions[n].from;
        if (from == Resolved::kAnyState) {
            r.fromAnyState.push_back(n);
        } else if (from >= 0) {
            r.fromState[static_cast<size_t>(from)].push_back(n);
        }
    }
    r.events.assign(states_.size(), {});
    for (size_t i = 0; i < events_.size(); ++i) {
        const int s = FindState(events_[i].state);
        if (s >= 0) r.events[static_cast<size_t>(s)].push_back(i);
    }
    r.edits = animation_detail::g_edits;
    return r;
}

int AnimatorController::defaultState() const {
    if (states_.empty()) return -1;
    int i = defaultState_.empty() ? -1 : FindState(defaultState_);
    // An unset or unknown default name falls back to the first state.
    return i >= 0 ? i : 0;
}

}  // namespace eng

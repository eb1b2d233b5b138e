#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

// CurrentStateName returns a reference, so its empty answer needs an object that outlives the
// call.
const std::string kNoState;
constexpr double kMinDuration = 1e-3;    // a state of zero length plays for a millisecond
constexpr double kFreshEpsilon = 1e-9;   // lets events at a state's very start fire
constexpr int kMaxFiringsPerEvent = 64;  // per frame, when a tiny looping state wraps a lot

float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

}  // namespace

void Animator::Write(float& slot, float value) {
    if (std::memcmp(&slot, &value, sizeof value) == 0) return;
    slot = value;
    ++writes_;
}

void Animator::Write(int& slot, int value) {
    if (slot == value) return;
    slot = value;
    ++writes_;
}

void Animator::Write(bool& slot, bool value) {
    if (slot == value) return;
    slot = value;
    ++writes_;
}

// Copies only the settings. Parameter values, state and registration begin fresh, so the clone
// binds itself on first use and never shares playback with its source.
Animator::Animator(const Animator& other)
    : ClonableComponent<Animator>(other),
      controller(other.controller),
      speed(other.speed),
      useUnscaledTime(other.useUnscaledTime) {}

Animator::~Animator() {
    if (system_) system_->Remove(this);
}

void Animator::OnEnable() {
    system_ = &gameObject()->app().GetService<AnimationSystem>();
    system_->Add(this);
    // Bind enters the default state when it finds -1. On the first enable the state is left alone,
    // so a Play made before it still counts.
    if (enabledBefore_) state_ = -1;  // back from inactive: the default state again
    enabledBefore_ = true;
}

void Animator::OnDisable() {
    if (system_) system_->Remove(this);
    system_ = nullptr;
}

// ---------------------------------------------------------------- parameters

void Animator::ResetValues() {
    const auto& ps = bound_->parameters();
    checked_ = false;
    values_.assign(ps.size(), Value{});
    for (size_t i = 0; i < ps.size(); ++i) {
        values_[i].f = ps[i].defaultFloat;
        values_[i].i = ps[i].defaultInt;
        values_[i].b = ps[i].type == AnimatorParameterType::Trigger ? false : ps[i].defaultBool;
    }
}

bool Animator::Rebind() {
    const AnimatorController* c = controller.get();
    if (!c) return false;
    if (c != bound_ || boundLife_.expired()) {
        bound_ = c;
        boundLife_ = controller;
        // Room for a frame's firings and the transitions' look, so play grows no list.
        dueEvents_.reserve(kDueEventRoom);
        checkedValues_.reserve(c->parameters().size());
        waiting_.reserve(c->transitions().size());
        ResetValues();
        state_ = -1;
    } else if (values_.size() != c->parameters().size()) {
        // Parameters added after we started: keep the values we have, default the new ones.
        std::vector<Value> old = std::move(values_);
        ResetValues();
        std::copy(old.begin(),
                  old.begin() + static_cast<long>(std::min(old.size(), values_.size())),
                  values_.begin());
    }
    if (state_ < 0 || state_ >= static_cast<int>(c->states().size())) {
        int d = c->defaultState();
        if (d >= 0) {
            Enter(d, 0.0f);
        } else {
            state_ = -1;
        }
    }
    return true;
}

int Animator::Param(std::string_view name, const char* op) const {
    int i = bound_->FindParameter(name);
    if (i < 0) {
        LOG_DEBUG("{}: {} of unknown animation parameter {}", gameObject()->name(), op, name);
    }
    return i;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (!Bind()) return;
    int i = Param(name, "SetFloat");
    if (i < 0) return;
    switch (bound_->parameters()[static_cast<size_t>(i)].type) {
        case AnimatorParameterType::Float:
            Write(values_[static_cast<size_t>(i)].f, value);
            break;
        case AnimatorParameterType::Int:
            Write(values_[static_cast<size_t>(i)].i,
                  std::isfinite(value) ? static_cast<int>(std::clamp(value, -2e9f, 2e9f)) : 0);
            break;
        default:
            LOG_DEBUG("{}: SetFloat of non-number parameter {}", gameObject()->name(), name);
    }
}

void Animator::SetInteger(std::string_view name, int value) {
    if (!Bind()) return;
    int i = Param(name, "SetInteger");
    if (i < 0) return;
    switch (bound_->parameters()[static_cast<size_t>(i)].type) {
        case AnimatorParameterType::Int:
            Write(values_[static_cast<size_t>(i)].i, value);
            break;
        case AnimatorParameterType::Float:
            Write(values_[static_cast<size_t>(i)].f, static_cast<float>(value));
            break;
        default:
            LOG_DEBUG("{}: SetInteger of non-number parameter {}", gameObject()->name(), name);
    }
}

void Animator::SetBool(std::string_view name, bool value) {
    if (!Bind()) return;
    int i = Param(name, "SetBool");
    if (i < 0) return;
    auto type = bound_->parameters()[static_cast<size_t>(i)].type;
    if (type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger) {
        Write(values_[static_cast<size_t>(i)].b, value);
    } else {
        LOG_DEBUG("{}: SetBool of number parameter {}", gameObject()->name(), name);
    }
}

void Animator::SetTrigger(std::string_view name) {
    SetBool(name, true);
}

void Animator::ResetTrigger(std::string_view name) {
    SetBool(name, false);
}

float Animator::GetFloat(std::string_view name) const {
    // Reading binds too, so defaults are visible before the first advance. Unlike the setters,
    // getters do not log an unknown name.
    if (!BindForRead()) return 0.0f;
    int i = bound_->FindParameter(name);
    if (i < 0) return 0.0f;
    const Value& v = values_[static_cast<size_t>(i)];
    switch (bound_->parameters()[static_cast<size_t>(i)].type) {
        case AnimatorParameterType::Float:
            return v.f;
        case AnimatorParameterType::Int:
            return static_cast<float>(v.i);
        default:
            return v.b ? 1.0f : 0.0f;
    }
}

int Animator::GetInteger(std::string_view name) const {
    if (!BindForRead()) return 0;
    int i = bound_->FindParameter(name);
    if (i < 0) return 0;
    const Value& v = values_[static_cast<size_t>(i)];
    switch (bound_->parameters()[static_cast<size_t>(i)].type) {
        case AnimatorParameterType::Int:
            return v.i;
        case AnimatorParameterType::Float:
            return std::isfinite(v.f) ? static_cast<int>(std::clamp(v.f, -2e9f, 2e9f)) : 0;
        default:
            return v.b ? 1 : 0;
    }
}

bool Animator::GetBool(std::string_view name) const {
    if (!BindForRead()) return false;
    int i = bound_->FindParameter(name);
    if (i < 0) return false;
    auto type = bound_->parameters()[static_cast<size_t>(i)].type;
    const Value& v = values_[static_cast<size_t>(i)];
    if (type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger) return v.b;
    return false;
}

bool Animator::HasParameter(std::string_view name) const {
    // Asks the controller directly, without binding, so the check neither resets values nor enters
    // a state.
    return controller && controller->FindParameter(name) >= 0;
}

// ---------------------------------------------------------------- states

float Animator::StateDuration() const {
    if (state_ < 0) return 1.0f;
    float d = bound_->states()[static_cast<size_t>(state_)].duration;
    // Never below a millisecond, so callers can divide by it: a duration of 0 or -2 gives 0.001,
    // and a non-finite one gives 1.
    return static_cast<float>(std::max(static_cast<double>(Finite(d, 1.0f)), kMinDuration));
}

// The state index must be valid for bound_. A negative or non-finite start time counts as 0, while
// one above 1 is kept: 1.5 in a 2 second state starts at 3 seconds.
void Animator::Enter(int state, float normalizedTime) {
    state_ = state;
    float nt = std::isfinite(normalizedTime) && normalizedTime > 0.0f ? normalizedTime : 0.0f;
    stateTime_ = static_cast<double>(nt) * StateDuration();
    // Only a start from 0 owes the events at the very beginning; entering midway skips those at or
    // before the entry point.
    fresh_ = nt <= 0.0f;
    // An empty window, so a looping state's exit time below 1 cannot count as passed before time
    // has moved.
    lastFrom_ = lastTo_ = nt;
    ++playSerial_;
}

void Animator::Play(std::string_view state) {
    if (!Bind()) return;
    int i = bound_->FindState(state);
    if (i < 0) {
        LOG_DEBUG("{}: Play of unknown animation state {}", gameObject()->name(), state);
        return;
    }
    // A finished state that does not loop is not restarted either; the overload with a time does
    // that.
    if (i != state_) Enter(i, 0.0f);
}

void Animator::Play(std::string_view state, float normalizedTime) {
    if (!Bind()) return;
    int i = bound_->FindState(state);
    if (i < 0) {
        LOG_DEBUG("{}: Play of unknown animation state {}", gameObject()->name(), state);
        return;
    }
    Enter(i, normalizedTime);
}

const std::string& Animator::CurrentStateName() const {
    if (!BindForRead() || state_ < 0) return kNoState;
    return bound_->states()[static_cast<size_t>(state_)].name;
}

bool Animator::IsInState(std::string_view state) const {
    return BindForRead() && state_ >= 0 && CurrentStateName() == state;
}

float Animator::NormalizedTime() const {
    if (!BindForRead() || state_ < 0) return 0.0f;
    return static_cast<float>(stateTime_ / StateDuration());
}

// ---------------------------------------------------------------- transitions

bool Animator::ConditionsHold(const AnimatorTransition& t, const int* parameters) const {
    for (size_t k = 0; k < t.conditions.size(); ++k) {
        const AnimatorCondition& c = t.conditions[k];
        const int i = parameters[k];
        // An unknown parameter fails the whole transition, even for IfNot or NotEqual. With no
        // conditions at all the loop is skipped and the answer is true.
        if (i < 0) return false;
        const Value& v = values_[static_cast<size_t>(i)];
        auto type = bound_->parameters()[static_cast<size_t>(i)].type;
        // Values are compared as floats, with bools and triggers as 1 or 0, so Greater with
        // threshold 0.5 holds for a set bool.
        float x = type == AnimatorParameterType::Float ? v.f
                  : type == AnimatorParameterType::Int ? static_cast<float>(v.i)
                                                       : (v.b ? 1.0f : 0.0f);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = x != 0.0f;
                break;
            case AnimatorConditionMode::IfNot:
                ok = x == 0.0f;
                break;
            case AnimatorConditionMode::Greater:
                ok = x > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = x < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = x == c.threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = x != c.threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t) const {
    if (!t.hasExitTime) return true;
    if (!std::isfinite(t.exitTime)) return false;  // never reached
    const float e = std::max(t.exitTime, 0.0f);
    const bool loop = bound_->states()[static_cast<size_t>(state_)].loop;
    // With e = 0.9 and a window from 1.8 to 1.95, k is 1 and 1.9 lies inside, so it holds. For the
    // next window, 1.95 to 2.1, k is still 1 but 1.9 is behind it, so it fails until the next
    // loop.
    if (loop && e < 1.0f) {
        // Once per loop, at the moment the loop passes the exit time (k + e for some loop k).
        const double k = std::floor(static_cast<double>(lastTo_) - e);
        return k >= 0.0 && k + e > static_cast<double>(lastFrom_);
    }
    // Time is not wrapped, so an exit time of 2 on a looping state means after two full loops.
    // Once reached, it stays reached until another state is entered.
    return lastTo_ >= e;
}

void Animator::TakeTransition(const AnimatorTransition& t, const int* parameters, int target) {
    // The triggers a transition tests are used up by it.
    for (size_t k = 0; k < t.conditions.size(); ++k) {
        const int i = parameters[k];
        if (i >= 0 &&
            bound_->parameters()[static_cast<size_t>(i)].type == AnimatorParameterType::Trigger) {
            Write(values_[static_cast<size_t>(i)].b, false);
        }
    }
    Enter(target, 0.0f);
}

bool Animator::SameTestedValues(const AnimatorController::Resolved& r) const {
    for (const size_t i : r.testedParameters) {
        const Value& now = values_[i];
        const Value& then = checkedValues_[i];
        if (std::memcmp(&now.f, &then.f, sizeof now.f) != 0 || now.i != then.i || now.b != then.b)
            return false;
    }
    return true;
}

bool Animator::EvaluateTransitions() {
    const auto& ts = bound_->transitions();
    const AnimatorController::Resolved& r = bound_->resolved();
    using Resolved = AnimatorController::Resolved;
    if (checked_ && checkedPlay_ == playSerial_ && checkedEdits_ == r.edits &&
        (checkedWrites_ == writes_ || SameTestedValues(r))) {
        // The tested values are still the ones seen then: no changing write since needs no
        // new comparison.
        checkedWrites_ = writes_;
        for (const size_t n : waiting_) {
            const AnimatorTransition& t = ts[n];
            if (!ExitTimeReached(t)) continue;
            const Resolved::Transition& rt = r.transitions[n];
            TakeTransition(t, r.conditionParameters.data() + rt.firstCondition, rt.to);
            return true;
        }
        return false;
    }
    waiting_.clear();
    // Those from any state first, then those from the current one, each in their order.
    static const std::vector<size_t> kNone;
    const std::vector<size_t>* passes[2] = {
        &r.fromAnyState, state_ >= 0 && static_cast<size_t>(state_) < r.fromState.size()
                             ? &r.fromState[static_cast<size_t>(state_)]
                             : &kNone};
    for (int pass = 0; pass < 2; ++pass) {
        const bool anyState = pass == 0;
        for (const size_t n : *passes[pass]) {
            const AnimatorTransition& t = ts[n];
            const Resolved::Transition& rt = r.transitions[n];
            const int target = rt.to;
            if (target < 0) continue;
            if (anyState && target == state_ && !t.canTransitionToSelf) continue;
            const int* parameters = r.conditionParameters.data() + rt.firstCondition;
            if (!ConditionsHold(t, parameters)) continue;
            if (!ExitTimeReached(t)) {
                waiting_.push_back(n);
                continue;
            }
            TakeTransition(t, parameters, target);
            return true;
        }
    }
    checkedValues_.assign(values_.begin(), values_.end());
    checkedWrites_ = writes_;
    checkedPlay_ = playSerial_;
    checkedEdits_ = r.edits;
    checked_ = true;
    return false;
}

// ---------------------------------------------------------------- time and events

void Animator::Advance(float dt) {
    if (!Bind() || state_ < 0) return;
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    // Runs before the state is read below, since it may change state_. A state entered here gets
    // this frame's full time step.
    EvaluateTransitions();
    const AnimatorStateDef& def = bound_->states()[static_cast<size_t>(state_)];
    // Speeds multiply: animator 1.5 and state 2 turn 0.02 seconds into 0.06. A negative speed
    // counts as 0 and holds the state still, as time never runs backwards.
    const double rate = static_cast<double>(std::max(Finite(speed, 1.0f), 0.0f)) *
                        std::max(Finite(def.speed, 1.0f), 0.0f);
    const double d = StateDuration();
    // FireEvents leaves out the window's lower end, so an event at 0 would be missed without this
    // small step back. It works at zero speed too, and only once, because fresh_ is cleared below.
    const double from = fresh_ ? stateTime_ - kFreshEpsilon : stateTime_;
    const double to = stateTime_ + static_cast<double>(dt) * rate;
    fresh_ = false;
    // Stored before the events go out: a handler may call Play or Advance, and writing afterwards
    // would overwrite what it set.
    stateTime_ = to;
    lastFrom_ = static_cast<float>(from / d);
    lastTo_ = static_cast<float>(to / d);
    FireEvents(from, to);
}

void Animator::FireEvents(double from, double to) {
    const std::vector<size_t>& stateEvents = bound_->resolved().events[static_cast<size_t>(state_)];
    if (to <= from || stateEvents.empty()) return;
    const AnimatorStateDef& def = bound_->states()[static_cast<size_t>(state_)];
    const double d = StateDuration();
    // The due firings go on this animator's scratch list above what an outer call holds (a
    // handler may advance us again), so steady play allocates nothing here.
    std::vector<DueEvent>& due = dueEvents_;
    const size_t base = due.size();
    const auto& events = bound_->events();
    for (size_t i : stateEvents) {
        const AnimationEventDef& e = events[i];
        if (!std::isfinite(e.time) || e.time < 0.0f) continue;
        const double local = e.normalized ? static_cast<double>(e.time) * d : e.time;
        if (local > d + 1e-9) continue;  // beyond the state's end: never reached
        if (!def.loop) {
            if (from < local && local <= to) due.push_back({local, i});
            continue;
        }
        // Once per loop: at local + k * d for every loop k the window covers.
        double kmin = std::max(std::floor((from - local) / d) + 1.0, 0.0);
        double kmax = std::floor((to - local) / d);
        for (int n = 0; kmin <= kmax && n < kMaxFiringsPerEvent; ++n, kmin += 1.0) {
            due.push_back({local + kmin * d, i});
        }
    }
    const size_t end = due.size();
    if (end == base) return;
    // In time order, equal times in the controller's order: an insertion sort, stable and
    // without the temporary buffer std::stable_sort allocates (a handful of events at most).
    for (size_t k = base + 1; k < end; ++k) {
        const DueEvent moving = due[k];
        size_t j = k;
        for (; j > base && moving.at < due[j - 1].at; --j) due[j] = due[j - 1];
        due[j] = moving;
    }
    const unsigned serial = playSerial_;
    // Hold the controller: a handler may swap ours, and the names are read from it.
    const std::shared_ptr<AnimatorController> keep = controller;
    const AnimatorController* source = bound_;
    for (size_t k = base; k < end; ++k) {
        const std::string& name = source->events()[due[k].event].function;
        if (gameObject()->SendMessage(name) == 0) {
            LOG_DEBUG("{}: animation event {} has no receiver", gameObject()->name(), name);
        }
        // A handler that switches the state or disables us ends this state's events.
        if (playSerial_ != serial || !isActiveAndEnabled() || controller.get() != bound_) break;
    }
    due.resize(base);
}

}  // namespace eng

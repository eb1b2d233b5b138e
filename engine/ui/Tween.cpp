#include "engine/ui/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/BlockPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

namespace detail {

struct TweenState {
    Application* app = nullptr;
    const void* target = nullptr;  // the Object the tween belongs to (for KillTweens)
    bool hasTarget = false;
    // Does not keep the target alive; its expiry tells TargetGone that the raw pointers captured
    // in read and write must no longer be used.
    std::weak_ptr<int> life;  // expires with the target
    int dims = 1;
    float from[3] = {0, 0, 0};
    float to[3] = {0, 0, 0};
    std::function<void(float*)> read;         // current value into `from` at the start
    std::function<void(const float*)> write;  // sets a value on the target
    int64_t durationUs = 0;
    int64_t delayUs = 0;
    // Both clocks are noted at creation, so SetUnscaled can pick either one later and Elapsed
    // still counts from the same moment.
    int64_t startScaledUs = 0;
    int64_t startUnscaledUs = 0;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    int loops = 1;  // -1: for ever
    LoopType loopType = LoopType::Restart;
    std::function<void()> onComplete;
    bool started = false;
    bool active = true;
    bool complete = false;

    bool TargetGone() const { return hasTarget && life.expired(); }
    int64_t Elapsed() const {
        return unscaled ? app->unscaledTimeMicros() - startUnscaledUs
                        : app->timeMicros() - startScaledUs;
    }
    // Reads the start value once; later loops reuse it, so a Restart loop jumps back to the value
    // first read.
    void Begin() {
        if (started) return;
        started = true;
        if (read) read(from);
    }
    // Blends each component linearly, with k already eased: from 2 to 10 at k 0.25 gives 4.
    void Apply(float k) {
        float v[3];
        for (int i = 0; i < dims; ++i) v[i] = from[i] + (to[i] - from[i]) * k;
        if (write) write(v);
    }
    // Where the last loop ends: the end value, or the start for an even number of yoyo loops.
    float EndProgress() const {
        // Two yoyo loops go out and back and so end at 0; three end at 1. An endless tween (-1)
        // completed by Kill also lands on the end value.
        return loopType == LoopType::Yoyo && loops > 1 && loops % 2 == 0 ? 0.0f : 1.0f;
    }
    // Begin comes first because a tween completed during its delay has not read its start value
    // yet, and Apply needs it. The state is marked ended before the callback runs, so a Kill from
    // inside the callback does nothing.
    void Finish() {
        Begin();
        Apply(EndProgress());
        active = false;
        complete = true;
        if (onComplete) {
            // Moved out of the state, so the callback and what it captured do not stay with
            // handles that live on.
            auto fn = std::move(onComplete);
            onComplete = nullptr;
            app->Guard("tween completion", nullptr, fn);
        }
    }
};

}  // namespace detail

namespace {

float Eased(Ease e, float t) {
    t = mathf::Clamp01(t);
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::InOutQuad:
            // The two halves meet at 0.5: an input of 0.25 gives 0.125 and 0.75 gives 0.875.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OutQuad:
        default:
            return 1 - (1 - t) * (1 - t);
    }
}

int64_t ToMicros(float seconds) {
    if (!(seconds > 0)) return 0;  // negative and NaN durations count as none
    double us = static_cast<double>(seconds) * 1e6;
    // The cap keeps huge and infinite durations within the range of int64_t, outside which llround
    // has no defined value.
    if (us > 9.0e15) us = 9.0e15;
    return static_cast<int64_t>(std::llround(us));
}

Tween Start(const Object* target, int dims, const float* to, float duration,
            std::function<void(float*)> read, std::function<void(const float*)> write) {
    Application& app = Application::Current();
    auto s = std::allocate_shared<detail::TweenState>(PoolAllocator<detail::TweenState>());
    s->app = &app;
    s->target = target;
    s->hasTarget = target != nullptr;
    if (target) s->life = target->lifeToken();
    s->dims = dims;
    for (int i = 0; i < dims; ++i) s->to[i] = to[i];
    s->read = std::move(read);
    s->write = std::move(write);
    s->durationUs = ToMicros(duration);
    s->startScaledUs = app.timeMicros();
    s->startUnscaledUs = app.unscaledTimeMicros();
    TweenService::Get(app).Add(s);
    return Tween(s);
}

// A tween without a target: inactive from the start, so its handle does nothing.
Tween Dead() {
    auto s = std::make_shared<detail::TweenState>();
    s->active = false;
    return Tween(s);
}

}  // namespace

// ---- handle

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (state_ && state_->active) state_->onComplete = std::move(fn);
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // A waiting tween may still have its delay changed, counted from its creation and not from
    // this call; once the start value is read the delay is fixed.
    if (state_ && state_->active && !state_->started) state_->delayUs = ToMicros(seconds);
    return *this;
}

Tween& Tween::SetEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
    if (state_) state_->unscaled = unscaled;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (state_) {
        // Stored as -1 or as at least 1, so 0 plays once and -5 is endless.
        state_->loops = loops < 0 ? -1 : std::max(1, loops);
        state_->loopType = type;
    }
    return *this;
}

void Tween::Kill(bool complete) {
    if (!state_ || !state_->active) return;
    // A dead target must not be written to, so completion then turns into a plain stop without the
    // callback.
    if (complete && !state_->TargetGone()) {
        state_->Finish();
    } else {
        state_->active = false;
    }
}

bool Tween::isActive() const {
    return state_ && state_->active && !state_->TargetGone();
}

bool Tween::isComplete() const {
    return state_ && state_->complete;
}

float Tween::duration() const {
    return state_ ? static_cast<float>(state_->durationUs) * 1e-6f : 0.0f;
}

// ---- the tweens

Tween FadeTo(Graphic* graphic, float alpha, float duration) {
    if (!graphic) return Dead();
    float to[1] = {std::isnan(alpha) ? 0.0f : mathf::Clamp01(alpha)};
    return Start(
        graphic, 1, to, duration, [graphic](float* v) { v[0] = graphic->color.a; },
        [graphic](const float* v) { graphic->SetAlpha(v[0]); });
}

Tween ScaleTo(Transform* transform, Vec3 scale, float duration) {
    if (!transform) return Dead();
    float to[3] = {scale.x, scale.y, scale.z};
    // The game object is the target here, not the transform: its life token ends the tween, and
    // the Transform overload of KillTweens searches by the same object.
    return Start(
        transform->gameObject(), 3, to, duration,
        [transform](float* v) {
            Vec3 s = transform->localScale();
            v[0] = s.x;
            v[1] = s.y;
            v[2] = s.z;
        },
        [transform](const float* v) {
            transform->SetLocalScale({v[0], v[1], v[2]});
        });
}

Tween FillTo(Image* image, float amount, float duration) {
    if (!image) return Dead();
    float to[1] = {std::isnan(amount) ? 0.0f : mathf::Clamp01(amount)};
    return Start(
        image, 1, to, duration, [image](float* v) { v[0] = image->fillAmount(); },
        [image](const float* v) { image->SetFillAmount(v[0]); });
}

Tween MoveTo(RectTransform* rect, Vec2 position, float duration) {
    if (!rect) return Dead();
    float to[2] = {position.x, position.y};
    return Start(
        rect, 2, to, duration,
        [rect](float* v) {
            v[0] = rect->anchoredPosition.x;
            v[1] = rect->anchoredPosition.y;
        },
        [rect](const float* v) {
            rect->anchoredPosition = {v[0], v[1]};
        });
}

Tween TweenFloat(const Object* target, float from, float to, float duration,
                 std::function<void(float)> apply) {
    float end[1] = {to};
    auto t = Start(
        target, 1, end, duration, [from](float* v) { v[0] = from; },
        [apply = std::move(apply)](const float* v) {
            if (apply) apply(v[0]);
        });
    return t;
}

int KillTweens(const Object* target, bool complete) {
    if (!target) return 0;
    auto* app = Application::CurrentOrNull();
    auto* service = app ? app->FindService<TweenService>() : nullptr;
    return service ? service->Kill(target, complete) : 0;
}

int KillTweens(const Transform* target, bool complete) {
    return target ? KillTweens(target->gameObject(), complete) : 0;
}

// ---- service

TweenService::TweenService(Application& app) : app_(app) {
    killing_.reserve(kKillingRoom);
    app.AddHook(Phase::Tweens, [this] { Advance(); });
}

TweenService::~TweenService() {
    // Handles may outlive the application: leave them nothing to run.
    for (auto& s : tweens_) {
        s->active = false;
        s->onComplete = nullptr;
    }
}

TweenService& TweenService::Get(Application& app) {
    return app.GetService<TweenService>();
}

void TweenService::Add(std::shared_ptr<detail::TweenState> state) {
    if (state) tweens_.push_back(std::move(state));
}

int TweenService::Kill(const void* target, bool complete) {
    // Completion callbacks may start new tweens or kill others: walk a copy of the target's
    // live tweens (a tween that has ended never runs again, and its target never changes),
    // kept on a list that nested kills stack onto and that keeps its room between calls.
    std::vector<std::shared_ptr<detail::TweenState>>& mine = killing_;
    const size_t base = mine.size();
    for (const auto& s : tweens_) {
        if (s->active && s->target == target) mine.push_back(s);
    }
    const size_t end = mine.size();
    int n = 0;
    for (size_t i = base; i < end; ++i) {
        detail::TweenState* s = mine[i].get();
        if (!s->active) continue;
        ++n;
        if (complete && !s->TargetGone()) {
            s->Finish();
        } else {
            s->active = false;
        }
    }
    mine.resize(base);
    return n;
}

size_t TweenService::activeCount() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& s) {
        return s->active && !s->TargetGone();
    }));
}

void TweenService::Advance() {
    // A nested call would erase entries while the outer loop is still indexing them.
    if (advancing_) return;
    advancing_ = true;
    // Index loop: callbacks may append tweens; those started now begin at their start value.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        // Held by value: a callback that adds a tween may reallocate the vector and leave a
        // reference into it dangling.
        std::shared_ptr<detail::TweenState> s = tweens_[i];
        if (!s->active) continue;
        if (s->TargetGone()) {
            s->active = false;  // the target went away: die quietly
            continue;
        }
        int64_t t = s->Elapsed() - s->delayUs;
        if (t < 0) continue;
        s->Begin();
        // Has to come before the division below. A zero duration ends at once whatever the loop
        // count, even for an endless tween.
        if (s->durationUs <= 0) {
            s->Finish();
            continue;
        }
        // With a duration of 200000 us and t at 500000, loop is 2 and the remainder of 100000
        // gives p 0.5; a tween of three loops finishes once t reaches 600000.
        int64_t loop = t / s->durationUs;
        if (s->loops >= 0 && loop >= s->loops) {
            s->Finish();
            continue;
        }
        float p = static_cast<float>(t % s->durationUs) / static_cast<float>(s->durationUs);
        // Odd yoyo loops flip the progress before the ease is applied, so the way back retraces
        // the same curve: 0.25 into the loop is eased as 0.75.
        if (s->loopType == LoopType::Yoyo && loop % 2 == 1) p = 1.0f - p;
        s->Apply(Eased(s->ease, p));
    }
    tweens_.erase(
        std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& s) { return !s->active; }),
        tweens_.end());
    advancing_ = false;
}

}  // namespace eng::ui

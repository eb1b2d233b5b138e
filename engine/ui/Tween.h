// Value tweens for the UI: fades (graphic alpha), scales (transform localScale), fills (image
// fill amount), moves (anchored position) and plain floats, each over a duration after an
// optional delay, with an ease and a completion callback. They advance in the Tweens phase of
// the frame, on scaled time unless set unscaled, so a paused game (time scale 0) holds them.
//
// Timing follows the delayed calls: a tween started in a frame counts from that frame's time
// and reaches its end value on the first frame at which delay + duration have passed. The
// start value is read when the delay is over (a fill "from its current value" takes the value
// of that moment). A tween whose target is destroyed dies silently, without its callback;
// deactivating the target does not stop it. The returned handle stays safe to use after the
// tween has ended or died: its operations then do nothing.
// Costs: one small allocation per tween; a frame is linear in the live tweens.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Math.h"

namespace eng {
class Object;
class Transform;
}  // namespace eng

namespace eng::ui {

class Graphic;
class Image;
class RectTransform;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad };
enum class LoopType { Restart, Yoyo };

namespace detail {
struct TweenState;
}

// Handle to a running tween; copies share the tween.
class Tween {
  public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}

    // Called once, after the last loop ends at its end value (not when killed or when the
    // target dies). Runs under the application's guard.
    Tween& OnComplete(std::function<void()> fn);
    // Seconds before the tween starts [limit: >= 0].
    Tween& SetDelay(float seconds);
    // Default: OutQuad (fast start, soft landing).
    Tween& SetEase(Ease ease);
    // true: runs on unscaled time, through pauses.
    Tween& SetUnscaled(bool unscaled = true);
    // Plays `loops` times (-1 for ever; 0 and 1 both mean once); Yoyo plays every second loop
    // backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Stops it; with `complete` it first jumps to the end value and runs OnComplete.
    void Kill(bool complete = false);

    // Waiting for its delay or running.
    bool isActive() const;
    // Ended at its end value (OnComplete has run or was not set).
    bool isComplete() const;
    float duration() const;
    explicit operator bool() const { return isActive(); }

  private:
    std::shared_ptr<detail::TweenState> state_;
};

// Tweens the graphic's alpha to `alpha` (clamped 0..1) over `duration` seconds.
Tween FadeTo(Graphic* graphic, float alpha, float duration);
// Tweens the transform's localScale.
Tween ScaleTo(Transform* transform, Vec3 scale, float duration);
// Tweens the image's fill amount; the end value is clamped to 0..1.
Tween FillTo(Image* image, float amount, float duration);
// Tweens the anchored position.
Tween MoveTo(RectTransform* rect, Vec2 position, float duration);
// Tweens a value from `from` to `to`, handing each step to `apply`; dies with `target`
// (nullptr: lives until it ends).
Tween TweenFloat(const Object* target, float from, float to, float duration,
                 std::function<void(float)> apply);
// Kills the tweens of a target (the graphic, image, rect transform, or the transform's object
// for scales); with `complete` they jump to their end first. Returns how many.
int KillTweens(const Object* target, bool complete = false);
int KillTweens(const Transform* target, bool complete = false);

// The running tweens of an application, advanced in its Tweens phase.
class TweenService : public Service {
  public:
    explicit TweenService(Application& app);
    ~TweenService() override;
    static TweenService& Get(Application& app);
    void Add(std::shared_ptr<detail::TweenState> state);
    int Kill(const void* target, bool complete);
    size_t activeCount() const;

  private:
    void Advance();
    Application& app_;
    std::vector<std::shared_ptr<detail::TweenState>> tweens_;
    // The tweens a Kill is ending (nested kills stack theirs above), with room made up front.
    std::vector<std::shared_ptr<detail::TweenState>> killing_;
    static constexpr size_t kKillingRoom = 16;
    bool advancing_ = false;
};

}  // namespace eng::ui

/*
 * Plays a timeline by moving a clock and acting on the clips it passes. OnEnable registers the
 * player with the AnimationSystem; each Advance then moves the clock, sets the Activation objects,
 * starts the clips that came due in time order and calls Stop at the end. Scene objects and
 * callbacks run in the middle of this and may stop, move or extend the same player, so state is
 * written before they are called and checked again afterwards.
 */
#include "engine/animation/CutscenePlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Application.h"

namespace eng {

namespace {
// With the clock at 0 the first window opens at -1e-9, so a clip at 0 passes the `from < s` test
// that 0 < 0 would fail.
constexpr double kFreshEpsilon = 1e-9;  // lets clips at time 0 start in the first frame

// The start counts and the end does not: start 2 with duration 3 covers 2 up to just before 5.
// Back-to-back clips therefore never overlap, and a clip of zero duration is never inside.
bool Inside(const CutsceneClip& c, double t) {
    if (!std::isfinite(c.start) || !std::isfinite(c.duration)) return false;
    return c.start <= t && t < static_cast<double>(c.start) + std::max(c.duration, 0.0f);
}
}  // namespace

CutsceneTrack& CutsceneTrack::AddClip(float start, float duration, std::string payload) {
    clips.push_back({start, duration, std::move(payload)});
    return *this;
}

// The copy takes settings and tracks but not the callbacks, the clock or the registration, so it
// begins stopped. Saved active states belong to the original's playback and are dropped.
CutscenePlayer::CutscenePlayer(const CutscenePlayer& other)
    : ClonableComponent<CutscenePlayer>(other),
      duration(other.duration),
      playOnAwake(other.playOnAwake),
      useUnscaledTime(other.useUnscaledTime),
      tracks_(other.tracks_) {
    for (CutsceneTrack& t : tracks_) t.hasSaved_ = false;
}

CutscenePlayer::~CutscenePlayer() {
    if (system_) system_->Remove(this);
}

CutsceneTrack& CutscenePlayer::AddTrack(std::string name, CutsceneTrackKind kind) {
    CutsceneTrack t;
    t.name = std::move(name);
    t.kind = kind;
    tracks_.push_back(std::move(t));
    return tracks_.back();
}

CutsceneTrack* CutscenePlayer::FindTrack(std::string_view name) {
    for (CutsceneTrack& t : tracks_) {
        if (t.name == name) return &t;
    }
    return nullptr;
}

int CutscenePlayer::SetBinding(std::string_view trackName, GameObject* object) {
    int n = 0;
    for (CutsceneTrack& t : tracks_) {
        if (t.name != trackName) continue;
        // ApplyActivation will record the new object's state before it first changes it. Binding
        // the same object again keeps what was saved.
        if (t.binding.get() != object) t.hasSaved_ = false;  // a new object: its own state
        t.binding = object;
        ++n;
    }
    return n;
}

GameObject* CutscenePlayer::GetBinding(std::string_view trackName) const {
    for (const CutsceneTrack& t : tracks_) {
        if (t.name == trackName) return t.binding.get();
    }
    return nullptr;
}

float CutscenePlayer::Length() const {
    // A set duration wins even when clips run past it. Otherwise clips at 1 for 2 seconds and at 4
    // for 0.5 give 4.5.
    if (std::isfinite(duration) && duration > 0.0f) return duration;
    float end = 0.0f;
    for (const CutsceneTrack& t : tracks_) {
        for (const CutsceneClip& c : t.clips) {
            float e = c.start + std::max(c.duration, 0.0f);
            if (std::isfinite(e)) end = std::max(end, e);
        }
    }
    return end;
}

// Touches no object and starts no clip itself; the next Advance does that, which leaves time to
// rebind tracks.
void CutscenePlayer::Play() {
    if (state_ == CutsceneState::Paused) {
        Resume();
        return;
    }
    if (state_ == CutsceneState::Playing) return;
    state_ = CutsceneState::Playing;
    time_ = 0.0;
    fresh_ = true;
    for (CutsceneTrack& t : tracks_) t.hasSaved_ = false;
}

void CutscenePlayer::Pause() {
    if (state_ == CutsceneState::Playing) state_ = CutsceneState::Paused;
}

void CutscenePlayer::Resume() {
    if (state_ == CutsceneState::Paused) state_ = CutsceneState::Playing;
}

void CutscenePlayer::Stop() {
    if (state_ == CutsceneState::Stopped) return;
    // Set before any object or callback is touched: switching off our own object can lead back
    // here through OnDisable, and that inner call then returns at once.
    state_ = CutsceneState::Stopped;
    time_ = 0.0;
    fresh_ = false;
    for (CutsceneTrack& t : tracks_) {
        if (t.kind != CutsceneTrackKind::Activation) continue;
        GameObject* g = t.binding.get();
        if (g && !g->isDestroying()) {
            switch (t.postPlayback) {
                case ActivationPostPlayback::Revert:
                    // Nothing was saved if playback stopped before an Activation pass reached this
                    // object, so there is nothing to restore.
                    if (t.hasSaved_) g->SetActive(t.savedActive_);
                    break;
                case ActivationPostPlayback::Active:
                    g->SetActive(true);
                    break;
                case ActivationPostPlayback::Inactive:
                    g->SetActive(false);
                    break;
                case ActivationPostPlayback::LeaveAsIs:
                    break;
            }
        }
        t.hasSaved_ = false;
    }
    // A copy: a callback may add callbacks (or start the cut-scene again).
    auto callbacks = stopped;
    Application& app = gameObject()->app();
    for (auto& cb : callbacks) {
        if (cb) app.Guard("cut-scene stopped callback", this, [&] { cb(*this); });
    }
}

void CutscenePlayer::SetTime(float seconds) {
    double len = Length();
    double t = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, len) : 0.0;
    time_ = t;
    // Clips starting exactly at the new time do not fire, since Advance looks strictly after it.
    // After SetTime(3), a clip at 3 is skipped and one at 3.01 is still due.
    fresh_ = false;
    if (state_ != CutsceneState::Stopped) ApplyActivation(t);
}

void CutscenePlayer::ApplyActivation(double at) {
    for (CutsceneTrack& t : tracks_) {
        if (t.kind != CutsceneTrackKind::Activation) continue;
        GameObject* g = t.binding.get();
        if (!g || g->isDestroying()) continue;
        // Recorded once per playback, before the first change, so that Revert has the object's own
        // state to return to.
        if (!t.hasSaved_) {
            t.savedActive_ = g->activeSelf();
            t.hasSaved_ = true;
        }
        bool on = std::any_of(t.clips.begin(), t.clips.end(),
                              [at](const CutsceneClip& c) { return Inside(c, at); });
        if (g->activeSelf() != on) g->SetActive(on);
    }
}

void CutscenePlayer::StartClip(CutsceneTrack& track, const CutsceneClip& clip) {
    GameObject* g = track.binding.get();
    if (g && !g->isDestroying()) {
        if (track.kind == CutsceneTrackKind::Animation) {
            if (auto* animator = g->GetComponent<Animator>()) animator->Play(clip.payload, 0.0f);
        } else if (track.kind == CutsceneTrackKind::Signal && !clip.payload.empty()) {
            g->SendMessage(clip.payload);
        }
    }
    // Reached for unbound tracks too, so every started clip is reported. The list is copied
    // because a callback may add to it.
    auto callbacks = clipStarted;
    Application& app = gameObject()->app();
    for (auto& cb : callbacks) {
        if (cb) app.Guard("cut-scene clip callback", this, [&] { cb(track, clip); });
    }
}

void CutscenePlayer::Advance(float dt) {
    if (state_ != CutsceneState::Playing) return;
    const double len = Length();
    // A negative or non-finite dt counts as 0; a fresh player still fires its clips at time 0.
    const double step = std::isfinite(dt) && dt > 0.0f ? dt : 0.0;
    const double from = fresh_ ? time_ - kFreshEpsilon : time_;
    double to = time_ + step;
    const bool ending = to >= len;
    if (ending) to = len;
    fresh_ = false;
    time_ = to;
    // In the last frame Stop settles the Activation objects instead.
    if (!ending) {
        ApplyActivation(to);
        if (state_ != CutsceneState::Playing) return;  // our own object went inactive
    }

    // Indices rather than pointers, because a callback that adds clips can reallocate a track's
    // vector.
    struct Due {
        double at;
        size_t track, clip;
    };
    std::vector<Due> due;
    for (size_t ti = 0; ti < tracks_.size(); ++ti) {
        const auto& clips = tracks_[ti].clips;
        for (size_t ci = 0; ci < clips.size(); ++ci) {
            double s = clips[ci].start;
            if (std::isfinite(s) && from < s && s <= to) due.push_back({s, ti, ci});
        }
    }
    // Clips with equal starts keep track order, then clip order within the track.
    std::stable_sort(due.begin(), due.end(),
                     [](const Due& a, const Due& b) { return a.at < b.at; });
    for (const Due& d : due) {
        // Copy the clip: a callback may add clips to the track.
        CutsceneClip clip = tracks_[d.track].clips[d.clip];
        StartClip(tracks_[d.track], clip);
        // The exact comparison works because `time_` was assigned from `to`; a difference means a
        // callback moved the clock, and the rest of the list is out of date.
        if (state_ != CutsceneState::Playing || time_ != to) return;  // stopped or jumped
    }
    // Comes last so that clips starting exactly at the end still fire.
    if (ending) Stop();
}

void CutscenePlayer::Awake() {
    if (playOnAwake) Play();
}

void CutscenePlayer::OnEnable() {
    system_ = &gameObject()->app().GetService<AnimationSystem>();
    system_->Add(this);
}

void CutscenePlayer::OnDisable() {
    // Unregistering and clearing the pointer first keeps the destructor from removing the player
    // again. Disabling ends playback rather than pausing it, and OnEnable does not restart it.
    if (system_) system_->Remove(this);
    system_ = nullptr;
    if (gameObject()->isDestroying()) {
        // Torn down with its scene: nothing left to tell.
        state_ = CutsceneState::Stopped;
        time_ = 0.0;
    } else {
        Stop();
    }
}

void CutscenePlayer::RemapReferences(const CloneMap& map) {
    for (CutsceneTrack& t : tracks_) {
        // Points the clone's tracks at the objects the map gives for the original's bindings.
        if (GameObject* g = t.binding.get()) t.binding = map.Map(g);
        t.hasSaved_ = false;
    }
}

}  // namespace eng

// A timeline: the match's intro cut-scene and the like. Named tracks, each of a kind and bound
// to a scene object, hold clips (start, duration, payload). While it plays:
//   Activation tracks: the bound object is active during the track's clips, inactive outside
//     them; when playback ends the object gets its `postPlayback` state (by default the one it
//     had when playback started).
//   Animation tracks: at a clip's start the bound object's Animator plays the state named by
//     the payload, from its start.
//   Signal tracks: at a clip's start the bound object receives the payload as a message
//     (GameObject::SendMessage).
//   Every clip start (of any kind, Audio included) is also reported to `clipStarted`, where
//     scene set-up hooks up what the engine does not do by itself (sounds, camera cuts).
// It plays from the first frame with `playOnAwake` (the clips at time 0 take effect in that
// frame's Tweens phase, after Awake, Start and Update, so a behaviour may still rebind tracks),
// advances by scaled time and, at its end, stops and returns to time 0, calling `stopped`.
// Cost: per frame, linear in the clips.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace eng {

class AnimationSystem;

enum class CutsceneState { Stopped, Playing, Paused };
enum class CutsceneTrackKind { Animation, Activation, Audio, Signal, Control };
// What an Activation track leaves its object as when playback ends.
enum class ActivationPostPlayback { Revert, LeaveAsIs, Active, Inactive };

struct CutsceneClip {
    float start = 0.0f;     // seconds from the start of the cut-scene [limit: >= 0]
    float duration = 1.0f;  // seconds [limit: >= 0]
    std::string payload;    // animation state, signal or sound name, by track kind
};

struct CutsceneTrack {
    std::string name;
    CutsceneTrackKind kind = CutsceneTrackKind::Animation;
    std::vector<CutsceneClip> clips;
    Ref<GameObject> binding;  // empty: the track does nothing (its clips still report)
    ActivationPostPlayback postPlayback = ActivationPostPlayback::Revert;

    CutsceneTrack& AddClip(float start, float duration, std::string payload = {});

  private:
    friend class CutscenePlayer;
    bool savedActive_ = false;  // the bound object's state when playback started
    bool hasSaved_ = false;
};

class CutscenePlayer : public ClonableComponent<CutscenePlayer> {
  public:
    CutscenePlayer() = default;
    CutscenePlayer(const CutscenePlayer& other);
    ~CutscenePlayer() override;

    float duration = 0.0f;  // seconds; 0: up to the end of the last clip [limit: >= 0]
    bool playOnAwake = true;
    bool useUnscaledTime = false;

    // Tracks in the order they were added (the "outputs" a caster walks through).
    CutsceneTrack& AddTrack(std::string name, CutsceneTrackKind kind);
    std::deque<CutsceneTrack>& tracks() { return tracks_; }
    const std::deque<CutsceneTrack>& tracks() const { return tracks_; }
    CutsceneTrack* FindTrack(std::string_view name);
    // Binds every track of that name; returns how many there were.
    int SetBinding(std::string_view trackName, GameObject* object);
    // The object bound to the first track of that name (nullptr: none, or destroyed).
    GameObject* GetBinding(std::string_view trackName) const;

    // From the start when stopped; a paused player resumes.
    void Play();
    void Pause();
    void Resume();
    // Ends playback now: back to time 0, Activation tracks settle, `stopped` is called.
    void Stop();
    CutsceneState state() const { return state_; }
    bool isPlaying() const { return state_ == CutsceneState::Playing; }
    float time() const { return static_cast<float>(time_); }
    // Jumps to `seconds` (no clip start fires on the way); Activation tracks follow.
    void SetTime(float seconds);
    // The length played: `duration`, or the end of the last clip when that is 0.
    float Length() const;

    // Called each time playback ends (at its end or by Stop), after returning to time 0.
    std::vector<std::function<void(CutscenePlayer&)>> stopped;
    // Called at the start of every clip while playing.
    std::vector<std::function<void(const CutsceneTrack&, const CutsceneClip&)>> clipStarted;

    // One frame of `dt` seconds (the frame hook calls it).
    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const CloneMap& map) override;

  private:
    void ApplyActivation(double at);
    void StartClip(CutsceneTrack& track, const CutsceneClip& clip);

    AnimationSystem* system_ = nullptr;
    std::deque<CutsceneTrack> tracks_;
    CutsceneState state_ = CutsceneState::Stopped;
    double time_ = 0.0;
    bool fresh_ = false;  // just started: clips at time 0 still due
};

}  // namespace eng

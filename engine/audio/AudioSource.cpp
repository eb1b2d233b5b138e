/*
 * Turns play, pause and setting calls on a source into calls on the service's audio device, keyed
 * by instanceId(). The source keeps what was asked for (playing_, paused_), while the device
 * decides whether the clip still sounds, so isPlaying() and time() combine both. Play, PlayOneShot
 * and Awake register the source when it is not registered yet; once that has happened, the setters
 * push a fresh State() to the device. OnDisable stops the clip, and OnDestroy gives up the
 * device's voice and the registration.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace eng {

// Copies the settings and leaves playing_, paused_, registered_ and the one-shot records at their
// defaults: the copy is silent and registers under its own id.
AudioSource::AudioSource(const AudioSource& other)
    : ClonableComponent<AudioSource, Behaviour>(other),
      clip_(other.clip_),
      volume_(other.volume_),
      loop_(other.loop_),
      mute_(other.mute_),
      pitch_(other.pitch_),
      playOnAwake_(other.playOnAwake_) {}

AudioSourceState AudioSource::State() const {
    AudioSourceState s;
    s.sourceId = instanceId();
    s.clip = clip_;
    s.volume = volume_;
    s.loop = loop_;
    s.mute = mute_;
    s.pitch = pitch_;
    return s;
}

namespace {

// The device, registering the source on first use (a source may play before its Awake while
// a scene is still being built).
AudioDevice& DeviceFor(AudioSource& s, bool& registered) {
    AudioService& service = AudioService::Get(s.gameObject()->app());
    if (!registered) {
        service.Register(&s);
        registered = true;
    }
    return service.device();
}

// Playing needs an active object and an enabled source, as on every platform.
bool CanPlay(const AudioSource& s) {
    return s.enabled() && s.gameObject()->activeInHierarchy();
}

}  // namespace

void AudioSource::ApplyToDevice() {
    // An unregistered source has nothing on the device to update; its stored settings travel in
    // the State() that Play sends.
    if (!registered_) return;
    if (auto* service = gameObject()->app().FindService<AudioService>())
        service->device().Apply(State());
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    if (playing_) Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // NaN is tested first because clamping compares, and comparisons with NaN are false.
    volume_ = std::isnan(volume) ? 0.0f : mathf::Clamp01(volume);
    ApplyToDevice();
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    ApplyToDevice();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyToDevice();
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.01f, 3.0f);
    ApplyToDevice();
}

void AudioSource::Play() {
    if (!clip_ || !CanPlay(*this)) return;
    DeviceFor(*this, registered_).Play(State(), 0.0f);
    playing_ = true;
    paused_ = false;
}

void AudioSource::Stop() {
    // Read before the flags are cleared; a source that was neither playing nor paused sends the
    // device nothing.
    bool was = playing_ || paused_;
    playing_ = false;
    paused_ = false;
    if (was && registered_) {
        if (auto* service = gameObject()->app().FindService<AudioService>())
            service->device().Stop(instanceId());
    }
}

void AudioSource::Pause() {
    // playing_ stays true after a clip has run out, so isPlaying() asks the device and an ended
    // clip is not marked paused.
    if (!playing_ || paused_ || !isPlaying()) return;
    paused_ = true;
    DeviceFor(*this, registered_).Pause(instanceId());
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    DeviceFor(*this, registered_).Resume(instanceId());
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip || !CanPlay(*this)) return;
    if (std::isnan(volumeScale) || volumeScale < 0) volumeScale = 0;
    DeviceFor(*this, registered_).PlayOneShot(State(), clip, volumeScale);
    lastOneShot_ = clip;
    // Mute is left out of this record: volume 0.5 and scale 0.5 give 0.25 even while muted.
    lastOneShotVolume_ = volume_ * volumeScale;
    ++oneShotCount_;
}

bool AudioSource::isPlaying() const {
    if (!playing_ || paused_ || !registered_) return false;
    auto* service = gameObject()->app().FindService<AudioService>();
    return service && service->device().IsPlaying(instanceId());
}

float AudioSource::time() const {
    if (!registered_ || !(playing_ || paused_)) return 0.0f;
    auto* service = gameObject()->app().FindService<AudioService>();
    return service ? service->device().Time(instanceId()) : 0.0f;
}

GameObject* AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, Vec3 position,
                                         float volume) {
    if (!clip) return nullptr;
    Application& app = Application::Current();
    GameObject* go = app.CreateObject("One shot audio");
    go->transform().SetPosition(position);
    auto* source = go->AddComponent<AudioSource>();
    // Within an open build OnEnable runs later, with the clip already set; the flag keeps it from
    // starting the clip a second time.
    source->SetPlayOnAwake(false);
    source->SetClip(clip);
    source->SetVolume(volume);
    source->Play();
    // The temporary source goes once its clip has been heard (plus a frame of slack).
    app.Destroy(go, clip->length() + 0.05f);
    return go;
}

void AudioSource::Awake() {
    DeviceFor(*this, registered_);
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    if (!registered_) return;
    if (auto* service = gameObject()->app().FindService<AudioService>()) {
        service->device().Release(instanceId());
        service->Unregister(this);
    }
    registered_ = false;
}

}  // namespace eng

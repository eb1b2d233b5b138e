#include "engine/audio/AudioService.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/core/Log.h"

namespace eng {

AudioService::AudioService(Application& app)
    : app_(app), device_(std::make_unique<HeadlessAudioDevice>()) {
    device_->Open();
    device_->Update(app.unscaledTimeMicros());
    // Early in the frame, so that game code sees clips that ended by this frame's time.
    app.AddHook(Phase::Input, [this] { device_->Update(app_.unscaledTimeMicros()); });
}

AudioService::~AudioService() = default;

AudioService& AudioService::Get(Application& app) {
    return app.GetService<AudioService>();
}

int64_t AudioService::nowMicros() const {
    return app_.unscaledTimeMicros();
}

HeadlessAudioDevice* AudioService::headless() const {
    return dynamic_cast<HeadlessAudioDevice*>(device_.get());
}

void AudioService::SetDevice(std::unique_ptr<AudioDevice> device) {
    if (!device) return;
    if (!device->Open()) {
        // The device has said why in the log; the game goes on without sound.
        device = std::make_unique<HeadlessAudioDevice>();
        device->Open();
    }
    device->Update(nowMicros());
    // Music that plays now goes on on the new device, from where it is.
    for (AudioSource* s : sources_) {
        uint64_t id = s->instanceId();
        bool playing = device_->IsPlaying(id);
        bool paused = s->isPaused();
        if (!playing && !paused) continue;
        float at = device_->Time(id);
        AudioSourceState st;
        st.sourceId = id;
        st.clip = s->clip();
        st.volume = s->volume();
        st.loop = s->loop();
        st.mute = s->mute();
        st.pitch = s->pitch();
        device->Play(st, at);
        if (paused) device->Pause(id);
    }
    for (AudioSource* s : sources_) device_->Release(s->instanceId());
    device_ = std::move(device);
    LOG_INFO("audio: using the {} device", device_->name());
}

void AudioService::Register(AudioSource* source) {
    if (source && std::find(sources_.begin(), sources_.end(), source) == sources_.end()) {
        sources_.push_back(source);
    }
}

void AudioService::Unregister(AudioSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

}  // namespace eng

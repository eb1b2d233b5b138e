/*
 * Plays clips as SDL_mixer chunks on a fixed set of channels. ChunkFor converts a clip to the
 * format that Open found and caches the result, and Play and PlayOneShot put that chunk on a
 * channel. A voice per source remembers its channel, its last settings and its start time; the
 * mixer runs on its own, so Update merely supplies the clock from which Time works out a position.
 * Calls that start sound do nothing until Open has succeeded.
 */
#include "engine/audio/SdlMixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

constexpr int kChannels = 32;
// The first channels are kept for the sources' own clips; one-shots use the others.
constexpr int kSourceChannels = 8;

// Full volume maps to MIX_MAX_VOLUME, which is 128, so 0.5 becomes 64.
int MixVolume(float volume, bool mute) {
    if (mute) return 0;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct SdlMixerAudioDevice::Impl {
    bool open = false;
    // Kept apart from open, since the SDL subsystem must be released once for the one time it was
    // started.
    bool sdlAudioInit = false;
    int rate = 44100;
    Uint16 format = AUDIO_S16SYS;
    int outChannels = 2;
    struct Chunk {
        std::shared_ptr<AudioClip> clip;  // keeps the clip (and so the key) alive
        std::vector<Uint8> data;
        Mix_Chunk chunk{};
    };
    // Entries stay as long as the device: channels read from the chunk data while they play.
    std::map<const AudioClip*, std::unique_ptr<Chunk>> chunks;
    struct Voice {
        int channel = -1;
        AudioSourceState state;
        int64_t startUs = 0;
        int64_t pausedAtUs = 0;
        bool paused = false;
    };
    std::map<uint64_t, Voice> voices;
    int64_t nowUs = 0;

    // The clip converted to the output format, built once per clip.
    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip) {
        if (!clip || !clip->valid()) return nullptr;
        auto it = chunks.find(clip.get());
        if (it != chunks.end()) return &it->second->chunk;
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels),
                              clip->sampleRate, format, static_cast<Uint8>(outChannels),
                              rate) < 0) {
            LOG_WARN("audio: clip {} cannot be converted: {}", clip->name, SDL_GetError());
            return nullptr;
        }
        auto c = std::make_unique<Chunk>();
        c->clip = clip;
        const std::vector<int16_t>& samples = clip->Samples();  // synthesized on first play
        size_t bytes = clip->frames() * static_cast<size_t>(clip->channels) * sizeof(int16_t);
        cvt.len = static_cast<int>(bytes);
        // SDL converts in place, so the buffer must hold the largest intermediate result: 1000
        // bytes with len_mult 4 need 4000.
        c->data.resize(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
        std::memcpy(c->data.data(), samples.data(), bytes);
        if (cvt.needed) {
            cvt.buf = c->data.data();
            if (SDL_ConvertAudio(&cvt) < 0) {
                LOG_WARN("audio: clip {} cannot be converted: {}", clip->name, SDL_GetError());
                return nullptr;
            }
            // len_cvt is the converted size; without this cut the chunk would play the leftover
            // buffer as sound.
            c->data.resize(static_cast<size_t>(cvt.len_cvt));
        }
        // Zero tells the mixer that abuf is not its own memory; the vector owns it. abuf is set
        // after the last resize, as a resize may move the data.
        c->chunk.allocated = 0;
        c->chunk.abuf = c->data.data();
        c->chunk.alen = static_cast<Uint32>(c->data.size());
        c->chunk.volume = MIX_MAX_VOLUME;
        Mix_Chunk* out = &c->chunk;
        // Moving the pointer into the map leaves the Chunk itself where it is, so out stays valid.
        chunks[clip.get()] = std::move(c);
        return out;
    }

    // A channel counts as taken for as long as a voice holds its number, even when silent; Release
    // gives it back. The result -1 lets Mix_PlayChannel choose an unreserved channel.
    int FreeSourceChannel() const {
        for (int ch = 0; ch < kSourceChannels; ++ch) {
            bool used = std::any_of(voices.begin(), voices.end(),
                                    [&](const auto& v) { return v.second.channel == ch; });
            if (!used) return ch;
        }
        return -1;
    }
};

SdlMixerAudioDevice::SdlMixerAudioDevice() : impl_(std::make_unique<Impl>()) {}

SdlMixerAudioDevice::~SdlMixerAudioDevice() {
    if (impl_->open) {
        // The channels must be silent before impl_ goes, since they read the chunk data it owns.
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    if (impl_->sdlAudioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerAudioDevice::Open() {
    if (impl_->open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LOG_WARN("audio: no sound device, playing silently ({})", SDL_GetError());
        return false;
    }
    impl_->sdlAudioInit = true;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        LOG_WARN("audio: no sound device, playing silently ({})", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        impl_->sdlAudioInit = false;
        return false;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    // The device may have opened with another rate or channel count than asked for, and ChunkFor
    // must convert to the real one. Mix_QuerySpec returns 0 on failure, and the defaults then
    // stay.
    if (Mix_QuerySpec(&freq, &format, &channels) != 0) {
        impl_->rate = freq;
        impl_->format = format;
        impl_->outChannels = channels;
    }
    Mix_AllocateChannels(kChannels);
    // Reserved channels are passed over when channel -1 asks for a free one, so one-shots cannot
    // take them.
    Mix_ReserveChannels(kSourceChannels);
    impl_->open = true;
    return true;
}

void SdlMixerAudioDevice::Play(const AudioSourceState& source, float /*startSeconds*/) {
    if (!impl_->open) return;
    auto& v = impl_->voices[source.sourceId];
    // Halted before the state changes, so a clip that cannot be converted leaves silence instead
    // of the old sound.
    if (v.channel >= 0) Mix_HaltChannel(v.channel);
    v.state = source;
    v.paused = false;
    v.startUs = impl_->nowUs;
    Mix_Chunk* chunk = impl_->ChunkFor(source.clip);
    if (!chunk) return;
    if (v.channel < 0) v.channel = impl_->FreeSourceChannel();
    // More playing sources than kept channels: borrow one from the one-shot pool.
    int ch = Mix_PlayChannel(v.channel, chunk, source.loop ? -1 : 0);
    if (ch < 0) {
        LOG_DEBUG("audio: no free channel for {}", source.clip->name);
        return;
    }
    v.channel = ch;
    // A channel keeps the volume of its previous sound, so it is set on each start.
    Mix_Volume(ch, MixVolume(source.volume, source.mute));
}

void SdlMixerAudioDevice::Stop(uint64_t id) {
    auto it = impl_->voices.find(id);
    if (it == impl_->voices.end()) return;
    if (it->second.channel >= 0 && impl_->open) Mix_HaltChannel(it->second.channel);
    it->second.paused = false;
    // The empty clip makes IsPlaying false; the channel number stays for the next Play.
    it->second.state.clip = nullptr;
}

void SdlMixerAudioDevice::Pause(uint64_t id) {
    auto it = impl_->voices.find(id);
    if (it == impl_->voices.end() || it->second.channel < 0 || it->second.paused) return;
    Mix_Pause(it->second.channel);
    it->second.paused = true;
    it->second.pausedAtUs = impl_->nowUs;
}

void SdlMixerAudioDevice::Resume(uint64_t id) {
    auto it = impl_->voices.find(id);
    if (it == impl_->voices.end() || !it->second.paused) return;
    Mix_Resume(it->second.channel);
    it->second.paused = false;
    it->second.startUs += impl_->nowUs - it->second.pausedAtUs;
}

void SdlMixerAudioDevice::PlayOneShot(const AudioSourceState& source,
                                      const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!impl_->open) return;
    Mix_Chunk* chunk = impl_->ChunkFor(clip);
    if (!chunk) return;
    int ch = Mix_PlayChannel(-1, chunk, 0);
    if (ch < 0) {
        LOG_DEBUG("audio: one-shot {} dropped, every channel is busy", clip->name);
        return;
    }
    Mix_Volume(ch, MixVolume(source.volume * volumeScale, source.mute));
}

void SdlMixerAudioDevice::Apply(const AudioSourceState& source) {
    auto it = impl_->voices.find(source.sourceId);
    if (it == impl_->voices.end()) return;
    auto clip = it->second.state.clip;
    it->second.state = source;
    it->second.state.clip = clip;
    if (it->second.channel >= 0 && impl_->open)
        Mix_Volume(it->second.channel, MixVolume(source.volume, source.mute));
}

void SdlMixerAudioDevice::Release(uint64_t id) {
    auto it = impl_->voices.find(id);
    if (it == impl_->voices.end()) return;
    if (it->second.channel >= 0 && impl_->open) Mix_HaltChannel(it->second.channel);
    impl_->voices.erase(it);
}

bool SdlMixerAudioDevice::IsPlaying(uint64_t id) const {
    auto it = impl_->voices.find(id);
    if (it == impl_->voices.end() || !impl_->open) return false;
    const auto& v = it->second;
    // Mix_Playing also reports a paused channel as playing, hence the separate flag.
    if (v.channel < 0 || v.paused || !v.state.clip) return false;
    // The channel may have been reused by someone else after the clip ended.
    return Mix_Playing(v.channel) != 0 && Mix_GetChunk(v.channel) == impl_->ChunkFor(v.state.clip);
}

float SdlMixerAudioDevice::Time(uint64_t id) const {
    if (!IsPlaying(id)) {
        auto it = impl_->voices.find(id);
        // A paused voice fails IsPlaying but still has a position; others read 0.
        if (it == impl_->voices.end() || !it->second.paused) return 0.0f;
    }
    const auto& v = impl_->voices.at(id);
    int64_t at = v.paused ? v.pausedAtUs : impl_->nowUs;
    double pos = static_cast<double>(at - v.startUs) * 1e-6;
    double len = v.state.clip ? v.state.clip->length() : 0.0;
    // 7 s into a looping 3 s clip reads as 1 s.
    if (len > 0 && v.state.loop) pos = std::fmod(pos, len);
    return static_cast<float>(std::max(0.0, pos));
}

void SdlMixerAudioDevice::Update(int64_t unscaledMicros) {
    impl_->nowUs = unscaledMicros;
}

}  // namespace eng

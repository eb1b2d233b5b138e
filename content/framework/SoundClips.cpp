#include "content/framework/SoundClips.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/Math.h"
#include "game/framework/SoundName.h"

namespace content {

namespace {

constexpr int kRate = 22050;
constexpr float kTau = 2.0f * eng::kPi;

// A mono buffer being composed: sounds are mixed into it at given start times. A dry track
// only measures: it knows its length and mixes nothing (how a clip's length is known without
// synthesizing it).
struct Track {
    size_t n;
    bool dry;
    std::vector<float> s;
    Track(bool dryRun, float seconds)
        : n(static_cast<size_t>(seconds * kRate)), dry(dryRun), s(dry ? 0 : n, 0.0f) {}

    // A tone gliding from f0 to f1 Hz with a short attack and an exponential-ish decay.
    // shape: 0 sine, 1 square, 2 triangle.
    void Tone(float at, float dur, float f0, float f1, float gain, int shape = 0,
              float decay = 3.0f) {
        if (dry) return;
        size_t start = static_cast<size_t>(at * kRate);
        size_t n = static_cast<size_t>(dur * kRate);
        float phase = 0.0f;
        for (size_t i = 0; i < n && start + i < s.size(); ++i) {
            float t = static_cast<float>(i) / kRate;
            float u = t / dur;
            float f = f0 + (f1 - f0) * u;
            phase += kTau * f / kRate;
            float v = std::sin(phase);
            if (shape == 1) v = v >= 0 ? 0.6f : -0.6f;
            if (shape == 2) v = 2.0f / eng::kPi * std::asin(v);
            float attack = std::min(1.0f, t / 0.005f);
            float release = std::min(1.0f, (dur - t) / 0.01f);
            float env = attack * release * std::exp(-decay * u);
            s[start + i] += v * gain * env;
        }
    }
    // A burst of noise (fixed seed, so every run is the same), low-passed by `smooth` 0..1.
    void Noise(float at, float dur, float gain, float smooth, uint32_t seed, float decay = 4.0f) {
        if (dry) return;
        size_t start = static_cast<size_t>(at * kRate);
        size_t n = static_cast<size_t>(dur * kRate);
        uint32_t x = seed * 2654435761u + 1;
        float lp = 0.0f;
        for (size_t i = 0; i < n && start + i < s.size(); ++i) {
            x = x * 1664525u + 1013904223u;
            float white = static_cast<float>(x >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
            lp = lp * smooth + white * (1.0f - smooth);
            float u = static_cast<float>(i) / static_cast<float>(n);
            float env = std::min(1.0f, static_cast<float>(i) / 40.0f) * std::exp(-decay * u);
            s[start + i] += lp * gain * env;
        }
    }
    // A low thump (a footstep, a blow).
    void Thump(float at, float gain, float freq = 70.0f) {
        Tone(at, 0.12f, freq * 1.6f, freq, gain, 0, 5.0f);
        Noise(at, 0.04f, gain * 0.4f, 0.6f, static_cast<uint32_t>(at * 1000) + 7, 6.0f);
    }
    // The clip; a dry track's clip renders its samples on first use.
    std::shared_ptr<eng::AudioClip> Clip(const std::string& name) const;
};

float Note(int semitonesFromA4) {
    return 440.0f * std::pow(2.0f, semitonesFromA4 / 12.0f);
}

// A looping tune: a melody over a bass line, one entry per beat (-99 is a rest).
Track Tune(bool dry, const std::vector<int>& melody, const std::vector<int>& bass, float beat,
           int melodyShape, float gain) {
    Track t(dry, beat * static_cast<float>(melody.size()));
    for (size_t i = 0; i < melody.size(); ++i) {
        float at = beat * static_cast<float>(i);
        if (melody[i] != -99) {
            float f = Note(melody[i]);
            t.Tone(at, beat * 0.95f, f, f, gain, melodyShape, 2.0f);
        }
        int b = bass[i % bass.size()];
        if (b != -99) {
            float f = Note(b);
            t.Tone(at, beat * 0.9f, f, f, gain * 0.8f, 2, 1.5f);
        }
    }
    return t;
}

std::shared_ptr<eng::AudioClip> Make(const std::string& name, bool dry) {
    if (name == SoundName::attack) {  // a swing: a rising whoosh
        Track t(dry, 0.3f);
        t.Noise(0, 0.28f, 0.7f, 0.85f, 1, 2.5f);
        t.Tone(0, 0.25f, 180, 420, 0.15f);
        return t.Clip(name);
    }
    if (name == SoundName::beAttack_man || name == SoundName::beAttack_woman) {  // an "ouch"
        float base = name == SoundName::beAttack_man ? 200.0f : 400.0f;
        Track t(dry, 0.35f);
        t.Tone(0, 0.3f, base * 1.3f, base * 0.8f, 0.5f, 1, 2.0f);
        t.Thump(0, 0.4f);
        return t.Clip(name);
    }
    if (name == SoundName::buySuccess) {  // a bright three-note rise
        Track t(dry, 0.45f);
        t.Tone(0.00f, 0.15f, Note(15), Note(15), 0.4f);
        t.Tone(0.10f, 0.15f, Note(19), Note(19), 0.4f);
        t.Tone(0.20f, 0.25f, Note(22), Note(22), 0.4f);
        return t.Clip(name);
    }
    if (name == SoundName::deformation) {  // a warbling sweep: changing shape
        Track t(dry, 0.5f);
        for (int i = 0; i < 5; ++i) {
            t.Tone(0.08f * static_cast<float>(i), 0.12f, 250.0f + 150.0f * static_cast<float>(i),
                   400.0f + 150.0f * static_cast<float>(i), 0.3f, 2, 1.0f);
        }
        t.Noise(0, 0.45f, 0.15f, 0.5f, 3, 2.0f);
        return t.Clip(name);
    }
    if (name == SoundName::die_man || name == SoundName::die_woman) {  // a long falling moan
        float base = name == SoundName::die_man ? 180.0f : 360.0f;
        Track t(dry, 0.9f);
        t.Tone(0, 0.85f, base, base * 0.4f, 0.5f, 1, 1.5f);
        t.Thump(0.7f, 0.5f);
        return t.Clip(name);
    }
    if (name == SoundName::hit) {  // a heavy thump
        Track t(dry, 0.2f);
        t.Thump(0, 0.9f, 60);
        t.Noise(0, 0.08f, 0.5f, 0.3f, 5, 5.0f);
        return t.Clip(name);
    }
    if (name == SoundName::readyStart) {  // a short fanfare
        Track t(dry, 0.7f);
        t.Tone(0.00f, 0.15f, Note(3), Note(3), 0.35f, 1);
        t.Tone(0.15f, 0.15f, Note(7), Note(7), 0.35f, 1);
        t.Tone(0.30f, 0.35f, Note(10), Note(10), 0.35f, 1, 1.5f);
        return t.Clip(name);
    }
    if (name == SoundName::text) {  // a blip for a tip
        Track t(dry, 0.1f);
        t.Tone(0, 0.08f, 880, 990, 0.4f);
        return t.Clip(name);
    }
    if (name == SoundName::jump) {  // an upward chirp
        Track t(dry, 0.18f);
        t.Tone(0, 0.16f, 300, 650, 0.4f, 2, 1.0f);
        return t.Clip(name);
    }
    if (name == SoundName::Unpacking) {  // paper rustle
        Track t(dry, 0.5f);
        for (int i = 0; i < 4; ++i) {
            t.Noise(0.11f * static_cast<float>(i), 0.1f, 0.4f, 0.2f,
                    11u + static_cast<uint32_t>(i));
        }
        return t.Clip(name);
    }
    if (name == SoundName::UnpackItems) {  // a sparkling arpeggio
        Track t(dry, 0.6f);
        const int notes[] = {12, 16, 19, 24, 28};
        for (int i = 0; i < 5; ++i) {
            float f = Note(notes[i]);
            t.Tone(0.08f * static_cast<float>(i), 0.2f, f, f, 0.3f);
        }
        return t.Clip(name);
    }
    if (name == SoundName::decode) {  // loop: machine clicks and a soft data bleep
        Track t(dry, 1.0f);
        for (int i = 0; i < 8; ++i)
            t.Noise(0.125f * static_cast<float>(i), 0.02f, 0.35f, 0.1f,
                    20u + static_cast<uint32_t>(i), 8.0f);
        t.Tone(0.0f, 0.1f, 620, 620, 0.2f);
        t.Tone(0.5f, 0.1f, 740, 740, 0.2f);
        return t.Clip(name);
    }
    if (name == SoundName::run || name == SoundName::propRun) {  // loop: four footsteps
        bool prop = name == SoundName::propRun;
        Track t(dry, 1.0f);
        for (int i = 0; i < 4; ++i)
            t.Thump(0.25f * static_cast<float>(i), prop ? 0.35f : 0.55f, prop ? 140.0f : 70.0f);
        return t.Clip(name);
    }
    if (name == SoundName::heart) {  // loop: lub-dub at 60 beats a minute
        Track t(dry, 1.0f);
        t.Tone(0.00f, 0.12f, 65, 50, 0.8f, 0, 3.0f);
        t.Tone(0.20f, 0.10f, 60, 45, 0.6f, 0, 3.0f);
        return t.Clip(name);
    }
    if (name == SoundName::click) {  // a crisp tick
        Track t(dry, 0.05f);
        t.Tone(0, 0.04f, 1000, 900, 0.4f, 1, 4.0f);
        return t.Clip(name);
    }
    if (name == SoundName::mainBgm) {  // loop: a cheerful school-yard tune in C major
        Track t = Tune(dry, {3,  7, 10, 7, 8, 7, 5,  -99, 3,  5,  7, 3, 5, 2, 3, -99,
                             10, 8, 7,  5, 7, 8, 10, -99, 12, 10, 8, 7, 5, 2, 3, -99},
                       {-21, -21, -14, -14, -16, -16, -18, -18}, 0.25f, 2, 0.25f);
        return t.Clip(name);
    }
    if (name == SoundName::gameBgm) {  // loop: a tense tune in A minor
        Track t = Tune(dry, {0, -99, 3, 0, 7, -99, 6, 3, 0, -99, 3, 5,  3, -99, -2,  -99,
                             0, -99, 3, 0, 8, -99, 7, 3, 5, 3,   2, -2, 0, -99, -99, -99},
                       {-24, -24, -24, -24, -19, -19, -22, -22}, 0.22f, 1, 0.18f);
        return t.Clip(name);
    }
    if (name == SoundName::signClick) {  // a bell
        Track t(dry, 0.4f);
        t.Tone(0, 0.38f, 1320, 1320, 0.35f, 0, 2.5f);
        t.Tone(0, 0.38f, 2640, 2640, 0.12f, 0, 4.0f);
        return t.Clip(name);
    }
    if (name == SoundName::countDown) {  // one beep per number
        Track t(dry, 0.25f);
        t.Tone(0, 0.2f, 660, 660, 0.45f, 1, 1.5f);
        return t.Clip(name);
    }
    if (name == SoundName::countDownEnd) {  // the long high "go"
        Track t(dry, 0.55f);
        t.Tone(0, 0.5f, 1320, 1320, 0.45f, 1, 1.0f);
        return t.Clip(name);
    }
    Track t(dry, 0.1f);  // a name we do not know: a short neutral beep
    t.Tone(0, 0.1f, 500, 500, 0.3f);
    return t.Clip(name);
}

std::shared_ptr<eng::AudioClip> Track::Clip(const std::string& name) const {
    if (!dry) return eng::AudioClip::FromFloat(name, kRate, 1, s);
    auto clip = std::make_shared<eng::AudioClip>();
    clip->name = name;
    clip->sampleRate = kRate;
    clip->channels = 1;
    clip->renderFrames = n;
    clip->render = [](eng::AudioClip& c) { c.samples = std::move(Make(c.name, false)->samples); };
    return clip;
}

}  // namespace

const std::vector<std::shared_ptr<eng::AudioClip>>& SoundClips() {
    static const std::vector<std::shared_ptr<eng::AudioClip>> clips = [] {
        std::vector<std::shared_ptr<eng::AudioClip>> out;
        for (const std::string& name : SoundName::All()) out.push_back(Make(name, true));
        return out;
    }();
    return clips;
}

void RegisterSoundClips(eng::Application& app) {
    for (const auto& clip : SoundClips())
        app.RegisterAsset<eng::AudioClip>("Sound/" + clip->name, clip);
}

}  // namespace content

// The game's 23 sound clips (SoundName), synthesized by code: short beeps, thumps and noise
// bursts for the effects, seamless loops for running, decoding and the heartbeat, and two
// looping tunes for the menu and the match. Deterministic: the same samples on every run.
// Costs: about 1 MB of samples, each clip's made when a device first plays it (a headless run
// makes none; the whole set takes about 15 ms).
#pragma once

#include <memory>
#include <vector>

namespace eng {
class Application;
struct AudioClip;
}  // namespace eng

namespace content {

// The clips in SoundName's order, each named after its constant.
const std::vector<std::shared_ptr<eng::AudioClip>>& SoundClips();
// Registers each clip as the asset "Sound/<name>".
void RegisterSoundClips(eng::Application& app);

}  // namespace content

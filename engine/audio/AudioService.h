// The audio of one application: its device (headless unless the windowed app sets another)
// and the live audio sources. Created on first use; it hooks itself into the Input phase to
// give the device its clock once per frame.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Application.h"

namespace eng {

class AudioDevice;
class AudioSource;
class HeadlessAudioDevice;

class AudioService : public Service {
  public:
    explicit AudioService(Application& app);
    ~AudioService() override;
    static AudioService& Get(Application& app);
    static AudioService& Get() { return Get(Application::Current()); }

    // Replaces the device: opens the new one (falling back to the headless device, with one
    // log line, when it cannot open) and moves the sources' playing clips over to it.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& device() { return *device_; }
    // The device when it is the headless one, else nullptr (tests read it).
    HeadlessAudioDevice* headless() const;
    // The device clock: the application's unscaled time.
    int64_t nowMicros() const;

    void Register(AudioSource* source);
    void Unregister(AudioSource* source);
    const std::vector<AudioSource*>& sources() const { return sources_; }

  private:
    Application& app_;
    std::unique_ptr<AudioDevice> device_;
    std::vector<AudioSource*> sources_;
};

}  // namespace eng

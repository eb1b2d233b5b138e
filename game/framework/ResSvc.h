// The persistent loader: scene loads behind the loading panel, with a smoothed progress bar,
// and asynchronous template loads. Both are polled once per frame in Update, so the callbacks
// run on the main thread inside this service's frame.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/framework/SingletonMono.h"

namespace eng {
class Transform;
struct AsyncOperation;
}  // namespace eng

class ResSvc : public SingletonMono<ResSvc> {
  public:
    // Smoothed bar value; not reset between loads, so a later bar starts where the last ended.
    float tempProgress = 0.0f;
    // The per-frame step of a scene load, or empty.
    std::function<void()> loadScenePrgCB;
    // The per-frame step of a template load, or empty.
    std::function<void()> loadResPCB;

    void Update() override;

    // Opens the loading panel, loads `sceneName` over the next frames replacing the current
    // scene, closes the panel once it is active and then calls `loaded` (if any). `PCB` is
    // accepted and not used.
    void AsyncLoadScene(const std::string& sceneName, std::function<void()> loaded = nullptr,
                        std::function<void()> PCB = nullptr);
    // Builds the template `resName` on a later frame under `pos` and hands it to `back`. Only
    // one template load is pending at a time: a second call replaces the first.
    void LoadRes(const std::string& resName, eng::Transform* pos,
                 std::function<void(eng::GameObject*)> back);
};

// The phone bridge: how the game talks to the phone platform's own services (adverts, the store
// channel's game centre, toasts) and how they answer. The game calls named static methods of a
// platform class with int and string arguments, asks the current activity for an int, and gets
// its answers later as callbacks by method name into a scene object it names ("ADManager").
// A web request that downloads an image sits beside it, for the native adverts' pictures.
//
// On the desktop no platform answers: every call reports false and nothing ever calls back, and
// every download fails (its failure arrives like a real answer would, at the next frame). Tests
// put a scriptable double in its place (FakePhoneBridge.h).
//
// Threads: a real platform answers on its own thread; the service queues every answer and
// delivers it on the main thread at the start of the next frame (input phase), so game code
// never runs concurrently. Costs: one queue drain per frame, nothing when idle.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Application.h"

namespace eng {

// One argument of a platform call.
using BridgeArg = std::variant<int, std::string>;
using BridgeArgs = std::vector<BridgeArg>;

// Calls into the platform. All calls are fire-and-forget; answers come back as callbacks.
class PhoneBridge {
  public:
    virtual ~PhoneBridge() = default;
    // Calls the static method `method` of the platform class `className`; false when no
    // platform (or no such method) answered the call.
    virtual bool CallStatic(const std::string& className, const std::string& method,
                            const BridgeArgs& args) = 0;
    // Calls the int-answering method `method` of the current activity; false (and `answer`
    // untouched) when it could not be called.
    virtual bool CallActivityInt(const std::string& method, int& answer) = 0;
};

// A downloaded picture, decoded to 8-bit RGBA rows from the top.
struct WebImage {
    int width = 0;              // pixels [limit: > 0 when the download succeeded]
    int height = 0;             // pixels [limit: > 0 when the download succeeded]
    std::vector<uint8_t> rgba;  // width * height * 4 bytes
};

// Downloads images by link.
class WebRequest {
  public:
    using Done = std::function<void(bool ok, const WebImage& image)>;
    virtual ~WebRequest() = default;
    // Starts fetching `url`; `done` runs once, later, on the main thread (through the
    // service's queue), with ok false and an empty image when it failed.
    virtual void GetImage(const std::string& url, Done done) = 0;
};

// A component that takes platform callbacks by method name.
class PlatformMessageReceiver {
  public:
    virtual ~PlatformMessageReceiver() = default;
    // Runs the callback `method` with its one string argument ("" when the platform sends
    // none); false when this receiver has no method of that name.
    virtual bool OnPlatformMessage(const std::string& method, const std::string& argument) = 0;
};

// The desktop: no platform behind the bridge.
class DesktopPhoneBridge final : public PhoneBridge {
  public:
    bool CallStatic(const std::string& className, const std::string& method,
                    const BridgeArgs& args) override;
    bool CallActivityInt(const std::string& method, int& answer) override;
};

// The desktop has no network here: every download fails cleanly.
class DesktopWebRequest final : public WebRequest {
  public:
    explicit DesktopWebRequest(Application& app) : app_(app) {}
    void GetImage(const std::string& url, Done done) override;

  private:
    Application& app_;
};

// Per-application owner of the bridge, the web request and the queue of platform answers.
class PhoneBridgeService final : public Service {
  public:
    explicit PhoneBridgeService(Application& app);

    PhoneBridge& bridge() { return *bridge_; }
    WebRequest& web() { return *web_; }
    // Puts another platform behind the bridge (tests, or a phone build).
    void SetBridge(std::unique_ptr<PhoneBridge> bridge);
    void SetWebRequest(std::unique_ptr<WebRequest> web);

    // Queues the platform's callback `method` into the active scene object named
    // `objectName`; delivered at the start of the next frame.
    void SendMessage(const std::string& objectName, const std::string& method,
                     const std::string& argument = "");
    // Queues any other answer of the platform (a finished download) for the next frame.
    void Post(std::function<void()> answer);
    // Delivers every queued answer now (the frame does this itself). Answers queued while
    // delivering wait for the next call.
    void DeliverPending();
    size_t pendingCount() const { return pending_.size(); }

  private:
    Application& app_;
    std::unique_ptr<PhoneBridge> bridge_;
    std::unique_ptr<WebRequest> web_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace eng

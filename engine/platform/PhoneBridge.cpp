/*
 * Queues what the platform answers and replays it in the application's input phase, with desktop
 * defaults that refuse calls and fail downloads. SendMessage and Post both append closures to one
 * list, which the hook set in the constructor drains through DeliverPending. A message looks up
 * its object by name only when it is delivered, so the object may appear or vanish in between.
 */
#include "engine/platform/PhoneBridge.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

bool DesktopPhoneBridge::CallStatic(const std::string& className, const std::string& method,
                                    const BridgeArgs& args) {
    LOG_DEBUG("phone bridge: no platform for {}.{} ({} arguments)", className, method, args.size());
    return false;
}

bool DesktopPhoneBridge::CallActivityInt(const std::string& method, int& /*answer*/) {
    LOG_DEBUG("phone bridge: no activity to answer {}", method);
    return false;
}

void DesktopWebRequest::GetImage(const std::string& url, Done done) {
    LOG_DEBUG("web request: no network for {}", url);
    if (!done) return;
    app_.GetService<PhoneBridgeService>().Post(
        [done = std::move(done)] { done(false, WebImage{}); });
}

PhoneBridgeService::PhoneBridgeService(Application& app)
    : app_(app),
      bridge_(std::make_unique<DesktopPhoneBridge>()),
      web_(std::make_unique<DesktopWebRequest>(app)) {
    app.AddHook(Phase::Input, [this] { DeliverPending(); });
}

void PhoneBridgeService::SetBridge(std::unique_ptr<PhoneBridge> bridge) {
    // Null puts the desktop bridge back, so bridge() can always dereference.
    bridge_ = bridge ? std::move(bridge) : std::make_unique<DesktopPhoneBridge>();
}

void PhoneBridgeService::SetWebRequest(std::unique_ptr<WebRequest> web) {
    web_ = web ? std::move(web) : std::make_unique<DesktopWebRequest>(app_);
}

void PhoneBridgeService::SendMessage(const std::string& objectName, const std::string& method,
                                     const std::string& argument) {
    pending_.push_back([this, objectName, method, argument] {
        GameObject* target = app_.Find(objectName);
        if (!target) {
            LOG_INFO("platform callback {} found no object named {}", method, objectName);
            return;
        }
        bool handled = false;
        // Copy: a callback may add or remove components.
        std::vector<PlatformMessageReceiver*> receivers;
        for (auto& c : target->components()) {
            if (auto* r = dynamic_cast<PlatformMessageReceiver*>(c.get())) receivers.push_back(r);
        }
        for (auto* r : receivers) {
            // A receiver is not itself a Component, so the cross-cast finds the component that
            // Guard is told about.
            auto* asComponent = dynamic_cast<Component*>(r);
            // The call comes first in the `||`, so a receiver still gets the message after an
            // earlier one has handled it.
            app_.Guard("platform callback", asComponent,
                       [&] { handled = r->OnPlatformMessage(method, argument) || handled; });
        }
        if (!handled) LOG_INFO("platform callback {}: {} has no such method", method, objectName);
    });
}

void PhoneBridgeService::Post(std::function<void()> answer) {
    if (answer) pending_.push_back(std::move(answer));
}

void PhoneBridgeService::DeliverPending() {
    if (pending_.empty()) return;
    // Taken out whole before running, since an answer may queue more and growing the list mid-loop
    // would invalidate the iteration.
    auto batch = std::move(pending_);
    pending_.clear();
    for (auto& fn : batch) app_.Guard("platform answer", nullptr, fn);
}

}  // namespace eng

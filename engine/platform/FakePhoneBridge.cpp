/*
 * Plays the phone platform and the web by recording calls and answering from tables a test fills.
 * Install hands the fake to the PhoneBridgeService, which owns it. Callbacks and download answers
 * go through that service's queue, so they arrive when it next drains rather than inside the call.
 */
#include "engine/platform/FakePhoneBridge.h"

namespace eng {

FakePhoneBridge& FakePhoneBridge::Install(Application& app) {
    auto fake = std::make_unique<FakePhoneBridge>(app);
    // Taken before the move empties `fake`; the reference stays good until the service gets
    // another bridge.
    FakePhoneBridge& ref = *fake;
    app.GetService<PhoneBridgeService>().SetBridge(std::move(fake));
    return ref;
}

bool FakePhoneBridge::CallStatic(const std::string& className, const std::string& method,
                                 const BridgeArgs& args) {
    calls_.push_back({className, method, args});
    // Keyed by method alone, so the class name plays no part; two replies to one method are both
    // sent, in the order they were added.
    auto [from, to] = replies_.equal_range(method);
    for (auto it = from; it != to; ++it)
        Send(it->second.method, it->second.argument, it->second.target);
    return true;
}

bool FakePhoneBridge::CallActivityInt(const std::string& method, int& answer) {
    calls_.push_back({"activity", method, {}});
    auto it = ints_.find(method);
    if (it == ints_.end()) return false;
    answer = it->second;
    return true;
}

void FakePhoneBridge::ReplyTo(const std::string& calledMethod, Reply reply) {
    if (reply.target.empty()) reply.target = "ADManager";
    replies_.emplace(calledMethod, std::move(reply));
}

void FakePhoneBridge::Send(const std::string& method, const std::string& argument,
                           const std::string& target) {
    app_.GetService<PhoneBridgeService>().SendMessage(target, method, argument);
}

int FakePhoneBridge::CountCalls(const std::string& method) const {
    int n = 0;
    for (auto& c : calls_) n += c.method == method ? 1 : 0;
    return n;
}

BridgeArgs FakePhoneBridge::LastArgs(const std::string& method) const {
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
        if (it->method == method) return it->args;
    }
    return {};
}

FakeWebRequest& FakeWebRequest::Install(Application& app) {
    auto fake = std::make_unique<FakeWebRequest>(app);
    FakeWebRequest& ref = *fake;
    app.GetService<PhoneBridgeService>().SetWebRequest(std::move(fake));
    return ref;
}

void FakeWebRequest::GetImage(const std::string& url, Done done) {
    requested_.push_back(url);
    if (!done) return;
    auto it = served_.find(url);
    bool ok = it != served_.end();
    // Copied out now, so a later Serve for the same url does not change an answer already queued.
    WebImage image = ok ? it->second : WebImage{};
    app_.GetService<PhoneBridgeService>().Post(
        [done = std::move(done), ok, image = std::move(image)] { done(ok, image); });
}

}  // namespace eng

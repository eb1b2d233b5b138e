// A scriptable phone platform for tests: it records every call, answers the activity's int
// queries from a table, and plays the platform's callbacks (into "ADManager" unless told
// otherwise) either when the test says so or as a scripted reply to a given call.
// FakeWebRequest does the same for image downloads: links it knows succeed with their image,
// the others fail.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/platform/PhoneBridge.h"

namespace eng {

class FakePhoneBridge final : public PhoneBridge {
  public:
    struct Call {
        std::string className;
        std::string method;
        BridgeArgs args;
    };
    struct Reply {
        std::string method;    // the callback the platform sends
        std::string argument;  // its string argument
        std::string target;    // the scene object it goes to
    };

    explicit FakePhoneBridge(Application& app) : app_(app) {}

    // Installs a new fake behind the application's bridge and returns it (owned by the service).
    static FakePhoneBridge& Install(Application& app);

    bool CallStatic(const std::string& className, const std::string& method,
                    const BridgeArgs& args) override;
    bool CallActivityInt(const std::string& method, int& answer) override;

    // The activity answers `method` with `value` (the advert type: "getGGtype").
    void SetActivityInt(const std::string& method, int value) { ints_[method] = value; }
    // When the game calls `calledMethod`, the platform answers with this callback.
    void ReplyTo(const std::string& calledMethod, Reply reply);
    // The platform sends a callback now (delivered at the next frame, as a real one would be).
    void Send(const std::string& method, const std::string& argument = "",
              const std::string& target = "ADManager");

    const std::vector<Call>& calls() const { return calls_; }
    int CountCalls(const std::string& method) const;
    // The arguments of the last call of `method`; empty when it was never called.
    BridgeArgs LastArgs(const std::string& method) const;
    void ClearCalls() { calls_.clear(); }

  private:
    Application& app_;
    std::vector<Call> calls_;
    std::map<std::string, int> ints_;
    std::multimap<std::string, Reply> replies_;
};

class FakeWebRequest final : public WebRequest {
  public:
    explicit FakeWebRequest(Application& app) : app_(app) {}
    static FakeWebRequest& Install(Application& app);

    void GetImage(const std::string& url, Done done) override;
    // Downloads of `url` succeed with `image`.
    void Serve(const std::string& url, WebImage image) { served_[url] = std::move(image); }
    const std::vector<std::string>& requested() const { return requested_; }

  private:
    Application& app_;
    std::map<std::string, WebImage> served_;
    std::vector<std::string> requested_;
};

}  // namespace eng

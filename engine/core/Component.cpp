#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace eng {

Transform* CloneMap::MapTransform(Transform* original) const {
    if (!original) return nullptr;
    return &Map(original->gameObject())->transform();
}

// The flag is stored before SyncComponent runs, so the sync sees the new value. Without an owner
// only the flag changes.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (owner_) owner_->app().SyncComponent(this);
}

Behaviour::~Behaviour() = default;

void Behaviour::Invoke(const std::string& name, float delaySeconds, std::function<void()> fn) {
    InvokeRepeating(name, delaySeconds, 0.0f, std::move(fn));
}

void Behaviour::InvokeRepeating(const std::string& name, float delaySeconds, float rateSeconds,
                                std::function<void()> fn) {
    Application& app = gameObject()->app();
    // Rounds to the nearest microsecond: 0.02 s gives 20000, and a zero or negative delay gives 0.
    auto micros = [](float s) {
        return s <= 0 ? int64_t{0} : static_cast<int64_t>(static_cast<double>(s) * 1e6 + 0.5);
    };
    // A positive rate that rounds to 0 is raised to 1, because a repeat of 0 means the call runs
    // once. An earlier call with the same name stays pending beside this one.
    Application::DelayedCall call{this,
                                  name,
                                  app.ScheduleNow() + micros(delaySeconds),
                                  rateSeconds > 0 ? std::max<int64_t>(1, micros(rateSeconds)) : 0,
                                  app.delayedOrder_++,
                                  std::move(fn)};
    app.delayed_.push_back(std::move(call));
}

void Behaviour::CancelInvoke(const std::string& name) {
    for (auto& d : gameObject()->app().delayed_) {
        if (d.owner == this && d.name == name) d.dead = true;
    }
}

void Behaviour::CancelInvoke() {
    for (auto& d : gameObject()->app().delayed_) {
        if (d.owner == this) d.dead = true;
    }
}

bool Behaviour::IsInvoking(const std::string& name) const {
    for (auto& d : gameObject()->app().delayed_) {
        if (!d.dead && d.owner == this && d.name == name) return true;
    }
    return false;
}

bool Behaviour::IsInvoking() const {
    for (auto& d : gameObject()->app().delayed_) {
        if (!d.dead && d.owner == this) return true;
    }
    return false;
}

void Behaviour::StartSequence(const std::string& name, Sequence sequence) {
    Application& app = gameObject()->app();
    auto handle = sequence.Release();
    if (!handle) return;
    if (!gameObject()->activeInHierarchy()) {
        LOG_WARN("sequence {} not started: {} is inactive", name, gameObject()->name());
        handle.destroy();
        return;
    }
    std::unique_ptr<Application::RunningSequence> run;
    if (app.spareSequences_.empty()) {
        run = std::make_unique<Application::RunningSequence>();
    } else {
        run = std::move(app.spareSequences_.back());
        app.spareSequences_.pop_back();
        run->dead = false;
    }
    run->owner = this;
    run->name = name;
    run->handle = handle;
    handle.promise().nowScaled = app.ScheduleNow();
    handle.promise().nowUnscaled = app.unscaledUs_;
    Application::RunningSequence* raw = run.get();
    app.sequences_.push_back(std::move(run));
    app.ResumeSequence(*raw);
}

void Behaviour::StopSequence(const std::string& name) {
    for (auto& s : gameObject()->app().sequences_) {
        if (s->owner == this && s->name == name) s->dead = true;
    }
}

void Behaviour::StopAllSequences() {
    for (auto& s : gameObject()->app().sequences_) {
        if (s->owner == this) s->dead = true;
    }
}

bool Behaviour::IsSequenceRunning(const std::string& name) const {
    for (auto& s : gameObject()->app().sequences_) {
        if (!s->dead && s->owner == this && s->name == name) return true;
    }
    return false;
}

// A name already present has its function replaced, so each name occurs once.
void Behaviour::SetMessageHandler(std::string name, std::function<void()> fn) {
    for (auto& [n, f] : handlers_) {
        if (n == name) {
            f = std::move(fn);
            return;
        }
    }
    handlers_.emplace_back(std::move(name), std::move(fn));
}

// A name registered with an empty function still counts as handled and returns true.
bool Behaviour::HandleMessage(std::string_view name) {
    for (auto& [n, f] : handlers_) {
        if (n == name) {
            if (f) f();
            return true;
        }
    }
    return false;
}

}  // namespace eng

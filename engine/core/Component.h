// Components add data and behaviour to a scene object. Every component gets the activation
// lifecycle (Awake once, OnEnable/OnDisable at every change, OnDestroy); a Behaviour also gets
// the frame callbacks, delayed calls by name and timed sequences by name.
//
// Lifecycle: a component on an active object runs Awake then OnEnable when it is added (or, while
// a scene or template is being built, once the build is complete). On an inactive object Awake
// waits for the first activation. Start runs once before the first Update.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

class GameObject;
class Transform;
class Collider;
class Sequence;
class CloneMap;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return owner_; }
    // The owner's transform, kept when the component is attached (asked many times a frame).
    Transform& transform() const { return *ownerTransform_; }
    bool enabled() const { return enabled_; }
    // Disabling runs OnDisable (and stops frame callbacks for behaviours); enabling OnEnable.
    void SetEnabled(bool enabled);
    // Active object, enabled component, and OnEnable has run.
    bool isActiveAndEnabled() const { return live_; }
    bool awoken() const { return awoken_; }

    // Copy for Instantiate(object). nullptr means "cannot be copied", which makes the whole
    // copy fail. Use ClonableComponent<T> to get a copy-constructed one.
    virtual std::unique_ptr<Component> CloneComponent() const { return nullptr; }
    // After a deep copy: point references into the original hierarchy at the copies.
    virtual void RemapReferences(const CloneMap&) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  protected:
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

  private:
    friend class GameObject;
    friend class Application;
    GameObject* owner_ = nullptr;
    Transform* ownerTransform_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;
    bool destroying_ = false;
    bool destroyed_ = false;
};

// Maps objects of an original hierarchy to their copies during Instantiate(object).
class CloneMap {
  public:
    void Add(const Object* from, Object* to) { pairs_.emplace_back(from, to); }
    // The copy of `original` if it was part of the copied hierarchy, else `original` itself.
    template <class T>
    T* Map(T* original) const {
        for (auto& [f, t] : pairs_) {
            if (f == original) return static_cast<T*>(t);
        }
        return original;
    }
    // Same for a transform: the transform of the copied object.
    Transform* MapTransform(Transform* original) const;

  private:
    std::vector<std::pair<const Object*, Object*>> pairs_;
};

template <class Derived, class Base = Component>
class ClonableComponent : public Base {
  public:
    using Base::Base;
    std::unique_ptr<Component> CloneComponent() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

class Behaviour : public Component {
  public:
    Behaviour() = default;
    ~Behaviour() override;

    virtual void Start() {}
    // Trigger messages from the physics step, for this object's colliders or the other's.
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}

    // Delayed call by name in scaled seconds. Several may share a name.
    void Invoke(const std::string& name, float delaySeconds, std::function<void()> fn);
    // Repeats every `rateSeconds` after the first call, until cancelled.
    void InvokeRepeating(const std::string& name, float delaySeconds, float rateSeconds,
                         std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;

    // Runs the sequence now up to its first wait, then resumes it between frames.
    void StartSequence(const std::string& name, Sequence sequence);
    void StopSequence(const std::string& name);
    void StopAllSequences();
    bool IsSequenceRunning(const std::string& name) const;

    // Named handler for SendMessage (animation events: "AttackEvent", ...).
    void SetMessageHandler(std::string name, std::function<void()> fn);
    bool HandleMessage(std::string_view name);

    bool started() const { return started_; }

  protected:
    Behaviour(const Behaviour& other) : Component(other) {}

  private:
    friend class Application;
    // The frame callbacks, overridden by the behaviours that need them. Only the application
    // calls them: the ones here are empty and note that they ran, so the frame loop drops a
    // behaviour from the callback's list after its first call instead of calling it every
    // frame (an override cannot call these, being private, so the note means "not overridden").
    virtual void Update() { emptyCallbacks_ |= kEmptyUpdate; }
    virtual void FixedUpdate() { emptyCallbacks_ |= kEmptyFixedUpdate; }
    virtual void LateUpdate() { emptyCallbacks_ |= kEmptyLateUpdate; }
    static constexpr unsigned char kEmptyUpdate = 1, kEmptyFixedUpdate = 2, kEmptyLateUpdate = 4;
    unsigned char emptyCallbacks_ = 0;
    bool started_ = false;
    uint64_t order_ = 0;  // creation order among the application's behaviours
    std::vector<std::pair<std::string, std::function<void()>>> handlers_;
};

}  // namespace eng

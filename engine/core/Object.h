// Base of everything that lives in a scene (scene objects and their components), and the weak
// reference that turns empty when its target is destroyed.
#pragma once

#include <cstdint>
#include <memory>

namespace eng {

class Object {
  public:
    Object();
    virtual ~Object() = default;
    Object(const Object&);
    Object& operator=(const Object&) { return *this; }
    // Unique per object for the whole run; never reused.
    uint64_t instanceId() const { return id_; }
    // Expires when the object is freed; what `Ref` watches.
    std::weak_ptr<int> lifeToken() const { return life_; }

  private:
    std::shared_ptr<int> life_;
    uint64_t id_;
};

// A non-owning reference that reads as null once its target is destroyed, so that state kept
// across scene loads (the game manager's match controller, say) never dangles.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* p) { Reset(p); }  // NOLINT: implicit on purpose, like a pointer
    void Reset(T* p = nullptr) {
        ptr_ = p;
        life_ = p ? p->lifeToken() : std::weak_ptr<int>();
    }
    T* get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* p) const { return get() == p; }
    Ref& operator=(T* p) {
        Reset(p);
        return *this;
    }

  private:
    T* ptr_ = nullptr;
    std::weak_ptr<int> life_;
};

}  // namespace eng

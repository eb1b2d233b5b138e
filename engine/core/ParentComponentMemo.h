// Remembers, for the last few objects asked about, the component of type T that the object or
// one of its ancestors carries (GameObject::GetComponentInParent). The answers hold while
// GameObject::structureStamp() stands still: no parent, layer or component has changed and no
// object has been freed since, so the walk up the hierarchy would find the very same component.
// Made for per-frame checks of what a ray or an overlap met ("is this collider the hunter's?"),
// which ask about the same few objects frame after frame.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/GameObject.h"

namespace eng {

template <class T, size_t N = 8>
class ParentComponentMemo {
  public:
    // What `go->GetComponentInParent<T>()` answers (null for a null object).
    T* Find(const GameObject* go) {
        if (!go) return nullptr;
        const uint64_t stamp = GameObject::structureStamp();
        if (stamp != stamp_) {
            stamp_ = stamp;
            count_ = next_ = 0;
        }
        for (size_t i = 0; i < count_; ++i) {
            if (entries_[i].object == go) return entries_[i].found;
        }
        T* found = go->GetComponentInParent<T>();
        entries_[next_] = {go, found};
        next_ = (next_ + 1) % N;
        if (count_ < N) ++count_;
        return found;
    }

  private:
    struct Entry {
        const GameObject* object = nullptr;
        T* found = nullptr;
    };
    std::array<Entry, N> entries_{};
    size_t count_ = 0, next_ = 0;
    uint64_t stamp_ = 0;
};

}  // namespace eng

// Base of a plain (non-component) singleton made with its default constructor on first use
// and kept for the rest of the run. Nothing in the game derives from it yet.
#pragma once

#include <memory>

template <class T>
class BaseManager {
  public:
    static T* GetInstance() {
        if (!instance) instance = std::make_unique<T>();
        return instance.get();
    }

  protected:
    static inline std::unique_ptr<T> instance;
};

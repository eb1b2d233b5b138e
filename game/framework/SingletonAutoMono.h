// Base of a persistent component that makes itself on first use: GetInstance() creates an
// object named after T's full type name, marked to survive scene loads, with a T on it. An
// instance whose object was destroyed counts as absent and is made again. Nothing in the game
// derives from it yet.
#pragma once

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/framework/SingletonMono.h"

template <class T>
class SingletonAutoMono : public eng::Behaviour {
  public:
    static inline T* instance = nullptr;

    static T* GetInstance() {
        if (!instance) {
            eng::GameObject* g = eng::Application::Current().CreateObject(FullTypeName(typeid(T)));
            g->DontDestroyOnLoad();
            instance = g->AddComponent<T>();
        }
        return instance;
    }
    // Subclasses that override OnDestroy call this one too.
    void OnDestroy() override {
        if (instance == static_cast<T*>(this)) instance = nullptr;
    }
};

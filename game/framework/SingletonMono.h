// Base of the persistent services that publish themselves (the service locator of this game):
// on creation the component becomes T::Instance, marks its object to survive scene loads and
// logs "名字：" with itself. There is no duplicate check: a later instance replaces Instance
// and survives as well, so these services belong in the "GameManager" template, which is
// created once per run. Instance is cleared when the published component is destroyed.
#pragma once

#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

// The full (demangled) name of a class: "GameManager", "eng::Text".
std::string FullTypeName(const std::type_info& type);
// "GameManager (GameManager)": the object's name and the component's class, for log lines.
std::string DescribeSingleton(const eng::Component& component, const std::type_info& type);

template <class T>
class SingletonMono : public eng::Behaviour {
  public:
    static inline T* Instance = nullptr;
    static T* GetInstance() { return Instance; }

    void Awake() override {
        Instance = static_cast<T*>(this);
        gameObject()->DontDestroyOnLoad();
        LOG_INFO("名字：{}", DescribeSingleton(*this, typeid(T)));
    }
    void OnDestroy() override {
        if (Instance == static_cast<T*>(this)) Instance = nullptr;
    }
};

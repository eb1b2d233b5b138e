// A scene object: name, tag, layer, active flag, transform and components. Objects are owned by
// the application; game code holds raw pointers within a scene and `Ref` across scene loads.
// Destroy() is deferred to the end of the frame, so pointers stay valid while a frame runs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace eng {

class Application;
class Component;

namespace detail {
// Whether a component is a T, as dynamic_cast answers, kept per dynamic type in a small table:
// a lookup walks mostly components that are not one, and a failed dynamic_cast searches the
// whole class tree every time. Types that are no component (interfaces) are cast as before.
template <class T>
struct ComponentCast {
    struct Slot {
        const std::type_info* type = nullptr;
        bool is = false;
    };
    static inline thread_local Slot slots[16];
    template <class C>
    static T* Of(C* c) {
        if constexpr (!std::is_base_of_v<C, T>) {
            return dynamic_cast<T*>(c);
        } else {
            if (!c) return nullptr;
            const std::type_info* type = &typeid(*c);
            Slot& slot = slots[(reinterpret_cast<uintptr_t>(type) >> 4) & 15];
            if (slot.type != type) {
                slot.is = dynamic_cast<T*>(c) != nullptr;
                slot.type = type;
            }
            return slot.is ? static_cast<T*>(c) : nullptr;
        }
    }
};
}  // namespace detail

class GameObject final : public Object {
  public:
    // Creates an active object in the current application, under `parent` if given.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) {
        if (layer == layer_) return;
        layer_ = layer;
        StructureChanged();
    }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation runs Awake (first time) and OnEnable on the components of this object and its
    // active descendants; deactivation runs OnDisable and ends their delayed calls and sequences.
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Application& app() const { return *app_; }
    // True from Destroy() on.
    bool isDestroying() const { return destroying_; }
    // Marks the object to survive scene loads (its root, in fact).
    void DontDestroyOnLoad();
    bool survivesSceneLoad() const;

    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    // Adds an already built component (used by deep copies).
    Component* AttachComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Bumped whenever any object's parent, layer or set of components changes or an object is
    // freed: a lookup over the hierarchy (a rect's root canvas, the colliders on a layer) stays
    // valid while it holds.
    static uint64_t structureStamp() { return s_structureStamp; }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_) {
            if (auto* t = detail::ComponentCast<T>::Of(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_) {
            if (auto* t = detail::ComponentCast<T>::Of(c.get())) out.push_back(t);
        }
        return out;
    }
    // Depth first from this object; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](const GameObject& g) {
            if (!found) found = g.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitHierarchy(includeInactive, [&](const GameObject& g) {
            for (auto& c : g.components_) {
                if (auto* t = detail::ComponentCast<T>::Of(c.get())) out.push_back(t);
            }
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            if (auto* c = t->gameObject()->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    // Calls the handler named `message` on every behaviour of this object that registered one
    // (animation events use this). Returns the number of handlers called.
    int SendMessage(std::string_view message);

  private:
    friend class Application;
    friend class Transform;
    friend class Component;
    static void StructureChanged() { ++s_structureStamp; }
    static inline uint64_t s_structureStamp = 0;
    GameObject(Application* app, std::string name);
    template <class F>
    void VisitHierarchy(bool includeInactive, F&& f) const {
        if (!includeInactive && !activeInHierarchy_) return;
        VisitImpl(includeInactive, f);
    }
    template <class F>
    bool VisitImpl(bool includeInactive, F& f) const {
        if (!f(*this)) return false;
        for (Transform* c : transform_.children()) {
            const GameObject* g = c->gameObject();
            if (!includeInactive && !g->activeInHierarchy_) continue;
            if (!g->VisitImpl(includeInactive, f)) return false;
        }
        return true;
    }
    void OnParentChanged();
    void RefreshActive();

    Application* app_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool dontDestroyOnLoad_ = false;
    bool destroyedNow_ = false;  // being freed by DestroyNow
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng

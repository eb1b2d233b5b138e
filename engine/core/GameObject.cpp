#include "engine/core/GameObject.h"

#include "engine/core/Application.h"
#include "engine/core/Component.h"

namespace eng {

GameObject::GameObject(Application* app, std::string name)
    : app_(app), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Application::Current().CreateObject(std::move(name), parent);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void GameObject::OnParentChanged() {
    RefreshActive();
}

void GameObject::RefreshActive() {
    const Transform* p = transform_.parent();
    // Reads the parent's cached flag, so a parent must be refreshed before its children.
    bool now = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    app_->SyncHierarchy(this);
}

void GameObject::DontDestroyOnLoad() {
    GameObject* root = transform_.root()->gameObject();
    // Stored on the root only, so an object later moved under another root takes that root's
    // answer.
    root->dontDestroyOnLoad_ = true;
}

bool GameObject::survivesSceneLoad() const {
    return const_cast<Transform&>(transform_).root()->gameObject()->dontDestroyOnLoad_;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    raw->ownerTransform_ = &transform_;
    components_.push_back(std::move(component));
    StructureChanged();
    app_->RegisterComponent(raw);
    return raw;
}

int GameObject::SendMessage(std::string_view message) {
    int n = 0;
    // Copy the list: a handler may add components (or send messages of its own, so the copy
    // goes on the application's shared stack and is read by index).
    std::vector<Behaviour*>& targets = app_->messageTargets_;
    const size_t base = targets.size();
    for (auto& c : components_) {
        if (auto* b = detail::ComponentCast<Behaviour>::Of(c.get())) targets.push_back(b);
    }
    const size_t end = targets.size();
    for (size_t i = base; i < end; ++i) {
        Behaviour* b = targets[i];
        bool handled = false;
        app_->Guard("message handler", b, [&] { handled = b->HandleMessage(message); });
        n += handled ? 1 : 0;
    }
    targets.resize(base);
    return n;
}

}  // namespace eng

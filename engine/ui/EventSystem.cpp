#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

// One pointer that is down. It exists even when nothing was hit, with an empty handler, so a
// second down and the up still find it.
struct EventSystem::Press {
    int pointerId = 0;
    Vec2 pressPosition;
    Vec2 last;
    Ref<Component> handler;  // the component that took the press (a PointerHandler)
};

namespace {

// Depth-first, parent before children, so the list runs back to front. An inactive or dying object
// drops its whole subtree.
void CollectGraphics(const GameObject* g, std::vector<Graphic*>& out) {
    if (!g->activeInHierarchy() || g->isDestroying()) return;
    for (auto& c : g->components()) {
        if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->isActiveAndEnabled())
            out.push_back(gr);
    }
    for (Transform* child : g->transform().children()) CollectGraphics(child->gameObject(), out);
}

// First pointer handler on the object or its ancestors, as a component.
Component* HandlerFor(Graphic* hit) {
    if (!hit) return nullptr;
    // Starts at the hit object itself; several handlers on one object resolve to the first enabled
    // one in component order.
    for (Transform* t = &hit->transform(); t; t = t->parent()) {
        for (auto& c : t->gameObject()->components()) {
            if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return c.get();
        }
        // The root canvas's own components have been tried by now, so the climb ends here; a
        // nested canvas does not stop it.
        if (t->gameObject()->GetComponent<Canvas>() &&
            t->gameObject()->GetComponent<Canvas>()->isRootCanvas())
            break;
    }
    return nullptr;
}

PointerHandler* AsHandler(Component* c) {
    return c ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

}  // namespace

EventSystem::EventSystem(Application& app) : app_(app) {
    app.AddHook(Phase::Input, [this] { RunFrame(); });
}

// Defaulted here because destroying presses_ needs the full Press type, which the header only
// declares.
EventSystem::~EventSystem() = default;

EventSystem& EventSystem::Get(Application& app) {
    return app.GetService<EventSystem>();
}

std::vector<Canvas*> CanvasesInDrawOrder(Application& app) {
    std::vector<Canvas*> out;
    for (Canvas* c : app.FindObjectsOfType<Canvas>()) {
        if (c->isActiveAndEnabled() && c->isRootCanvas() && !c->gameObject()->isDestroying())
            out.push_back(c);
    }
    // Stable, so canvases with equal sortingOrder keep the order FindObjectsOfType gave them.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

std::vector<Graphic*> GraphicsInDrawOrder(Application& app) {
    std::vector<Graphic*> out;
    for (Canvas* c : CanvasesInDrawOrder(app)) CollectGraphics(c->gameObject(), out);
    return out;
}

std::vector<Graphic*> EventSystem::RaycastAll(Vec2 position) const {
    std::vector<Graphic*> hits;
    auto canvases = CanvasesInDrawOrder(app_);
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        // Scale can differ between canvases, so the point is converted for each one.
        Vec2 p = (*it)->ScreenToCanvas(position);
        std::vector<Graphic*> graphics;
        CollectGraphics((*it)->gameObject(), graphics);
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            if (!(*g)->raycastTarget) continue;
            if (RectTransform::WorldRectOf((*g)->transform()).Contains(p)) hits.push_back(*g);
        }
    }
    return hits;
}

Graphic* EventSystem::Raycast(Vec2 position) const {
    auto hits = RaycastAll(position);
    return hits.empty() ? nullptr : hits.front();
}

EventSystem::Press* EventSystem::FindPress(int pointerId) {
    for (auto& p : presses_) {
        if (p->pointerId == pointerId) return p.get();
    }
    return nullptr;
}

void EventSystem::EndPress(int pointerId) {
    presses_.erase(
        std::remove_if(presses_.begin(), presses_.end(),
                       [&](const std::unique_ptr<Press>& p) { return p->pointerId == pointerId; }),
        presses_.end());
}

bool EventSystem::IsPressed(int pointerId) const {
    for (auto& p : presses_) {
        // A press that began over nothing has an empty handler and counts as not pressed.
        if (p->pointerId == pointerId) return static_cast<bool>(p->handler);
    }
    return false;
}

void EventSystem::PointerDown(int pointerId, Vec2 position) {
    // A second down without an up (a lost event): the first press ends without a click.
    if (FindPress(pointerId)) {
        Press* old = FindPress(pointerId);
        // Copied out first, because EndPress destroys what old points to.
        Vec2 last = old->last;
        PointerEvent e{pointerId, last, {}, old->pressPosition, nullptr};
        Component* h = old->handler.get();
        EndPress(pointerId);
        if (auto* ph = AsHandler(h)) app_.Guard("pointer up", h, [&] { ph->OnPointerUp(e); });
    }
    Graphic* hit = Raycast(position);
    Component* target = HandlerFor(hit);
    auto press = std::make_unique<Press>();
    press->pointerId = pointerId;
    press->pressPosition = position;
    press->last = position;
    press->handler = target;
    // Stored before the handler runs, so IsPressed is already true inside OnPointerDown.
    presses_.push_back(std::move(press));
    if (auto* ph = AsHandler(target)) {
        PointerEvent e{pointerId, position, {}, position, hit};
        app_.Guard("pointer down", target, [&] { ph->OnPointerDown(e); });
    }
}

void EventSystem::PointerMove(int pointerId, Vec2 position) {
    Press* p = FindPress(pointerId);
    if (!p) return;
    // The delta needs the previous position, so it is taken before last moves on: from 100,100 to
    // 110,95 it is 10,-5. p must not be used after OnDrag, which may end the press.
    PointerEvent e{pointerId, position, position - p->last, p->pressPosition, nullptr};
    p->last = position;
    Component* target = p->handler.get();
    if (auto* ph = AsHandler(target)) {
        e.hit = Raycast(position);
        app_.Guard("pointer drag", target, [&] { ph->OnDrag(e); });
    }
}

void EventSystem::PointerUp(int pointerId, Vec2 position) {
    Press* p = FindPress(pointerId);
    if (!p) return;
    // EndPress frees p, so everything needed later is read first. With the press gone before the
    // callbacks, a handler that calls CancelAll does not get a second release.
    Component* target = p->handler.get();
    Vec2 pressPosition = p->pressPosition;
    Vec2 delta = position - p->last;
    EndPress(pointerId);
    auto* ph = AsHandler(target);
    if (!ph) return;
    Ref<Component> alive(target);
    // This hit goes into both events; whether a click follows is decided by a fresh raycast after
    // the up handler.
    Graphic* hit = Raycast(position);
    PointerEvent e{pointerId, position, delta, pressPosition, hit};
    app_.Guard("pointer up", target, [&] { ph->OnPointerUp(e); });
    // The up handler may have destroyed or hidden the element.
    if (!alive || HandlerFor(Raycast(position)) != target) return;
    app_.Guard("pointer click", target, [&] { ph->OnPointerClick(e); });
}

void EventSystem::CancelAll() {
    // Moved out so that a press begun by a handler lands in presses_, not in the list being
    // walked.
    auto presses = std::move(presses_);
    presses_.clear();
    for (auto& p : presses) {
        Component* target = p->handler.get();
        if (auto* ph = AsHandler(target)) {
            PointerEvent e{p->pointerId, p->last, {}, p->pressPosition, nullptr};
            app_.Guard("pointer up", target, [&] { ph->OnPointerUp(e); });
        }
    }
}

void EventSystem::SetScreenSize(Vec2 pixels) {
    screenSize_ = pixels;
    for (Canvas* c : app_.FindObjectsOfType<Canvas>(true)) c->SetScreenSize(pixels);
}

void EventSystem::AddFrameListener(FrameListener* listener) {
    if (listener && std::find(frameListeners_.begin(), frameListeners_.end(), listener) ==
                        frameListeners_.end()) {
        frameListeners_.push_back(listener);
    }
}

void EventSystem::RemoveFrameListener(FrameListener* listener) {
    frameListeners_.erase(std::remove(frameListeners_.begin(), frameListeners_.end(), listener),
                          frameListeners_.end());
}

void EventSystem::RunFrame() {
    std::vector<FrameListener*>& listeners = frameRun_;
    // Walks a copy, since OnInputFrame may add or remove listeners; one added now first runs next
    // frame.
    listeners.assign(frameListeners_.begin(), frameListeners_.end());
    for (FrameListener* l : listeners) {
        // A listener removed by an earlier one this frame is skipped.
        if (std::find(frameListeners_.begin(), frameListeners_.end(), l) == frameListeners_.end())
            continue;
        l->OnInputFrame();
    }
}

namespace {

Button* FindButtonIn(const GameObject* g, std::string_view name) {
    if (!g->activeInHierarchy() || g->isDestroying()) return nullptr;
    // A name match without a usable button does not end the search: its children and later
    // siblings are still tried.
    if (g->name() == name) {
        if (auto* b = g->GetComponent<Button>(); b && b->isActiveAndEnabled()) return b;
    }
    for (Transform* child : g->transform().children()) {
        if (auto* b = FindButtonIn(child->gameObject(), name)) return b;
    }
    return nullptr;
}

// Whether the walk from the roots would take `b` for `name`: every object from its own up to
// the root active and not being destroyed, and `b` the first button of its object, live.
bool WalkWouldTake(const Application& app, const Button* b, std::string_view name) {
    const GameObject* g = b->gameObject();
    if (!g || &g->app() != &app || g->name() != name || !b->isActiveAndEnabled()) return false;
    for (const Transform* t = &g->transform(); t; t = t->parent()) {
        const GameObject* up = t->gameObject();
        if (!up->activeInHierarchy() || up->isDestroying()) return false;
    }
    return g->GetComponent<Button>() == b;
}

}  // namespace

Button* FindButton(Application& app, std::string_view name) {
    // Only the buttons are looked at, not the whole tree. One that the walk would take is the
    // answer when it is the only one; with two or more, the walk's order picks among them.
    Button* found = nullptr;
    for (Button* b : Button::all()) {
        if (!WalkWouldTake(app, b, name)) continue;
        if (found) {
            app.FindRoot([&](const GameObject* root) {
                return (found = FindButtonIn(root, name)) != nullptr;
            });
            return found;
        }
        found = b;
    }
    return found;
}

bool ClickButton(Application& app, std::string_view name) {
    Button* b = FindButton(app, name);
    return b && b->Click();
}

}  // namespace eng::ui

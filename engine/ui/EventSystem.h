// Pointer input for the UI (mouse and touch in the window, scripted presses in tests): turns
// pointer down / move / up at screen coordinates into presses, drags and clicks on the UI
// elements under the pointer.
//
// Hit test: the raycast-target graphics of active, enabled objects under root canvases,
// top-most first: canvases of higher sortingOrder first (equal orders: the later canvas first),
// inside a canvas the reverse of drawing order (later siblings and their children first). The
// top-most graphic takes the press; the handler is the first PointerHandler component on its
// object or its ancestors (a press on a button's label reaches the button). A click is a down
// and an up whose top-most handler is the same one. Moves while pressed are drags to the
// handler that took the press, wherever the pointer goes.
// Costs: every pointer event walks all UI objects once (a few hundred on our HUD).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Math.h"

namespace eng::ui {

class Button;
class Canvas;
class Graphic;

struct PointerEvent {
    int pointerId = 0;       // 0 the mouse, touches from 1
    Vec2 position;           // screen pixels, top-left origin
    Vec2 delta;              // screen pixels moved since the last event of this pointer
    Vec2 pressPosition;      // where the press began
    Graphic* hit = nullptr;  // top-most graphic under `position` (nullptr over nothing)
};

// What a UI component implements to receive pointer events (buttons, joystick, look area).
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    // The pointer went down on this element.
    virtual void OnPointerDown(const PointerEvent&) {}
    // The pointer that went down here moved (anywhere on screen).
    virtual void OnDrag(const PointerEvent&) {}
    // The pointer that went down here went up (anywhere on screen).
    virtual void OnPointerUp(const PointerEvent&) {}
    // Down and up both on this element.
    virtual void OnPointerClick(const PointerEvent&) {}
};

// Per-frame work of on-screen controls (the look area publishes its drag once per frame).
class FrameListener {
  public:
    virtual ~FrameListener() = default;
    // Runs in the Input phase of every frame.
    virtual void OnInputFrame() = 0;
};

class EventSystem : public Service {
  public:
    explicit EventSystem(Application& app);
    ~EventSystem() override;
    // The event system of `app` (created on first use).
    static EventSystem& Get(Application& app);
    static EventSystem& Get() { return Get(Application::Current()); }

    // Pointer events in screen pixels; the windowed loop calls them as SDL reports mouse and
    // touch, tests call them directly.
    void PointerDown(int pointerId, Vec2 position);
    void PointerMove(int pointerId, Vec2 position);
    void PointerUp(int pointerId, Vec2 position);
    // Ends every press without clicks (window lost focus, scene change).
    void CancelAll();
    // Convenience for tests and the bot: down then up at one point.
    void Tap(Vec2 position, int pointerId = 0) {
        PointerDown(pointerId, position);
        PointerUp(pointerId, position);
    }

    // Window size in pixels, given to every canvas (zero: the reference, as headless).
    void SetScreenSize(Vec2 pixels);
    Vec2 screenSize() const { return screenSize_; }

    // Raycast targets under a screen point, top-most first.
    std::vector<Graphic*> RaycastAll(Vec2 position) const;
    Graphic* Raycast(Vec2 position) const;
    // True when a raycast target lies under the point (the camera ignores such drags).
    bool IsPointerOverUi(Vec2 position) const { return Raycast(position) != nullptr; }
    // True while this pointer holds a press on some handler.
    bool IsPressed(int pointerId) const;

    void AddFrameListener(FrameListener* listener);
    void RemoveFrameListener(FrameListener* listener);

  private:
    struct Press;
    void RunFrame();
    Press* FindPress(int pointerId);
    void EndPress(int pointerId);
    Application& app_;
    Vec2 screenSize_{};
    std::vector<std::unique_ptr<Press>> presses_;
    std::vector<FrameListener*> frameListeners_;
    std::vector<FrameListener*> frameRun_;  // this frame's listeners (keeps its capacity)
};

// Root canvases in drawing order (lowest sortingOrder first).
std::vector<Canvas*> CanvasesInDrawOrder(Application& app);
// Every drawn graphic, back to front across all root canvases: what the renderer draws.
std::vector<Graphic*> GraphicsInDrawOrder(Application& app);
// First active, enabled button whose object has this name, in hierarchy order; nullptr if none.
Button* FindButton(Application& app, std::string_view name);
// Click() on FindButton(app, name); false when there is none or it did not fire.
bool ClickButton(Application& app, std::string_view name);

}  // namespace eng::ui

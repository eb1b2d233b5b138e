/*
 * Runs the application in an SDL window with an OpenGL context. Open must succeed first; then each
 * Frame drains SDL events into shared state, applies what the game asked of Screen, folds
 * keyboard, mouse and pads into InputState, and steps the application. Drawing happens inside that
 * step, through a Render-phase hook that reads drawThisFrame, and the buffer swap follows it. The
 * state lives in Impl, held by a shared pointer that the hook only watches weakly, so destroying
 * the loop closes the window and leaves the hook inert.
 */
#include "engine/platform/SdlWindowLoop.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Screenshot.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputButton.h"

namespace eng {

namespace {

constexpr float kStickDeadZone = 0.2f;
constexpr float kStickLookSpeed = 900.0f;  // look units per second at full deflection

// SDL axes run from -32768 to 32767, so the far negative end comes out a hair past -1.
float Axis(SDL_GameController* c, SDL_GameControllerAxis a) {
    return static_cast<float>(SDL_GameControllerGetAxis(c, a)) / 32767.0f;
}

Vec2 Stick(SDL_GameController* c, SDL_GameControllerAxis x, SDL_GameControllerAxis y) {
    // Up on the stick is negative in SDL; our input has y forward.
    Vec2 v{Axis(c, x), -Axis(c, y)};
    // The dead zone is round, taken on the length rather than per axis. Straight right at 0.6
    // gives k = (0.4 / 0.8) / 0.6, about 0.83, and a result of 0.5; the min keeps a diagonal whose
    // length exceeds 1 from coming out longer than 1.
    float len = v.Length();
    if (len < kStickDeadZone) return {};
    // Rescale so the dead zone's edge reads as 0 and full deflection as 1.
    float k = std::min(1.0f, (len - kStickDeadZone) / (1.0f - kStickDeadZone)) / len;
    return v * k;
}

}  // namespace

struct SdlWindowLoop::Impl {
    explicit Impl(Application& a) : app(a) {}
    Application& app;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<gl::GlRenderer> renderer;
    WindowConfig config;
    bool sdlStarted = false;
    bool quit = false;
    // Set by Frame around Step and read by the render hook; a Step made outside Frame finds it
    // false and draws nothing.
    bool drawThisFrame = false;
    float frameDt = 0;
    int drawW = 1, drawH = 1, winW = 1, winH = 1;
    bool relative = false;
    // What the window really is; Screen::fullScreen is what the game wants, and
    // ApplyScreenRequests reconciles the two.
    bool fullscreen = false;
    bool focused = true;
    // True only when SDL accepted the swap interval; Run then leaves the pacing to the swap.
    bool vsyncOn = false;
    bool screenshotWanted = false;  // F12: hand the next drawn frame to Screen::onScreenshot
    WindowPlacement windowed;       // the last windowed size and position

    // Devices
    bool up = false, down = false, left = false, right = false;
    bool altHeld = false;  // frees the cursor during play, to click the on-screen controls
    // Whether that device was driving `move` at the last frame, so that its release writes zero
    // just once.
    bool keyboardMoving = false, padMoving = false;
    // Relative motion summed over a frame's events, in drawable pixels, until ApplyDevices hands
    // it to `look`.
    Vec2 mouseLook{};
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    // Maps SDL finger ids to the small pointer numbers the EventSystem is given; 0 is kept for the
    // mouse.
    std::map<SDL_FingerID, int> fingers;
    std::map<std::string, std::string> heldActions;  // key name -> InputButton held by it

    ~Impl() { Close(); }

    // Order matters: the renderer goes while its GL context still exists, the context before its
    // window, and SDL last. Each handle is cleared, so a second call, such as the destructor's
    // after a failed Open, does nothing.
    void Close() {
        renderer.reset();
        for (auto& [id, c] : pads) SDL_GameControllerClose(c);
        pads.clear();
        if (context) SDL_GL_DeleteContext(context);
        context = nullptr;
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
        if (sdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        sdlStarted = false;
    }

    // Drawable pixels per window unit, needed because SDL reports the mouse in window units; a
    // 1600-pixel drawable in an 800-unit window gives 2.
    float pointScale() const {
        return winW > 0 ? static_cast<float>(drawW) / static_cast<float>(winW) : 1.0f;
    }

    void RefreshSize() {
        SDL_GetWindowSize(window, &winW, &winH);
        SDL_GL_GetDrawableSize(window, &drawW, &drawH);
        drawW = std::max(drawW, 1);
        drawH = std::max(drawH, 1);
        Screen& s = Screen::Get(app);
        s.width = drawW;
        s.height = drawH;
        s.dpiScale = pointScale();
        s.windowed = true;
        ui::EventSystem::Get(app).SetScreenSize(
            {static_cast<float>(drawW), static_cast<float>(drawH)});
    }

    void CallPause() {
        Screen& s = Screen::Get(app);
        if (s.onPause) app.Guard("onPause", nullptr, s.onPause);
    }

    void CallConfirm() {
        Screen& s = Screen::Get(app);
        if (s.onConfirm) app.Guard("onConfirm", nullptr, s.onConfirm);
    }

    // Puts held input back to rest when focus goes, so nothing stays pressed while the window is
    // in the background. Actions are released by object name before the map is cleared, or their
    // InputButtons would stay held. Sprint is a toggle and keeps its state.
    void ReleaseEverything() {
        InputState& in = app.input();
        up = down = left = right = altHeld = false;
        keyboardMoving = padMoving = false;
        in.move = {};
        in.look = {};
        in.jump = false;
        in.interact = false;
        mouseLook = {};
        for (auto& [key, name] : heldActions) ReleaseAction(name);
        heldActions.clear();
        fingers.clear();
        ui::EventSystem::Get(app).CancelAll();
    }

    // A key bound to an on-screen button: a Button clicks on press, an InputButton is held.
    void PressAction(const std::string& key) {
        auto& keys = Screen::Get(app).actionKeys;
        auto it = keys.find(key);
        if (it == keys.end()) return;
        GameObject* obj = app.Find(it->second);
        if (!obj) return;
        // A live InputButton wins over a Button on the same object. It is recorded in heldActions
        // so that the release goes to the name that was pressed, even if actionKeys changes in
        // between.
        if (auto* ib = obj->GetComponent<ui::InputButton>(); ib && ib->isActiveAndEnabled()) {
            ib->Press();
            heldActions[key] = it->second;
            return;
        }
        if (auto* b = obj->GetComponent<ui::Button>()) b->Click();
    }
    void ReleaseAction(const std::string& name) {
        if (GameObject* obj = app.Find(name)) {
            if (auto* ib = obj->GetComponent<ui::InputButton>()) ib->Release();
        }
    }
    void ReleaseActionKey(const std::string& key) {
        auto it = heldActions.find(key);
        if (it == heldActions.end()) return;
        ReleaseAction(it->second);
        heldActions.erase(it);
    }

    Vec2 ToPixels(float x, float y) const { return {x * pointScale(), y * pointScale()}; }

    void ToggleFullscreen() {
        Screen& s = Screen::Get(app);
        // Only records the wish; ApplyScreenRequests switches the window later in the same frame.
        s.fullScreen = !s.fullScreen;
    }

    void HandleKey(const SDL_KeyboardEvent& k, bool pressed) {
        InputState& in = app.input();
        SDL_Keycode sym = k.keysym.sym;
        switch (sym) {
            case SDLK_w:
            case SDLK_UP:
                up = pressed;
                break;
            case SDLK_s:
            case SDLK_DOWN:
                down = pressed;
                break;
            case SDLK_a:
            case SDLK_LEFT:
                left = pressed;
                break;
            case SDLK_d:
            case SDLK_RIGHT:
                right = pressed;
                break;
            case SDLK_LALT:
            case SDLK_RALT:
                altHeld = pressed;
                break;
            default:
                break;
        }
        // Holding a key makes SDL repeat the key-down. Those repeats must stop here, or sprint and
        // fullscreen would flip again and again and a bound Button would click repeatedly. The
        // direction flags above only get the same value again.
        if (pressed && k.repeat) return;
        if (sym == SDLK_SPACE) {
            in.jump = pressed;
            if (pressed) CallConfirm();
        } else if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && pressed)
            CallConfirm();
        else if ((sym == SDLK_LSHIFT || sym == SDLK_RSHIFT) && pressed)
            in.sprint = !in.sprint;
        else if (sym == SDLK_e)
            in.interact = pressed;
        else if (sym == SDLK_ESCAPE && pressed)
            CallPause();
        else if (sym == SDLK_F11 && pressed)
            ToggleFullscreen();
        else if (sym == SDLK_F12 && pressed)
            screenshotWanted = true;
        // SDL's own key names, such as "Space" or "E", are what actionKeys is searched for. This
        // runs for keys handled above too, so one key can do both.
        std::string name = SDL_GetKeyName(sym);
        if (pressed)
            PressAction(name);
        else
            ReleaseActionKey(name);
    }

    void HandlePadButton(const SDL_ControllerButtonEvent& b, bool pressed) {
        InputState& in = app.input();
        const char* name = nullptr;
        switch (b.button) {
            case SDL_CONTROLLER_BUTTON_A:
                in.jump = pressed;
                break;
            case SDL_CONTROLLER_BUTTON_B:
                if (pressed) in.sprint = !in.sprint;
                break;
            case SDL_CONTROLLER_BUTTON_X:
                in.interact = pressed;
                name = "PadX";
                break;
            case SDL_CONTROLLER_BUTTON_Y:
                name = "PadY";
                break;
            case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
                name = "PadLB";
                break;
            case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
                name = "PadRB";
                break;
            case SDL_CONTROLLER_BUTTON_START:
                if (pressed) CallPause();
                break;
            default:
                break;
        }
        if (name) {
            if (pressed)
                PressAction(name);
            else
                ReleaseActionKey(name);
        }
    }

    // Gives each touching finger the lowest free pointer number from 1 up: with fingers on 1 and
    // 3, the next gets 2. Without `create` an unknown finger gets -1, as happens to one still down
    // when ReleaseEverything cleared the map, and its later motion is ignored.
    int FingerPointer(SDL_FingerID id, bool create) {
        auto it = fingers.find(id);
        if (it != fingers.end()) return it->second;
        if (!create) return -1;
        int next = 1;
        for (;;) {
            bool used = false;
            for (auto& [f, p] : fingers) used |= p == next;
            if (!used) break;
            ++next;
        }
        fingers[id] = next;
        return next;
    }

    void PumpEvents() {
        ui::EventSystem& es = ui::EventSystem::Get(app);
        // Read once before the events, so a handler that unlocks the cursor midway does not change
        // how the rest of the batch is treated.
        const bool locked = Screen::Get(app).cursorLocked;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    quit = true;
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        focused = false;
                        ReleaseEverything();
                        SetRelative(false);
                        // In play the game pauses; in the menus there is nothing to pause.
                        if (locked) CallPause();
                    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                        focused = true;
                    } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                        RefreshSize();
                    }
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    HandleKey(e.key, e.type == SDL_KEYDOWN);
                    break;
                case SDL_MOUSEMOTION:
                    // SDL also turns touches into mouse events; the finger cases below handle
                    // those, so taking both would press twice.
                    if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                    if (locked && relative) {
                        // Look input has y up, as the on-screen look pad writes it.
                        mouseLook = mouseLook + Vec2{static_cast<float>(e.motion.xrel),
                                                     -static_cast<float>(e.motion.yrel)} *
                                                    pointScale();
                    } else {
                        es.PointerMove(0, ToPixels(static_cast<float>(e.motion.x),
                                                   static_cast<float>(e.motion.y)));
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP: {
                    if (e.button.which == SDL_TOUCH_MOUSEID) break;
                    bool pressed = e.type == SDL_MOUSEBUTTONDOWN;
                    if (locked && relative) {
                        const char* name = e.button.button == SDL_BUTTON_LEFT    ? "MouseLeft"
                                           : e.button.button == SDL_BUTTON_RIGHT ? "MouseRight"
                                                                                 : nullptr;
                        if (name) {
                            if (pressed)
                                PressAction(name);
                            else
                                ReleaseActionKey(name);
                        }
                    } else if (e.button.button == SDL_BUTTON_LEFT) {
                        Vec2 p = ToPixels(static_cast<float>(e.button.x),
                                          static_cast<float>(e.button.y));
                        if (pressed)
                            es.PointerDown(0, p);
                        else
                            es.PointerUp(0, p);
                    }
                    break;
                }
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    // Finger positions come as fractions of the window, 0 to 1, so they scale by
                    // the drawable size and need no point scale.
                    Vec2 p{e.tfinger.x * static_cast<float>(drawW),
                           e.tfinger.y * static_cast<float>(drawH)};
                    int id = FingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                    if (id < 0) break;
                    if (e.type == SDL_FINGERDOWN)
                        es.PointerDown(id, p);
                    else if (e.type == SDL_FINGERMOTION)
                        es.PointerMove(id, p);
                    else {
                        es.PointerUp(id, p);
                        fingers.erase(e.tfinger.fingerId);
                    }
                    break;
                }
                case SDL_CONTROLLERDEVICEADDED:
                    if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                        pads[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
                    }
                    break;
                case SDL_CONTROLLERDEVICEREMOVED:
                    if (auto it = pads.find(e.cdevice.which); it != pads.end()) {
                        SDL_GameControllerClose(it->second);
                        pads.erase(it);
                    }
                    break;
                case SDL_CONTROLLERBUTTONDOWN:
                case SDL_CONTROLLERBUTTONUP:
                    HandlePadButton(e.cbutton, e.type == SDL_CONTROLLERBUTTONDOWN);
                    break;
                default:
                    break;
            }
        }
    }

    // The windowed geometry, read every frame while the window is not fullscreen (fullscreen
    // reports the display's size, which must not replace the size to come back to). Read, not
    // taken from events: SDL sends none for a move or resize it made itself.
    void RememberWindowed() {
        // A maximized size is skipped for the same reason as a fullscreen one: it comes from the
        // display and is not the size to restore.
        if (!window || fullscreen ||
            (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED))) {
            return;
        }
        SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
        SDL_GetWindowSize(window, &windowed.width, &windowed.height);
    }

    // A saved position is used only when the window's centre lands on a display (a monitor
    // may have gone since); the size is cut to that display.
    void FitToDisplays(int& x, int& y, int& w, int& h) const {
        if (x == kWindowCentered || y == kWindowCentered) return;
        const int displays = SDL_GetNumVideoDisplays();
        for (int i = 0; i < displays; ++i) {
            SDL_Rect r;
            if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) {
                continue;
            }
            // A 1000 by 800 window at 1800, 100 has its centre at 2300, 500. On a lone 1920-wide
            // display starting at 0 that misses, and the window is centred instead.
            SDL_Point centre{x + w / 2, y + h / 2};
            if (SDL_PointInRect(&centre, &r)) {
                w = std::min(w, std::max(r.w, 64));
                h = std::min(h, std::max(r.h, 64));
                return;
            }
        }
        x = y = kWindowCentered;
    }

    void SetRelative(bool on) {
        // Called each frame, so only a change reaches SDL. Pending look is dropped at a change,
        // keeping motion from one mode out of the other.
        if (on == relative) return;
        SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
        relative = on;
        mouseLook = {};
    }

    // Movement and look for this frame. Each device writes `move` only while it is used (and
    // zero once when it stops), so the on-screen joystick keeps working beside them.
    void ApplyDevices(float dt) {
        InputState& in = app.input();
        // Opposite keys cancel to 0, and normalizing makes W with D about (0.71, 0.71), no faster
        // than one key.
        Vec2 kb{(right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f),
                (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f)};
        if (kb.SqrLength() > 0) {
            in.move = kb.Normalized();
            in.analogMovement = false;
            keyboardMoving = true;
        } else if (keyboardMoving) {
            in.move = {};
            keyboardMoving = false;
        }
        Vec2 padMove{}, padLook{};
        for (auto& [id, c] : pads) {
            Vec2 m = Stick(c, SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY);
            Vec2 l = Stick(c, SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY);
            if (m.SqrLength() > padMove.SqrLength()) padMove = m;
            if (l.SqrLength() > padLook.SqrLength()) padLook = l;
        }
        if (padMove.SqrLength() > 0 && kb.SqrLength() == 0) {
            in.move = padMove;
            in.analogMovement = true;
            padMoving = true;
        } else if (padMoving) {
            // When the keyboard took over, `move` already holds its direction and must not be
            // zeroed.
            if (kb.SqrLength() == 0) in.move = {};
            in.analogMovement = false;
            padMoving = false;
        }
        // Mouse motion is already a distance for this frame, while a stick gives a rate and needs
        // dt: held fully over at 60 frames a second it adds 900 / 60 = 15 units. Unlike `move`,
        // `look` is written on every call, with zero when nothing moved.
        in.look = mouseLook + padLook * (kStickLookSpeed * dt);
        mouseLook = {};
    }

    void ApplyScreenRequests() {
        Screen& s = Screen::Get(app);
        // Relative mode needs the game's lock, the focus and no Alt, so Alt or switching away
        // frees the cursor without touching cursorLocked.
        SetRelative(s.cursorLocked && focused && !altHeld);
        if (s.fullScreen != fullscreen) {
            if (SDL_SetWindowFullscreen(window, s.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) ==
                0) {
                fullscreen = s.fullScreen;
                // Back from fullscreen: the size and place of before (not every desktop, nor a
                // window that opened fullscreen, brings them back by itself).
                if (!fullscreen) {
                    SDL_SetWindowSize(window, windowed.width, windowed.height);
                    if (windowed.x != kWindowCentered && windowed.y != kWindowCentered) {
                        SDL_SetWindowPosition(window, windowed.x, windowed.y);
                    }
                }
            } else {
                s.fullScreen = fullscreen;  // refused by the display: report the truth
            }
            RefreshSize();
        }
        // Comes after the switch, so that leaving fullscreen has asked for the old geometry before
        // it is read back.
        RememberWindowed();
    }
};

SdlWindowLoop::SdlWindowLoop(Application& app) : impl_(std::make_shared<Impl>(app)) {
    // A shared pointer in the hook would keep the window open for as long as the application keeps
    // the hook.
    std::weak_ptr<Impl> weak = impl_;
    // Drawing is the Render phase of the frame; a loop destroyed before its application
    // leaves a hook that does nothing.
    app.AddHook(Phase::Render, [weak] {
        auto m = weak.lock();
        if (!m || !m->drawThisFrame || !m->renderer) return;
        m->renderer->Render(m->app, m->drawW, m->drawH, m->frameDt);
    });
}

SdlWindowLoop::~SdlWindowLoop() = default;

bool SdlWindowLoop::isOpen() const {
    return impl_->window != nullptr;
}

// Goes from SDL to window, context and renderer; a failure on the way closes whatever was made, so
// Open can be called again. Once a window is open, further calls return true and ignore `cfg`.
bool SdlWindowLoop::Open(const WindowConfig& cfg, std::string* error) {
    Impl& m = *impl_;
    if (m.window) return true;
    m.config = cfg;
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        m.Close();
        return false;
    };
    // Lets the click that focuses the window also reach the game; the second hint keeps a
    // fullscreen window from minimizing when it loses focus.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        return fail(std::string("no display: ") + SDL_GetError());
    }
    m.sdlStarted = true;
    int w = std::max(cfg.width, 64), h = std::max(cfg.height, 64);
    int x = cfg.x, y = cfg.y;
    // Must follow the start of SDL, since it asks for the displays, and precede the change of x
    // and y to SDL's own centring value.
    m.FitToDisplays(x, y, w, h);
    if (x == kWindowCentered || y == kWindowCentered) x = y = SDL_WINDOWPOS_CENTERED;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (cfg.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (cfg.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Desktop GL 3.3 core first, then GL ES 3.0 (the phone dialect) on the same shaders.
    struct Attempt {
        int profile, major, minor;
    };
    const Attempt desktop{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, es{SDL_GL_CONTEXT_PROFILE_ES, 3, 0};
    for (Attempt a : {cfg.gles ? es : desktop, cfg.gles ? desktop : es}) {
        // Attributes must be set before the window is made, as SDL picks the pixel format then;
        // each attempt therefore starts with a new window.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
        m.window = SDL_CreateWindow(cfg.title.c_str(), x, y, w, h, flags);
        if (!m.window) continue;
        m.context = SDL_GL_CreateContext(m.window);
        if (m.context) break;
        SDL_DestroyWindow(m.window);
        m.window = nullptr;
    }
    if (!m.window || !m.context)
        return fail(std::string("no OpenGL 3.3 or ES 3.0: ") + SDL_GetError());
    SDL_GL_MakeCurrent(m.window, m.context);
    m.vsyncOn = cfg.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!cfg.vsync) SDL_GL_SetSwapInterval(0);
    m.fullscreen = cfg.fullscreen;
    // Matches the wish to the fact, so the first frame does not switch the window out of the mode
    // it opened in.
    Screen::Get(m.app).fullScreen = cfg.fullscreen;
    // Until the window is first seen windowed, the size and place it was asked for.
    m.windowed = {x == SDL_WINDOWPOS_CENTERED ? kWindowCentered : x,
                  y == SDL_WINDOWPOS_CENTERED ? kWindowCentered : y, w, h, false};
    m.RememberWindowed();
    m.renderer = std::make_unique<gl::GlRenderer>();
    std::string font = cfg.font.empty() ? m.app.prefs().GetString("font") : cfg.font;
    std::string why;
    if (!m.renderer->Init(font, &why)) return fail("renderer: " + why);
    m.RefreshSize();
    LOG_INFO("window {}x{} ({}x{} pixels), {}", m.winW, m.winH, m.drawW, m.drawH, glDescription());
    return true;
}

// Events come first, then mode changes, then devices, so that Step sees this frame's input under
// the current cursor mode. Returns false once quit is asked for or when no window is open, though
// the frame in which the quit arrives is still stepped in full.
bool SdlWindowLoop::Frame(double dt, bool draw) {
    Impl& m = *impl_;
    if (!m.window) return false;
    m.PumpEvents();
    m.ApplyScreenRequests();
    m.ApplyDevices(static_cast<float>(dt));
    m.drawThisFrame = draw;
    m.frameDt = static_cast<float>(dt);
    m.app.Step(dt);
    m.drawThisFrame = false;
    // The request waits for a frame that is drawn, and is cleared before the callback so one F12
    // gives one picture.
    if (draw && m.screenshotWanted) {
        m.screenshotWanted = false;
        Screen& s = Screen::Get(m.app);
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        if (s.onScreenshot && ReadFrame(rgba, w, h)) {
            m.app.Guard("onScreenshot", nullptr, [&] { s.onScreenshot(rgba, w, h); });
        }
    }
    if (draw) SDL_GL_SwapWindow(m.window);
    return !m.quit;
}

void SdlWindowLoop::Run() {
    Impl& m = *impl_;
    if (!m.window) return;
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    double dt = 1.0 / 60.0;
    while (!m.quit) {
        if (!Frame(dt)) break;
        Uint64 now = SDL_GetPerformanceCounter();
        double spent = static_cast<double>(now - last) / static_cast<double>(freq);
        if (!m.vsyncOn && m.config.maxFps > 0) {
            double budget = 1.0 / m.config.maxFps;
            // SDL_Delay takes whole milliseconds, so the wait is cut down: at 60 fps with 4 ms
            // spent, 12.67 becomes 12. The time is read again because dt must include the wait.
            if (spent < budget) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
            now = SDL_GetPerformanceCounter();
            spent = static_cast<double>(now - last) / static_cast<double>(freq);
        }
        last = now;
        // A long stall counts as at most 0.25 s, so the game does not leap ahead; the lower bound
        // keeps dt above zero.
        dt = std::clamp(spent, 1e-4, 0.25);
    }
}

void SdlWindowLoop::Quit() {
    impl_->quit = true;
}

// Draws the scene again with a zero time step instead of reading the shown buffer, whose contents
// are undefined after a swap. Step is not called, so the game does not advance. `width` and
// `height` are set even when reading the pixels then fails.
bool SdlWindowLoop::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
    Impl& m = *impl_;
    if (!m.window || !m.renderer) return false;
    m.renderer->Render(m.app, m.drawW, m.drawH, 0.0f);
    glFinish();
    width = m.drawW;
    height = m.drawH;
    return gl::GlRenderer::ReadPixels(width, height, rgba);
}

bool SdlWindowLoop::SaveScreenshot(const std::string& path, std::string* error) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadFrame(rgba, w, h)) {
        if (error) *error = "the frame could not be read back";
        return false;
    }
    return WritePng(path, w, h, rgba, error);
}

WindowPlacement SdlWindowLoop::placement() const {
    const Impl& m = *impl_;
    if (!m.window) {
        return {m.config.x, m.config.y, m.config.width, m.config.height, m.config.fullscreen};
    }
    // The geometry is the windowed one even in fullscreen, so a saved placement knows what to come
    // back to.
    WindowPlacement p = m.windowed;
    p.fullscreen = m.fullscreen;
    return p;
}

int SdlWindowLoop::drawableWidth() const {
    return impl_->drawW;
}
int SdlWindowLoop::drawableHeight() const {
    return impl_->drawH;
}
// Null until Open has got as far as the renderer; the loop keeps ownership.
gl::GlRenderer* SdlWindowLoop::renderer() {
    return impl_->renderer.get();
}

std::string SdlWindowLoop::glDescription() const {
    // Without a context there is nothing to ask; with one, glGetString can still return null on an
    // error, which reads as "?".
    if (!impl_->context) return "no GL";
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_VERSION) + ", " + str(GL_RENDERER);
}

}  // namespace eng

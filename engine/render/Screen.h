// The screen as game code sees it: window size, fullscreen, the cursor capture of play mode,
// what Escape or losing focus does, and which keys press which on-screen buttons. Headless it
// keeps the values (1280 x 720, never focused away), so the same game code runs in both.
// The windowed loop reads the requests every frame and writes the size back.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Application.h"

namespace eng {

class Screen : public Service {
  public:
    explicit Screen(Application&) {}
    // The screen of the current application (created on first use).
    static Screen& Get();
    static Screen& Get(Application& app) { return app.GetService<Screen>(); }

    int width = 1280;         // drawable pixels, written by the window
    int height = 720;         // drawable pixels, written by the window
    float dpiScale = 1.0f;    // drawable pixels per window point (2 on a high-DPI screen)
    bool windowed = false;    // true while a real window shows the game
    bool fullScreen = false;  // the game may set it; F11 toggles it too

    // Play mode: the cursor is hidden and mouse motion turns the camera (holding Alt frees it
    // for the on-screen controls). Menus release it.
    bool cursorLocked = false;

    // Called on Escape, on a gamepad's Start and when the window loses focus during play
    // (the game opens its settings panel). Unset: nothing happens.
    std::function<void()> onPause;
    // Called on Enter and Space (Space also jumps): the game closes the dialog in front, if any.
    std::function<void()> onConfirm;

    // Called with the frame just drawn (RGBA8 rows from the top) when the player presses F12
    // in a window. Unset: F12 does nothing.
    std::function<void(const std::vector<uint8_t>& rgba, int width, int height)> onScreenshot;

    // Key name -> on-screen button object name. Key names are SDL's ("1", "Q", "Tab"), plus
    // "MouseLeft", "MouseRight" and the gamepad's "PadX", "PadY", "PadLB", "PadRB". A key press
    // clicks a Button of that name, or holds an InputButton of that name while the key is down.
    std::map<std::string, std::string> actionKeys;
    void BindKey(const std::string& key, const std::string& buttonName) {
        actionKeys[key] = buttonName;
    }
};

}  // namespace eng

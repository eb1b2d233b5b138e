// Presses the menus' buttons by name, the way a person would, one after another: what starts
// every match (hub, side, character, loadout, start) and what brings a screenshot to a menu.
// Headless runs press synchronously through MenuHand; in a window the MenuPilot behaviour
// presses one button per step as frames go by.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class Application;
class HeadlessLoop;
}  // namespace eng

namespace app {

struct MatchOptions;

// The buttons from the hub to the start of a match: "start_btn", the side, "into_btn", the
// character, each loadout prop, "start_game_btn".
std::vector<std::string> StartPresses(const MatchOptions& options);
// The buttons from the hub to a menu state: hub, side, characters, character-store,
// prop-store, sign-in, chests, settings. False for an unknown state.
bool MenuStatePresses(const std::string& state, bool hider, std::vector<std::string>& presses);

// Headless: presses now, running frames of `loop` until each button shows.
class MenuHand {
  public:
    MenuHand(eng::Application& app, eng::HeadlessLoop& loop) : app_(app), loop_(loop) {}
    // Waits up to `patience` seconds for an active button of that name, presses it once and
    // lets a few frames pass. True when the press fired.
    bool Press(const std::string& name, double patience = 5.0);
    // True when an active, pressable button of that name exists now.
    bool Pressable(const std::string& name) const;
    // Lets `seconds` of game time pass.
    void Wait(double seconds);

  private:
    eng::Application& app_;
    eng::HeadlessLoop& loop_;
};

// In a window: presses `presses` in order, `gap` seconds apart, each as soon as it shows.
class MenuPilot : public eng::Behaviour {
  public:
    std::deque<std::string> presses;
    float gap = 0.4f;  // seconds of real time between two presses [limit: >= 0]

    void Update() override;

  private:
    float wait_ = 0.0f;
};

// A pilot on an object that survives scene loads.
MenuPilot* AddMenuPilot(eng::Application& app, const std::vector<std::string>& presses);

}  // namespace app

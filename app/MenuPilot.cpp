/*
 * Turns a match's choices or a menu state into an ordered list of button names, and presses such
 * buttons by name in two ways. MenuHand drives the loop itself: it runs frames until a button is
 * found, clicks it and lets the menu settle, so its caller gets the outcome at once. MenuPilot
 * works from inside the running application, taking names off the front of its queue as Update is
 * called.
 */
#include "app/MenuPilot.h"

#include "app/MatchRunner.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace app {

// The order follows the menus, since each press opens the place where the next button shows. A
// hunter with character 5 and no props gives start_btn, choice_hunter_btn, into_btn, role_5,
// start_game_btn.
std::vector<std::string> StartPresses(const MatchOptions& o) {
    std::vector<std::string> out = {"start_btn", o.hider ? "choice_hider_btn" : "choice_hunter_btn",
                                    "into_btn", "role_" + std::to_string(o.character)};
    for (const std::string& key : o.props) out.push_back(key);
    out.push_back("start_game_btn");
    return out;
}

// The list is cleared first, so an unknown state returns false with an empty list, while "hub"
// returns true with an empty list because nothing needs pressing.
bool MenuStatePresses(const std::string& state, bool hider, std::vector<std::string>& presses) {
    presses.clear();
    if (state == "hub") return true;
    if (state == "side") {
        presses = {"start_btn"};
        // A hider needs no second press for this state; only the hunter's side has to be chosen.
        if (!hider) presses.push_back("choice_hunter_btn");
    } else if (state == "characters") {
        presses = {"start_btn", hider ? "choice_hider_btn" : "choice_hunter_btn", "into_btn"};
    } else if (state == "character-store") {
        presses = {"character_store_btn"};
    } else if (state == "prop-store") {
        presses = {"store_btn"};
    } else if (state == "sign-in") {
        presses = {"sign_btn"};
    } else if (state == "chests") {
        presses = {"treasure_btn"};
    } else if (state == "settings") {
        presses = {"hub_setting_btn"};
    } else {
        return false;
    }
    return true;
}

bool MenuHand::Pressable(const std::string& name) const {
    eng::ui::Button* b = eng::ui::FindButton(app_, name);
    return b && b->interactable;
}

// The wait ends once the button is found, even if it is not interactable, and its outcome is not
// used: the click alone decides the result. The six frames run after a failed click too.
bool MenuHand::Press(const std::string& name, double patience) {
    loop_.RunUntil([&] { return eng::ui::FindButton(app_, name) != nullptr; }, patience);
    const bool fired = eng::ui::ClickButton(app_, name);
    loop_.RunFrames(6);
    return fired;
}

void MenuHand::Wait(double seconds) {
    const double until = app_.time() + seconds;
    // The clock test should end the run; the extra second only keeps the limit from cutting it
    // short, as in 1.8 for a wait of 0.8.
    loop_.RunUntil([&] { return app_.time() >= until; }, seconds + 1.0);
}

// The time starts again only after a click that fired. Once the gap has passed, the front name is
// therefore tried on each Update until its button answers, and later names wait behind it. The
// first press waits for the gap too.
void MenuPilot::Update() {
    if (presses.empty()) return;
    wait_ += eng::Time::unscaledDeltaTime();
    if (wait_ < gap) return;
    if (eng::ui::ClickButton(gameObject()->app(), presses.front())) {
        presses.pop_front();
        wait_ = 0.0f;
    }
}

MenuPilot* AddMenuPilot(eng::Application& app, const std::vector<std::string>& presses) {
    eng::GameObject* g = app.CreateObject("MenuPilot");
    g->DontDestroyOnLoad();
    auto* pilot = g->AddComponent<MenuPilot>();
    pilot->presses.assign(presses.begin(), presses.end());
    return pilot;
}

}  // namespace app

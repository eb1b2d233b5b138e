// The real content booted as the game boots it ("Main", the start-up hook), then the match
// scene "Game" loaded the way the character panel loads it, with the role chosen first.
#pragma once

#include <functional>
#include <string>

#include "content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/HeadlessLoop.h"
#include "game/framework/GameManager.h"

namespace scenetest {

// The first object named `name`, active or not, anywhere in the loaded scenes.
// The object with this name, inactive ones included; an active one wins when several share the
// name (the guide's and the settings panel's "cancel_btn").
inline eng::GameObject* FindAny(eng::Application& app, const std::string& name) {
    eng::GameObject* found = nullptr;
    eng::GameObject* inactive = nullptr;
    std::function<void(eng::Transform*)> walk = [&](eng::Transform* t) {
        if (found) return;
        if (t->gameObject()->name() == name) {
            if (t->gameObject()->activeInHierarchy()) {
                found = t->gameObject();
                return;
            }
            if (!inactive) inactive = t->gameObject();
        }
        for (eng::Transform* c : t->children()) walk(c);
    };
    for (eng::GameObject* root : app.RootObjects()) walk(&root->transform());
    return found ? found : inactive;
}

struct GameScene {
    eng::Application app;
    eng::HeadlessLoop loop{app};

    explicit GameScene(bool hider = true, int hunterIndex = 4, int hideIndex = 0) {
        content::RegisterAll(app);
        app.LoadScene(content::kFirstScene);
        loop.RunFrames(3);
        GameManager* gm = GameManager::Instance;
        gm->isHidden = hider;
        gm->currentHunterIndex = hunterIndex;
        gm->currentHideIndex = hideIndex;
        app.LoadScene("Game");
        gm->FindGameSys();
        loop.RunFrames(1);
    }

    void Run(double seconds) {
        loop.RunFrames(static_cast<int64_t>(seconds / loop.frameSeconds() + 0.5));
    }
    eng::GameObject* Find(const std::string& name) { return FindAny(app, name); }
};

}  // namespace scenetest

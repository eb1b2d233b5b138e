/*
 * Keeps loading work as two stored steps, one for a scene and one for a template, which Update
 * calls each frame while they are set. A finishing step clears its own slot before it calls the
 * caller's callback, so that callback can start another load without having it wiped.
 */
#include "game/framework/ResSvc.h"

#include "engine/core/Application.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/framework/GameManager.h"
#include "game/match/LoadingPanel.h"

namespace {

LoadingPanel* CurrentLoadingPanel() {
    GameManager* gm = GameManager::Instance;
    return gm ? gm->loadingPanel : nullptr;
}

}  // namespace

void ResSvc::Update() {
    // Copies: a step removes itself while it runs.
    if (loadScenePrgCB) {
        auto step = loadScenePrgCB;
        step();
    }
    if (loadResPCB) {
        auto step = loadResPCB;
        step();
    }
}

void ResSvc::AsyncLoadScene(const std::string& sceneName, std::function<void()> loaded,
                            std::function<void()> /*PCB*/) {
    if (LoadingPanel* panel = CurrentLoadingPanel()) panel->SetWndState(true);
    std::shared_ptr<eng::AsyncOperation> op = eng::Application::Current().LoadSceneAsync(sceneName);
    loadScenePrgCB = [this, op, loaded = std::move(loaded)]() mutable {
        LoadingPanel* panel = CurrentLoadingPanel();
        float p = op->progress;
        if (panel) panel->SetProgress(p);
        if (p != 1.0f) {
            // The bar follows time, not the load: each frame closes 2 * deltaTime of the gap to 1,
            // so at deltaTime 0.1 it goes from 0.5 to 0.6. This replaces the raw progress set just
            // above.
            tempProgress = eng::mathf::Lerp(tempProgress, 1.0f, 2.0f * eng::Time::deltaTime());
            if (panel) panel->SetProgress(tempProgress);
            return;
        }
        // Keep the callback: clearing the step destroys this lambda and what it holds.
        auto done = std::move(loaded);
        loadScenePrgCB = nullptr;
        if (panel) panel->SetWndState(false);
        if (done) done();
    };
}

void ResSvc::LoadRes(const std::string& resName, eng::Transform* pos,
                     std::function<void(eng::GameObject*)> back) {
    // Templates build in one go; the request completes on the next frame's poll.
    eng::Ref<eng::GameObject> parent(pos ? pos->gameObject() : nullptr);
    // Remembers whether a parent was asked for, since the reference is empty both when none was
    // given and when the parent has been destroyed; only the second case abandons the load.
    bool hadParent = pos != nullptr;
    loadResPCB = [this, resName, parent, hadParent, back = std::move(back)]() mutable {
        auto done = std::move(back);
        loadResPCB = nullptr;
        eng::Transform* under = hadParent && parent ? &parent->transform() : nullptr;
        if (hadParent && !under) return;  // the parent went away meanwhile
        eng::GameObject* created = eng::Application::Current().Instantiate(resName, under);
        if (created && done) done(created);
    };
}

#include "game/menus/MainPanel.h"

#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "game/framework/ResSvc.h"
#include "game/framework/SoundManager.h"
#include "game/framework/SoundName.h"

void MainPanel::ReturnTo(eng::Application& app, MainPanel* menu) {
    eng::Ref<MainPanel> target(menu);
    auto loaded = [target] {
        if (target) target->SetWndState(true);
        if (SoundManager::instance) SoundManager::instance->PlayBgMusic(SoundName::mainBgm, 1.0f);
    };
    if (ResSvc::Instance) {
        ResSvc::Instance->AsyncLoadScene("Main", loaded);
    } else {
        app.LoadSceneAsync("Main")->completed = loaded;
    }
}

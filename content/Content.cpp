#include "content/Content.h"

#include "content/framework/GameManagerTemplate.h"
#include "content/framework/IconSprites.h"
#include "content/framework/MainScene.h"
#include "content/framework/SoundClips.h"
#include "content/game/GameScene.h"
#include "engine/core/Application.h"
#include "game/framework/Lancher.h"

namespace content {

void RegisterAll(eng::Application& app) {
    RegisterSoundClips(app);
    RegisterIconSprites(app);
    RegisterGameManagerTemplate(app);
    app.RegisterScene("Main", [](eng::Application& a) { BuildMainScene(a); });
    RegisterGameScene(app);  // the shipped match scene; RegisterGameScene(app, {true}) adds the
                             // developer's game-speed keys
    app.SetStartupHook([] { Lancher::Lanch(); });
}

}  // namespace content

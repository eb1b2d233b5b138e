/*
 * Hands the application its sounds, icons, manager template and scenes in one call, made before
 * LoadScene; the main scene's builder and the launcher go in as callbacks.
 */
#include "content/Content.h"

#include "content/framework/GameManagerTemplate.h"
#include "content/framework/IconSprites.h"
#include "content/framework/MainScene.h"
#include "content/framework/SoundClips.h"
#include "content/game/GameScene.h"
#include "engine/core/Application.h"
#include "game/framework/Lancher.h"

namespace content {

void RegisterAll(eng::Application& app, bool devTools) {
    RegisterSoundClips(app);
    RegisterIconSprites(app);
    RegisterGameManagerTemplate(app);
    // This literal must stay equal to kFirstScene, the name callers pass to LoadScene.
    app.RegisterScene("Main", [](eng::Application& a) { BuildMainScene(a); });
    GameSceneOptions game;
    game.dev = devTools;
    RegisterGameScene(app, game);
    app.SetStartupHook([] { Lancher::Lanch(); });
}

}  // namespace content

// The match scene "Game": the school (a courtyard in front of a building with a corridor and four
// rooms, about 60 x 40 m), its five cipher machines with their arrival and patrol points, the
// school gate, the spawn points, the human's character "PlayerArmature" with its controls, four
// AI students, the AI hunter "Enemy", the match controller "GameSys", the intro cut-scene, the
// main camera and the scene's overlays. Everything is built by code, the way a level designer
// would place it, from the tables in SchoolLevel.h.
//
// Costs: building the scene makes about 600 objects and a few dozen meshes (the meshes once per
// process); the nav mesh is baked by the engine right after the build (20-40 ms).
#pragma once

namespace eng {
class Application;
}

namespace content {

struct GameSceneOptions {
    bool dev = false;  // adds the developer's game-speed keys (TimeController)
};

// Registers the scene "Game" and the templates it instantiates ("Effect/Smoke").
void RegisterGameScene(eng::Application& app, const GameSceneOptions& options = {});
// Builds the scene into `app` (the registered builder calls this).
void BuildGameScene(eng::Application& app, const GameSceneOptions& options = {});

}  // namespace content

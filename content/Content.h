// What the game's assets would hold: scenes, templates, sprites and clips, registered with the
// application before the first scene loads.
#pragma once

namespace eng {
class Application;
}

namespace content {

// Registers every scene ("Main", "Game"), template and asset, and the start-up hook.
// `devTools` adds the developer's game-speed keys to the match scene (A slower, S faster,
// D normal); the shipped game leaves them out, as those are movement keys on a desktop.
void RegisterAll(eng::Application& app, bool devTools = false);

// The first scene of the application.
inline constexpr const char* kFirstScene = "Main";

}  // namespace content

// What the game's assets would hold: scenes, templates, sprites and clips, registered with the
// application before the first scene loads.
#pragma once

namespace eng {
class Application;
}

namespace content {

// Registers every scene ("Main", "Game"), template and asset, and the start-up hook.
void RegisterAll(eng::Application& app);

// The first scene of the application.
inline constexpr const char* kFirstScene = "Main";

}  // namespace content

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

#include "content/game/Actors.h"
#include "engine/core/Math.h"
#include "game/ai/hiders/AIPlayerType.h"

namespace eng {
class Application;
class GameObject;
}  // namespace eng

namespace content {

struct GameSceneOptions {
    bool dev = false;  // adds the developer's game-speed keys (TimeController)
};

// One AI student of the scene, in the order the match reads them.
struct StudentSeat {
    const char* name;
    const char* body;  // named in the tips ("崔西已倒地!")
    int character;     // catalogue id
    AIPlayerType skill;
};

// Who plays the AI in the match scene: the builders of the hunter "Enemy" and of a student.
struct MatchCast {
    void (*hunter)(eng::Application& app, eng::Vec3 at, float yawDegrees, int characterId,
                   const actors::Effects& fx) = nullptr;
    eng::GameObject* (*student)(eng::Application& app, const StudentSeat& seat, eng::Vec3 at,
                                float yawDegrees) = nullptr;
    // What the pair needs on the human's character (called once it is built; may be absent).
    void (*human)(eng::Application& app, eng::GameObject* character) = nullptr;
};

// The direct-switch pair (EnemyAI and AiPlayer).
MatchCast DirectCast();

// Registers the scene "Game" and the templates it instantiates ("Effect/Smoke"). The AI that
// plays is the one chosen in the preference store (AiGeneration) when the scene is built.
void RegisterGameScene(eng::Application& app, const GameSceneOptions& options = {});
// Builds the scene into `app` with the direct-switch pair.
void BuildGameScene(eng::Application& app, const GameSceneOptions& options = {});
// Builds the scene into `app` with `cast` playing the AI.
void BuildGameScene(eng::Application& app, const GameSceneOptions& options, const MatchCast& cast);

}  // namespace content

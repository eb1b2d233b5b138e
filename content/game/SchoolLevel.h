// The school of the match, as a table: the rooms, the walls with their doors, the furniture, and
// the places the match needs (machines with their arrival and patrol points, the gate, the spawn
// points). Coordinates are metres, x east, z north, the floor at y = 0; the school spans
// x -30..30 and z -20..20.
//
//   z 20 +--------------+--------------+--------------+--------------+
//        | class one M0 | music room   | class two M1 | lab       M4 |
//   z  8 +----door------+----door------+----door------+----door------+
//        |                      corridor                             |
//   z  4 +-------door-----------------door-----------------door------+
//        |                         courtyard                      M2 |
//        +------+                                                    |
//        | shed |  (hider spawn)      M3            gate             |
//   z-20 +------+--------------------------------[EndPoint]----------+
//       x-30                                0                        x30
//
// Doors are at least 2.4 m wide (1.6 m of walkable width for a 0.4 m agent). Each machine
// stands with its back to the outer fence, so its open face (and its arrival point) is the one
// the students walk up to. The hider spawn lies in the storeroom of the courtyard's south-west
// corner: a dead end, away from every route between machines, where a student who keeps still
// usually sees out the clock.
#pragma once

#include <array>

#include "engine/core/Math.h"

namespace eng {
class Application;
class GameObject;
}  // namespace eng

namespace content::school {

// One cipher machine and the two points that pair with it.
struct MachineSpot {
    const char* name;    // object name under "Machine", unique
    eng::Vec3 position;  // the machine's foot, centre of its base
    float yaw;           // degrees; its open face looks along this heading
    eng::Vec3 arrival;   // where a student counts as arrived at it (1 m in front)
    eng::Vec3 patrol;    // the hunter's patrol point for it
};

inline constexpr int kMachineCount = 5;
// In patrol order: patrol point i pairs with machine i.
const std::array<MachineSpot, kMachineCount>& Machines();

// Spawn of a human hider (the storeroom) and of a human hunter (the courtyard).
eng::Vec3 HiderSpawn();
eng::Vec3 HunterSpawn();
// Where the AI hunter waits for the start (the courtyard) and the four AI students stand
// (in the building).
eng::Vec3 HunterAiStart();
const std::array<eng::Vec3, 4>& AiStudentStarts();
// The exit trigger in front of the school gate.
eng::Vec3 GatePosition();
eng::Vec3 GateTriggerSize();

// The crowns of the courtyard's trees (leaves only, no collider): the follow camera looks past
// them.
struct TreeCrown {
    eng::Vec3 centre;  // world metres
    float radius;      // metres
};
const std::array<TreeCrown, 5>& TreeCrowns();
// The inside of the outer fence, and the height the camera stays under.
inline constexpr eng::Vec3 kInsideMin{-29.6f, 0.3f, -19.6f};
inline constexpr eng::Vec3 kInsideMax{29.6f, 14.0f, 19.6f};

// Builds the static level under a new root "School": floors, walls, doors, furniture and the sun.
eng::GameObject* BuildSchool(eng::Application& app);

}  // namespace content::school

// A cipher machine. Hiders decode ("repair") it by standing at it: each repairing frame adds
// 0.5 progress per second (1 under the intelligence pill, whoever repairs); above `repairTime`
// the machine is decoded and reports once to the match controller. Progress stays when a repair
// stops, so a second repairer continues where the first left off. A machine needs 40 s of repair
// by default, 20 s under the pill.
//
// The machine's object is on layer "Machine" with tag "Machine"; its trigger sphere (radius 1)
// is what the human's character reacts to.
#pragma once

#include <string>

#include "game/character/Interactable.h"

namespace eng {
class GameObject;
class SphereCollider;
class Outline;
}  // namespace eng

class Machine : public Interactable {
  public:
    float repairTime = 20.0f;                      // progress needed
    float repairTimer = 0.0f;                      // progress made; kept when a repair stops
    eng::SphereCollider* checkCollider = nullptr;  // trigger sphere added at start (radius 1)
    eng::Outline* outlinable = nullptr;            // the machine's outline, off once decoded
    bool RepairComplete = false;                   // decoded
    bool isStart = false;                          // a repair is running
    eng::GameObject* repairPlayer = nullptr;  // the current repairer (human or AI), at most one
    float repairSpeed = 1.0f;                 // progress per second, recomputed each frame
    bool isRepaired = false;                  // some repair has started here

    void Start() override;
    void Update() override;

    // `repairer` starts repairing (replacing any earlier repairer) and the hunter AI hears it.
    void StartRepair(eng::GameObject* repairer);
    // The repair stops; progress stays.
    void StopRepair();

  private:
    void Complete();
    std::string decodedBy_;  // "human" or "ai": who was repairing when it was decoded
};

// The rescue of a downed AI team-mate: on every AI hider. The human hider who stands by and
// presses heal cures it in `cureTime` seconds; breaking off loses the progress. The AI hider's
// own self-revive ends through CureOver too.
#pragma once

#include <string>

#include "game/character/Interactable.h"

class AiPlayer;

class AiInteractable : public Interactable {
  public:
    AiPlayer* aiplayer = nullptr;  // the AI hider of the same object, fetched at start
    float cureTime = 10.0f;        // seconds of healing needed [limit: > 0]
    float cureTimer = 0.0f;        // seconds healed so far
    bool isCuring = false;         // a heal is running

    void Start() override;
    // Counts the heal while it runs; at `cureTime` the hider is back on its feet.
    void Update() override;
    // The human pressed heal: the hider stops, faces the human, the cure and its bar start.
    void Interact() override;
    // Healing ended early: a still downed hider stays down and the progress is lost.
    void exitInteract() override;
    // Gets `aiplayer` back on its feet with 3 health points and sends it searching again.
    void CureOver(AiPlayer* aiplayer);

  private:
    std::string revivedTip_;  // the tip a revive shows, built in room made at the start
};

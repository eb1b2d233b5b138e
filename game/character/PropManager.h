// The effects of the six in-match props (one PropManager in the match scene). The prop buttons
// of CharacterManager call the operation of the key pressed:
//   "bloodBag"           BloodBag           hider: one more life point, health bar raised
//   "speedShoes"         SpeedShoes         walking speed 10 for 5 s (a second use restarts it)
//   "perspectivePowder"  PerspectivePowder  outlines of the opponents for 5 s
//   "flashCamera"        FlashCamera        photo pose; the AI hunter is dazzled for 4 s
//   "ITill"              ITill              every machine decodes twice as fast for 20 s
//   "invisibleClothes"   InvisibleClothes   the player turns translucent for 5 s
// Timed effects end through delayed calls named after their end operation. The speed shoes
// cancel a pending end first; the powder, the pill and the cloak schedule one more end on
// every use, and the first end that comes due ends the effect.
//
// Costs: nothing per frame; each use touches a handful of objects.
#pragma once

#include "engine/core/Component.h"

class PlayerStatusPanel;

class PropManager : public eng::Behaviour {
  public:
    static PropManager* Instance;
    PlayerStatusPanel* playerStatusPanel =
        nullptr;               // the status panel (scene; else the game manager's)
    bool playerModel = false;  // copy of GameManager.isHidden taken at start: the human hides

    static constexpr float kSpeedShoesSpeed = 10.0f;   // walking speed with the shoes, m/s
    static constexpr float kSpeedAfterShoes = 6.0f;    // walking speed once they wear off, m/s
    static constexpr float kSpeedShoesSeconds = 5.0f;  // length of the shoes
    static constexpr float kPowderSeconds = 5.0f;      // length of the revealing powder
    static constexpr float kFlashSeconds = 4.0f;       // the flash's stun of the AI hunter
    static constexpr float kPillSeconds = 20.0f;       // length of the intelligence pill

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Hider: one more life point and a fuller health bar. As the hunter nothing happens.
    void BloodBag();
    // Walking speed 10 for 5 s; a second use within the 5 s restarts them.
    void SpeedShoes();
    // Walking speed 6 and no sprint from the shoes.
    void EndSpeedShoes();
    // Hider: the AI hunter's outline on; hunter: every AI hider's outline on; 5 s.
    void PerspectivePowder();
    // The same outlines off.
    void EndPerspectivePowder();
    // The photo pose; the AI hunter stops and is dazzled for 4 s.
    void FlashCamera();
    // Ends the flash (the hunter ends its own stun): nothing to do.
    void EndFlashCamera();
    // Machines decode at 1 instead of 0.5 per second for 20 s.
    void ITill();
    void EndITill();
    // The invisibility cloak (CharacterManager.Invisible, which ends it after 5 s).
    void InvisibleClothes();
    // The human hider got up: its health bar on the status panel is refilled. Hunter: nothing.
    void Revive();

  private:
    PlayerStatusPanel* StatusPanel() const;
    // The outlines that the powder shows for the human's role.
    void SetPowderOutlines(bool on);
};

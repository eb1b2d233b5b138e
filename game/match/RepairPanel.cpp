/*
 * Polls the character every frame while open: the bar takes the decoded share of its current
 * machine, and the panel switches itself off once machine, repair or life is gone.
 */
#include "game/match/RepairPanel.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/character/CharacterManager.h"
#include "game/character/Machine.h"

void RepairPanel::OnEnable() {
    isRepair = true;
}

void RepairPanel::Update() {
    if (!isRepair) return;
    CharacterManager* cm = CharacterManager::Instance;
    Machine* machine = cm ? cm->currentMachine : nullptr;
    if (!machine || !cm->repair || cm->death) {
        gameObject()->SetActive(false);
        return;
    }
    if (image_Prg) {
        // A repairTime of 0 or less counts as done; 15 of 60 gives 0.25.
        const float fill = machine->repairTime > 0 ? machine->repairTimer / machine->repairTime : 1;
        image_Prg->SetFillAmount(std::min(fill, 1.0f));
    }
}

void RepairPanel::OnDisable() {
    // Torn down with its objects: the bar below may be gone already.
    if (gameObject()->isDestroying()) return;
    if (image_Prg) image_Prg->SetFillAmount(0.0f);
    isRepair = false;
}

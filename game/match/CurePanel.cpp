#include "game/match/CurePanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/character/AiInteractable.h"
#include "game/character/CharacterManager.h"

void CurePanel::SetCureTime() {
    CharacterManager* cm = CharacterManager::Instance;
    ai = cm ? cm->aiInteractable : nullptr;
    if (ai) CureTotalTime = ai->cureTime;
}

void CurePanel::Update() {
    if (!ai || !ai->isCuring) {
        // The cure stopped (or never was): the bar goes at once.
        gameObject()->SetActive(false);
        return;
    }
    if (image_Prg && CureTotalTime > 0) image_Prg->SetFillAmount(ai->cureTimer / CureTotalTime);
}

void CurePanel::OnDisable() {
    // Torn down with its objects: the bar below may be gone already.
    if (gameObject()->isDestroying()) return;
    if (image_Prg) image_Prg->SetFillAmount(0.0f);
}

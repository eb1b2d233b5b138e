/*
 * Shows reviveTime as a share of the length noted by ShowDeathPanel, which must therefore run
 * before HideDeathPanel writes that length back.
 */
#include "game/match/RevivePanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/character/CharacterManager.h"

void RevivePanel::Update() {
    CharacterManager* cm = CharacterManager::Instance;
    // At 0.01 or less the bar stops following; ShowDeathPanel sets it to 1, which lets it run
    // again.
    if (!isDeathing || !cm || !image_Prg || image_Prg->fillAmount() <= 0.01f) return;
    image_Prg->SetFillAmount(countNum > 0 ? cm->reviveTime / countNum : 0.0f);
}

void RevivePanel::ShowDeathPanel() {
    gameObject()->SetActive(true);
    if (image_Prg) image_Prg->SetFillAmount(1.0f);
    isDeathing = true;
    if (CharacterManager::Instance) countNum = CharacterManager::Instance->reviveTime;
}

void RevivePanel::HideDeathPanel() {
    gameObject()->SetActive(false);
    if (image_Prg) image_Prg->SetFillAmount(1.0f);
    isDeathing = false;
    if (CharacterManager::Instance) CharacterManager::Instance->reviveTime = countNum;
}

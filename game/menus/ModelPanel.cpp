/*
 * Keeps the chosen side in the GameManager and mirrors it in the alpha of two images. Both choices
 * pass through Choose, so flag and images change together. Enabling the panel chooses hider again,
 * which overwrites an earlier hunter choice.
 */
#include "game/menus/ModelPanel.h"

#include "engine/ui/Image.h"
#include "engine/ui/Tween.h"
#include "game/framework/GameManager.h"
#include "game/menus/CharacterPanel.h"

void ModelPanel::Start() {
    WindowManager::Start();
    modelPanel = this;
}

void ModelPanel::OnEnable() {
    ChoicePlayer();
}

void ModelPanel::Choose(bool hider) {
    if (player) eng::ui::FadeTo(player, hider ? 1.0f : 0.5f, 0.3f);
    if (enemy) eng::ui::FadeTo(enemy, hider ? 0.5f : 1.0f, 0.3f);
    if (GameManager::Instance) GameManager::Instance->isHidden = hider;
}

void ModelPanel::ChoicePlayer() {
    Choose(true);
}

void ModelPanel::ChoiceEnemy() {
    Choose(false);
}

void ModelPanel::CloseModelPanel() {
    SetWndState(false);
}

void ModelPanel::IntoChoiceCharPanel() {
    SetWndState(false);
    if (characterPanel) characterPanel->SetWndState(true);
}

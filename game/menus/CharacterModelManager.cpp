/*
 * Keeps a table of child models and switches between them by hiding all and then activating the
 * requested one. Awake claims the static instance, Start fills the table and shows the current
 * character, and OnDestroy gives the claim up, so callers check instance for null first.
 */
#include "game/menus/CharacterModelManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/framework/EventListener.h"
#include "game/framework/GameManager.h"
#include "game/framework/PathData.h"

CharacterModelManager* CharacterModelManager::instance = nullptr;

void CharacterModelManager::Awake() {
    if (instance && instance != this) {
        gameObject()->app().Destroy(gameObject());
        return;
    }
    instance = this;
}

void CharacterModelManager::Start() {
    // A duplicate that Awake has sent to be destroyed must not fill a table or switch models.
    if (instance != this) return;
    modelDic.clear();
    AddCharacterModel();
    if (GameManager* gm = GameManager::Instance) {
        ShowCharacterModel(gm->isHidden ? gm->currentHideIndex : gm->currentHunterIndex);
    }
}

void CharacterModelManager::OnDestroy() {
    // Only the owner clears the pointer; a duplicate going away must leave the live manager
    // registered.
    if (instance == this) instance = nullptr;
}

void CharacterModelManager::AddCharacterModel() {
    if (!characterParent) return;
    eng::Transform& parent = characterParent->transform();
    for (int k = 0; k < parent.childCount(); ++k) {
        modelDic[k] = parent.GetChild(k)->gameObject();
    }
}

void CharacterModelManager::HideAllCharacterModel() {
    if (!characterParent) return;
    eng::Transform& parent = characterParent->transform();
    for (int k = 0; k < parent.childCount(); ++k)
        parent.GetChild(k)->gameObject()->SetActive(false);
}

void CharacterModelManager::ShowCharacterModel(int i) {
    HideAllCharacterModel();
    auto it = modelDic.find(i);
    if (it == modelDic.end() || !it->second) return;
    it->second->SetActive(true);
    EventListener::Dispatch(PathData::Event_ChangeCharacter, i);
}

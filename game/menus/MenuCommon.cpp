/*
 * Puts the shared managers behind null checks, so menu code can call these helpers before the
 * managers exist: a missing one turns the call into a no-op or a nullptr result.
 */
#include "game/menus/MenuCommon.h"

#include "engine/core/GameObject.h"
#include "game/adverts/ADManager.h"
#include "game/framework/AssetManager.h"
#include "game/framework/GameManager.h"
#include "game/framework/SoundManager.h"
#include "game/framework/SoundName.h"

namespace menus {

PlayerData* Save() {
    // Callers must test the result, since the manager may exist while its playerData is still
    // null.
    return GameManager::Instance ? GameManager::Instance->playerData : nullptr;
}

void Effect(const std::string& name) {
    if (SoundManager::instance) SoundManager::instance->PlayEffect(name, 0.7f);
}

void Click() {
    Effect(SoundName::click);
}

std::shared_ptr<eng::ui::Sprite> Icon(const std::string& path) {
    return AssetManager::instance ? AssetManager::instance->GetIconSprite2D(path) : nullptr;
}

void RewardedVideo(std::function<void()> reward) {
    // Without a bridge the reward is dropped uncalled, so a caller must not count on it having
    // run.
    if (ADManager::_instance) ADManager::_instance->showVideo(std::move(reward));
}

void Interstitial() {
    if (ADManager::_instance) ADManager::_instance->showInsert();
}

void Show(eng::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

}  // namespace menus

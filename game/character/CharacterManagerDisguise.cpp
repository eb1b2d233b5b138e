// CharacterManager's disguise half: changing into the forms and the scene's props, copies of
// objects, back to human form, invisibility and the camera pivot of a form. The rest of the
// class is in CharacterManager.cpp.
#include "game/character/CharacterManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "game/adverts/ADManager.h"
#include "game/ai/hunter/EnemyAI.h"
#include "game/character/CharacterManagerShared.h"
#include "game/character/PropInteract.h"
#include "game/character/ThirdPersonController.h"
#include "game/framework/AssetManager.h"
#include "game/framework/SoundManager.h"
#include "game/framework/SoundName.h"

using character_manager::GameLayers;
using character_manager::PlayEffect;
using character_manager::SetOutline;
using character_manager::Show;

// ---- disguise

void CharacterManager::PlayChangeEffect() {
    if (body && body->transform().parent() && AssetManager::instance) {
        eng::GameObject* smoke = AssetManager::instance->GetEffect(
            "Smoke", nullptr, body->transform().parent()->position() + eng::Vec3{0.0f, 0.5f, 0.0f});
        // The puff is over after its particles die: back to the pool for the next change.
        if (smoke) {
            size_t slot = 0;
            while (slot < puffs_.size() && puffs_[slot].waiting) ++slot;
            if (slot == puffs_.size()) puffs_.emplace_back();
            puffs_[slot] = {smoke, true};
            Invoke("RecycleSmoke", kSmokeSeconds, [this, slot] {
                eng::GameObject* puff = puffs_[slot].smoke.get();
                puffs_[slot] = {};
                if (puff && AssetManager::instance) {
                    AssetManager::instance->RecycleEffect("Smoke", puff);
                }
            });
        }
    }
    PlayEffect(SoundName::deformation, 1.0f);
}

void CharacterManager::WarmChangeEffect() {
    AssetManager* assets = AssetManager::instance;
    if (!assets) return;
    puffs_.reserve(kWarmPuffs);
    eng::GameObject* made[kWarmPuffs] = {};
    for (eng::GameObject*& m : made) m = assets->GetEffect("Smoke", nullptr, eng::Vec3{});
    for (eng::GameObject* m : made) assets->RecycleEffect("Smoke", m);
}

void CharacterManager::HideForms() {
    for (eng::GameObject* form : propList) Show(form, false);
}

void CharacterManager::MaybeLoseHunter() {
    if (!EnemyAI::Instance) return;
    if (gameObject()->app().random().Range(0, 10) >= 5) EnemyAI::Instance->lockedPlayer = nullptr;
}

void CharacterManager::ChangeProp() {
    if (death || changeTime >= kChangeBlockedFrom) return;
    const bool bodyHidden = body && !body->activeSelf();
    const bool toHuman = bodyHidden || isProp;
    const bool formKnown = currentPropIndex >= 0 &&
                           currentPropIndex < static_cast<int>(propList.size()) &&
                           propList[static_cast<size_t>(currentPropIndex)];
    if (!toHuman && !formKnown) {
        LOG_WARN("no disguise form at {}", currentPropIndex);
        return;
    }
    PlayChangeEffect();
    // Only the player's own repair stops: a team-mate decoding there goes on.
    if (currentMachine && personController) personController->OutMachine();
    if (toHuman) {
        // A worn copy goes too, so the body never shows together with it.
        if (isObject) ReturnToAdultForm();
        HideForms();
        Show(body, true);
        isProp = false;
        changeTime = changeCD;
        SetPivotHeight(humanPivotHeight_);
        eng::Trace::Emit("disguise").Int("form", -1);
        return;
    }
    Show(body, false);
    isProp = true;
    Show(propList[static_cast<size_t>(currentPropIndex)], true);
    MaybeLoseHunter();
    changeTime = changeCD;
    SetPivotHeight(kPivotFormHeight);
    eng::Trace::Emit("disguise").Int("form", currentPropIndex);
}

void CharacterManager::SetChangeClick() {
    PropInteract* prop = currentPropInteract.get();
    if (!prop) return;
    // The prop leaves the level with its Interact; its trigger then sends no exit, so the
    // reach ends here.
    currentPropInteract = nullptr;
    SetOutline(prop, false);
    Show(sceneChange_btn, false);
    prop->Interact();
}

void CharacterManager::ChangePropByType(int propType) {
    if (death) return;
    if (propType < 0 || propType >= static_cast<int>(propList.size())) {
        LOG_WARN("no disguise form for prop type {}", propType);
        return;
    }
    if (changeNum > 0) {
        changeNum -= 1;
        ChangePropByScene(propType);
        return;
    }
    if (!ADManager::_instance) return;
    eng::Ref<CharacterManager> self(this);
    ADManager::_instance->showVideo(
        [self, propType] {
            // A video that ends after a knock-down (or after the match) changes nothing.
            if (CharacterManager* cm = self.get(); cm && !cm->death)
                cm->ChangePropByScene(propType);
        },
        nullptr);
}

void CharacterManager::ChangePropByScene(int propType) {
    if (propType < 0 || propType >= static_cast<int>(propList.size()) ||
        !propList[static_cast<size_t>(propType)]) {
        LOG_WARN("no disguise form for prop type {}", propType);
        return;
    }
    Show(sceneChange_btn, false);
    PlayChangeEffect();
    if (currentMachine && personController) personController->OutMachine();
    if (isObject) ReturnToAdultForm();
    HideForms();
    Show(body, false);
    isProp = true;
    Show(propList[static_cast<size_t>(propType)], true);
    currentPropIndex = propType;
    LOG_INFO("currentPropIndex:{}", currentPropIndex);
    MaybeLoseHunter();
    SetPivotHeight(kPivotFormHeight);
    eng::Trace::Emit("disguise").Int("form", propType);
}

void CharacterManager::ChangeHuman() {
    PlayChangeEffect();
    HideForms();
    Show(body, true);
    isProp = false;
    SetPivotHeight(humanPivotHeight_);
    eng::Trace::Emit("disguise").Int("form", -1);
}

void CharacterManager::ChangeSelectedObject() {
    eng::Collider* selected = selectedObj.get();
    if (!selected || !initialPos) return;
    eng::GameObject* original = selected->gameObject();
    eng::GameObject* copy = gameObject()->app().Instantiate(original, initialPos);
    if (!copy) {
        LOG_WARN("{} cannot be copied", original->name());
        return;
    }
    Show(ui_Interact, false);
    Show(ui_Resrt, true);
    if (inputs) inputs->interact = false;
    isObject = true;

    copy->transform().SetLocalPosition(eng::Vec3::Zero());
    copy->transform().SetLocalRotation(original->transform().rotation());
    copy->transform().SetLocalScale(original->transform().localScale());
    // The copy is part of the player now: the hunter's sight finds it on "Player", the aim
    // does not select it again, and it does not glow like the object under the aim.
    const int playerLayer = GameLayers().player;
    copy->SetTag("Player");
    copy->SetLayer(playerLayer);
    for (eng::Transform* child : copy->transform().children()) {
        child->gameObject()->SetLayer(playerLayer);
    }
    for (eng::Outline* outline : copy->GetComponentsInChildren<eng::Outline>(true)) {
        outline->SetEnabled(false);
    }

    // A form worn before goes: one appearance at a time.
    if (isProp) {
        HideForms();
        isProp = false;
        SetPivotHeight(humanPivotHeight_);
        eng::Trace::Emit("disguise").Int("form", -1);
    }
    Show(body, false);
    DropCopies(1);
}

void CharacterManager::DropCopies(int keep) {
    if (!initialPos) return;
    // Child 0 is the fixed point of the scene; copies follow it, the newest last. Older ones
    // leave the hierarchy at once, so a second copy in the same frame still counts right.
    while (initialPos->childCount() > 1 + keep) {
        eng::GameObject* old = initialPos->GetChild(1)->gameObject();
        old->transform().SetParent(nullptr);
        old->SetActive(false);
        gameObject()->app().Destroy(old);
    }
}

void CharacterManager::ReturnToAdultForm() {
    isObject = false;
    DropCopies(0);
    Show(ui_Resrt, false);
    Show(body, true);
}

void CharacterManager::InteravtButtonActive(bool active) {
    Show(ui_Interact, active);
}

void CharacterManager::ResetButtonActive(bool active) {
    Show(ui_Resrt, active);
}

eng::MeshRenderer* CharacterManager::ModelRenderer() {
    if (!skinMeshRender && currentGo && currentGo->transform().childCount() > 0) {
        skinMeshRender =
            currentGo->transform().GetChild(0)->gameObject()->GetComponent<eng::MeshRenderer>();
    }
    return skinMeshRender;
}

void CharacterManager::Invisible() {
    isInvisible = true;
    if (eng::MeshRenderer* r = ModelRenderer()) r->SetFloatOnAll("_AlphaScale", kInvisibleAlpha);
    // A second cloak within the 5 s adds a second end; the first one due ends the effect.
    Invoke("CancelInvisible", kInvisibleSeconds, [this] { CancelInvisible(); });
}

void CharacterManager::CancelInvisible() {
    isInvisible = false;
    if (eng::MeshRenderer* r = ModelRenderer()) r->SetFloatOnAll("_AlphaScale", 1.0f);
}

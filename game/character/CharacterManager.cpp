#include "game/character/CharacterManager.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/adverts/ADManager.h"
#include "game/ai/hiders/AiPlayer.h"
#include "game/ai/hunter/EnemyAI.h"
#include "game/character/AiInteractable.h"
#include "game/character/CharacterManagerShared.h"
#include "game/character/Interactable.h"
#include "game/character/Machine.h"
#include "game/character/PropInteract.h"
#include "game/character/PropManager.h"
#include "game/character/RaySelectObject.h"
#include "game/character/RepairMachine.h"
#include "game/character/ThirdPersonController.h"
#include "game/framework/AssetManager.h"
#include "game/framework/EventListener.h"
#include "game/framework/GameManager.h"
#include "game/framework/PathData.h"
#include "game/framework/SoundManager.h"
#include "game/framework/SoundName.h"
#include "game/match/CurePanel.h"
#include "game/match/GameSys.h"
#include "game/match/RevivePanel.h"

CharacterManager* CharacterManager::Instance = nullptr;

using character_manager::GameLayers;
using character_manager::Layers;
using character_manager::PlayEffect;
using character_manager::SetOutline;
using character_manager::Show;

namespace {

bool PlaysHider() {
    return GameManager::Instance && GameManager::Instance->isHidden;
}

void Tip(std::string_view text) {
    if (GameManager::Instance) GameManager::Instance->ShowMissonTips(text);
}

// The game manager's end of a match (it closes the match panels and opens the settlement).
template <class G>
void CallStopGame(G* gm) {
    // The test depends on G, so the call is compiled only if the type has a StopGame; outside a
    // template a missing member would be a compile error instead of a false test.
    if constexpr (requires { gm->StopGame(); }) gm->StopGame();
}

// Ends the match with `won` and the reason the trace records.
void EndMatch(bool won, const char* reason) {
    // Once the match is over, a late ending (the knock-down window running out while the game
    // returns to the menu) changes neither the result nor the settlement.
    if (GameSys::Instance && GameSys::Instance->IsOver()) return;
    if (GameSys::Instance) {
        // Result and reason are stored before StopGame runs, so whatever it triggers can already
        // read them.
        GameSys::Instance->final = won;
        GameSys::Instance->endReason = reason;
    }
    if (GameManager::Instance) CallStopGame(GameManager::Instance);
}

// The six item props: the key the loadout carries, the log line of a use, the HUD icon and the
// PropManager operation.
struct ItemProp {
    const char* key;
    const char* logLine;
    const char* icon;
    void (PropManager::*use)();
};
constexpr ItemProp kItemProps[] = {
    {"bloodBag", "血包", "PeekIcon/yxcz_daoju_1", &PropManager::BloodBag},
    {"speedShoes", "加速鞋", "PeekIcon/yxcz_daoju_2", &PropManager::SpeedShoes},
    {"perspectivePowder", "显性磷粉", "PeekIcon/yxcz_daoju_5", &PropManager::PerspectivePowder},
    {"flashCamera", "闪光相机", "PeekIcon/yxcz_daoju_6", &PropManager::FlashCamera},
    {"ITill", "智力药丸", "PeekIcon/yxcz_daoju_7", &PropManager::ITill},
    {"invisibleClothes", "隐形披风", "PeekIcon/yxcz_daoju_8", &PropManager::InvisibleClothes},
};

// Compares by content, since one side is a std::string, and returns a pointer into the static
// table, which stays valid for the whole run. An unknown key gives nullptr, which callers must
// test.
const ItemProp* FindItemProp(const std::string& key) {
    for (const ItemProp& prop : kItemProps) {
        if (key == prop.key) return &prop;
    }
    return nullptr;
}

}  // namespace

void CharacterManager::Awake() {
    Instance = this;
    personController = gameObject()->GetComponent<ThirdPersonController>();
    characterController = gameObject()->GetComponent<eng::CharacterController>();
    rayselectObject = gameObject()->GetComponent<RaySelectObject>();
    inputs = &gameObject()->app().input();
    if (change_btn && change_btn->transform().childCount() > 0) {
        changeCDImage =
            change_btn->transform().GetChild(0)->gameObject()->GetComponent<eng::ui::Image>();
    }
    // Rebuilt from the children in order, so an index such as currentPropIndex stands for a child
    // position.
    propList.clear();
    if (propListParent) {
        for (eng::Transform* child : propListParent->transform().children()) {
            propList.push_back(child->gameObject());
        }
    }
    // These names are the keys under which the two animation events reach this object: renaming a
    // method is harmless, while changing a string cuts its event off.
    SetMessageHandler("AttackEvent", [this] { AttackEvent(); });
    SetMessageHandler("JumpSoundEvent", [this] { JumpSoundEvent(); });
}

void CharacterManager::Start() {
    Show(ui_Interact, false);
    Show(ui_Resrt, false);
    Show(repair_btn, false);
    Show(help_btn, false);
    Show(revive_btn, false);
    Show(heal_btn, false);
    if (curePanel) curePanel->gameObject()->SetActive(false);
    currentPropIndex = gameObject()->app().random().Range(0, static_cast<int>(propList.size()));
    WarmChangeEffect();
}

void CharacterManager::OnDestroy() {
    // Another instance may have taken over in its own Awake, so the pointer is cleared only by its
    // current holder.
    if (Instance == this) Instance = nullptr;
}

void CharacterManager::Update() {
    const float dt = eng::Time::deltaTime();

    // The knock-down window: when it runs out the match is lost, once.
    if (death && reviveTime >= 0.0f) {
        reviveTime -= dt;
        // isSettle makes this fire once although the timer goes on falling below zero. From 10 s
        // the loss comes after about 9.95 s, with 0.05 s left, and from then on isSettle also
        // keeps a late video from getting the player up.
        if (reviveTime <= kSettleThreshold && !isSettle) {
            isSettle = true;
            if (revivePanel) revivePanel->HideDeathPanel();
            EndMatch(false, "knocked_out");
        }
    }

    // The change button's cool-down dial.
    if (changeTime >= 0.0f) {
        changeTime -= dt;
        // The dial shows the share of the cool-down still left: with changeCD 2.5 and 1.0 s gone,
        // 1.5 / 2.5 fills 0.6 of it.
        if (changeCDImage && changeCD > 0.0f) changeCDImage->SetFillAmount(changeTime / changeCD);
    }

    // Moving breaks off a heal.
    if (isHealing && personController && personController->speed() > 1.0f) ExitHeal();
}

// Life is tested before it is lowered, so with lifeValue 2 the first two hits bring it to 1 and 0
// and the third knocks the player down. Both outcomes end in the status event.
void CharacterManager::Hurt() {
    const bool man = GameManager::Instance && GameManager::Instance->currentHideIndex == 3;
    if (lifeValue <= 0) {
        // A hit on a player already down runs this branch again; the old value keeps the trace to
        // one knocked_down entry per fall.
        const bool wasDown = death;
        if (isProp) ChangeHuman();
        Show(help_btn, true);
        Show(revive_btn, true);
        Show(sceneChange_btn, false);
        if (EnemyAI::Instance) EnemyAI::Instance->lockedPlayer = nullptr;
        LOG_INFO("死亡");
        // A hider on the ground decodes nothing: the blow ends a repair as any other does.
        if (repair) {
            if (auto* rm = gameObject()->GetComponent<RepairMachine>())
                rm->BeAttack();
            else if (personController)
                personController->OutMachine();
        }
        if (personController) personController->Death();
        death = true;
        if (revivePanel) revivePanel->ShowDeathPanel();
        PlayEffect(man ? SoundName::die_man : SoundName::die_woman, 0.7f);
        Tip("点击挣扎按钮挣脱逃生");
        if (!wasDown) eng::Trace::Emit("knocked_down").Str("who", gameObject()->name());
    } else {
        lifeValue -= 1;
        if (personController) personController->Hurt();
        PlayEffect(man ? SoundName::beAttack_man : SoundName::beAttack_woman, 0.7f);
    }
    EventListener::Dispatch(PathData::Event_UpdatePlayerStatus, gameObject()->name());
}

void CharacterManager::Revive() {
    // The callback keeps only the player's address and id (small enough to travel without a
    // heap block): it acts only while that same character is still the live player.
    auto getUp = [me = this, id = instanceId()] {
        CharacterManager* cm = Instance == me && me->instanceId() == id ? me : nullptr;
        // A video that ends after the window ran out (or for a player already up) changes nothing.
        if (!cm || !cm->death || cm->isSettle) return;
        cm->death = false;
        if (cm->personController) cm->personController->Revive();
        Show(cm->help_btn, false);
        Show(cm->revive_btn, false);
        if (PropManager::Instance) PropManager::Instance->Revive();
        cm->lifeValue = 2;
        if (cm->revivePanel) cm->revivePanel->HideDeathPanel();
        eng::Trace::Emit("revived").Str("who", cm->gameObject()->name());
    };
    if (ADManager::_instance) {
        ADManager::_instance->showVideo(getUp, nullptr);
    }
}

void CharacterManager::CallForHelp() {
    Tip("有玩家倒地，请其他玩家速去救援！");
}

void CharacterManager::Heal() {
    // isDying is tested again at the press, because the team-mate may have got up by itself since
    // the trigger was entered and the button shown.
    if (!aiInteractable || !aiInteractable->aiplayer || !aiInteractable->aiplayer->isDying) return;
    if (personController) personController->Heal();
    aiInteractable->Interact();
    Show(heal_btn, false);
    isHealing = true;
    if (curePanel) curePanel->SetCureTime();
    if (isProp) ChangeHuman();
}

// Ends the player's half of the heal, then the team-mate's. Update calls it when the player moves
// faster than 1, AiInteractable::Update when the cure is complete; exitInteract discards progress
// only in the first case, where the hider is still down.
void CharacterManager::ExitHeal() {
    isHealing = false;
    if (personController) personController->ExitHeal();
    if (aiInteractable) aiInteractable->exitInteract();
}

void CharacterManager::Attack() {
    if (personController && personController->Grounded) personController->Attack();
}

// Runs from the attack clip's event, so the atkCD seconds count from that moment in the animation
// and not from the button press.
void CharacterManager::AttackEvent() {
    LOG_INFO("AttackEvent");
    canAtk = false;
    Invoke("ResetCanAtk", atkCD, [this] { ResetCanAtk(); });
}

void CharacterManager::ResetCanAtk() {
    canAtk = true;
}

void CharacterManager::JumpSoundEvent() {
    PlayEffect(SoundName::jump, 0.7f);
}

void CharacterManager::ShowCharacterModel() {
    if (!GameManager::Instance) return;
    const bool hider = GameManager::Instance->isHidden;
    Show(hiderModelListParent, hider);
    Show(hunterModelListParent, !hider);
    const std::vector<eng::GameObject*>& models = hider ? hiderModelList : hunterModelList;
    // Hunter ids start at 4 while their list starts at 0, so id 5 keeps model 1. Hider ids index
    // their list directly.
    const int keep = hider ? GameManager::Instance->currentHideIndex
                           : GameManager::Instance->currentHunterIndex - 4;
    // The others are hidden before the range check below, so an index outside the list leaves no
    // model of this role shown.
    for (size_t i = 0; i < models.size(); ++i) {
        if (static_cast<int>(i) != keep) Show(models[i], false);
    }
    if (keep < 0 || keep >= static_cast<int>(models.size()) || !models[keep]) return;
    eng::GameObject* model = models[keep];
    model->SetActive(true);
    // A taller body (the hunters) carries the camera's target higher, at its own head.
    humanPivotHeight_ = kPivotHumanHeight * model->transform().localScale().y;
    // A disguised player keeps the camera at the form's height and the new value is only stored. A
    // model scaled 1.2 in y gives 1.375 * 1.2 = 1.65.
    if (!isProp) SetPivotHeight(humanPivotHeight_);
    // Our models carry no skeleton of their own to map: the player's animation controller is
    // the one that drives whichever model is shown.
    currentGo = model;
    // Cleared first, so that a model without a child or renderer does not leave the previous
    // model's renderer in use.
    skinMeshRender = nullptr;
    if (model->transform().childCount() > 0) {
        skinMeshRender =
            model->transform().GetChild(0)->gameObject()->GetComponent<eng::MeshRenderer>();
    }
}

void CharacterManager::SetCanvasActive(bool active) {
    Show(canvas, active);
}

void CharacterManager::SetFocus(Interactable* newFocus) {
    if (!newFocus) return;
    if (newFocus != focus) {
        if (focus) focus->OnDeFoucsed();
        focus = newFocus;
    }
    newFocus->OnFoucsed(&transform());
}

void CharacterManager::SetFocus() {
    if (focus) focus->OnFoucsed(&transform());
}

void CharacterManager::RemoveFocus() {
    if (focus) focus->OnDeFoucsed();
    focus = nullptr;
}

// ---- in-match props

void CharacterManager::SetPropInGame(const std::vector<std::string>& list) {
    usePropInGameList = list;
    eng::Ref<CharacterManager> self(this);
    const size_t slots = std::min(list.size(), propShopList.size());
    if (list.size() > propShopList.size()) {
        LOG_WARN("{} props for {} prop buttons", list.size(), propShopList.size());
    }
    for (size_t i = 0; i < slots; ++i) {
        eng::GameObject* slot = propShopList[i];
        if (!slot) continue;
        if (const ItemProp* prop = FindItemProp(list[i])) {
            auto* image = slot->GetComponent<eng::ui::Image>();
            if (image && AssetManager::instance) {
                image->sprite = AssetManager::instance->GetIconSprite2D(prop->icon);
            }
        }
        slot->SetActive(true);
        if (auto* button = slot->GetComponent<eng::ui::Button>()) {
            // The slot carries this loadout's prop only: a second hand-over replaces it.
            button->onClick.RemoveAllListeners();
            eng::Ref<eng::GameObject> slotRef(slot);
            // The lambda outlives this call, so it takes Refs and a copy of the index. The key is
            // read from the list at the press, and the bounds test covers a list since replaced by
            // a shorter one.
            button->onClick.AddListener([self, i, slotRef] {
                CharacterManager* cm = self.get();
                if (!cm) return;
                if (i < cm->usePropInGameList.size()) cm->OnPropClick(cm->usePropInGameList[i]);
                // Hiding the slot is what limits a prop to one use per hand-over.
                if (eng::GameObject* go = slotRef.get()) go->SetActive(false);
            });
        }
    }
}

void CharacterManager::OnPropClick(const std::string& key) {
    const ItemProp* prop = FindItemProp(key);
    if (!prop || !PropManager::Instance) return;
    (PropManager::Instance->*(prop->use))();
    LOG_INFO("{}", prop->logLine);
    eng::Trace::Emit("prop_used").Str("key", prop->key);
}

void CharacterManager::SetPivotHeight(float height) {
    if (cameraPivot) cameraPivot->transform().SetLocalPosition({0.0f, height, 0.0f});
}

void CharacterManager::OnTriggerEnter(eng::Collider* other) {
    // A player who is down picks up nothing new, so entering the gate's trigger in that state does
    // not win the match.
    if (!other || !PlaysHider() || death) return;
    eng::GameObject* go = other->gameObject();
    const Layers& layers = GameLayers();

    if (go->name() == "EndPoint") EndMatch(true, "gate");

    if (go->layer() == layers.player) {
        AiPlayer* ai = go->GetComponent<AiPlayer>();
        if (ai && ai->isDying) {
            Show(heal_btn, true);
            // OnTriggerExit leaves this pointer set, so ExitHeal can still reach the cure it has
            // to break off after the trigger is left.
            aiInteractable = go->GetComponent<AiInteractable>();
        }
    }

    if (go->layer() == layers.machine) {
        Machine* machine = go->GetComponent<Machine>();
        if (machine && !machine->RepairComplete) {
            currentMachine = machine;
            Show(repair_btn, true);
        }
    }

    if (go->layer() == layers.prop) {
        Show(sceneChange_btn, true);
        if (changeNum == 0 && sceneChange_btn && sceneChange_btn->transform().childCount() > 0) {
            sceneChange_btn->transform().GetChild(0)->gameObject()->SetActive(true);
        }
        // Triggers can overlap, so a second prop may be entered before the first is left; the old
        // one loses its outline before the pointer moves on.
        SetOutline(currentPropInteract.get(), false);
        currentPropInteract = go->GetComponent<PropInteract>();
        SetOutline(currentPropInteract.get(), true);
    }
}

// Unlike OnTriggerEnter this has no death test, so the buttons also go away when a knocked-down
// player leaves a trigger.
void CharacterManager::OnTriggerExit(eng::Collider* other) {
    if (!other || !PlaysHider()) return;
    eng::GameObject* go = other->gameObject();
    const Layers& layers = GameLayers();

    if (go->layer() == layers.prop) {
        Show(sceneChange_btn, false);
        SetOutline(currentPropInteract.get(), false);
        currentPropInteract = nullptr;
    }
    if (go->layer() == layers.machine) {
        Show(repair_btn, false);
        if (personController) personController->OutMachine();
        RemoveFocus();
    }
    if (go->layer() == layers.player) {
        Show(heal_btn, false);
        RemoveFocus();
    }
}

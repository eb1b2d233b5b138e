// The human player's character state in a match, on the same object as ThirdPersonController:
// the model shown, life points, hurt and knocked down, the 10 s window after a knock-down in
// which a rewarded video gets the player up again, the call for help, healing a downed AI
// team-mate, reaching the school gate, standing at a cipher machine and the action buttons.
//
// In the hider role (GameManager.isHidden) it reacts to the trigger volumes the capsule meets:
// the gate "EndPoint" (won), a downed AI team-mate (heal button), a machine not yet decoded
// (repair button), a scene prop (scene-change button). In the hunter role it only shows the
// hunter model and forwards the attack button.
//
// The match ends from here in two ways: reaching the gate standing (won) and the knock-down
// window running out (lost, once: `isSettle`).
//
// It also carries the hider's disguise and the in-match prop buttons:
//   - the change button toggles between the body and the character's own form (`propList`
//     at `currentPropIndex`), with a 2.5 s cool-down;
//   - a scene prop in reach turns the hider into that prop's kind: three free changes a match,
//     then each costs a rewarded video; the prop leaves the level either way;
//   - the interact button copies the object under the aim (RaySelectObject) onto the player;
//     the reset button drops the copy again;
//   - the invisibility cloak makes the model translucent ("_AlphaScale" 0.3) for 5 s.
// The three appearances are exclusive: human (body shown), a form (`isProp`), a copy
// (`isObject`); taking one leaves the other. The trace records each form taken ("disguise",
// the form's PropType) and each turn back from a form (-1).
// The prop buttons (`propShopList`) each run one loadout prop once (SetPropInGame).
//
// The disguise half (forms, copies, invisibility) is defined in CharacterManagerDisguise.cpp,
// the rest in CharacterManager.cpp.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class CharacterController;
class Collider;
class GameObject;
class MeshRenderer;
class Transform;
struct InputState;
}  // namespace eng
namespace eng::ui {
class Image;
}

class AiInteractable;
class CurePanel;
class Interactable;
class Machine;
class PropInteract;
class RaySelectObject;
class RevivePanel;
class ThirdPersonController;

class CharacterManager : public eng::Behaviour {
  public:
    static CharacterManager* Instance;

    int lifeValue = 2;                       // life points left; a hit at 0 knocks down (scene)
    bool isObject = false;                   // wears a copied scene object
    bool beAttack = false;                   // hit by the hunter; cleared by the status panel
    bool repair = false;                     // repairing a machine
    bool death = false;                      // knocked down
    bool iTill = false;                      // intelligence pill active: machines repair faster
    RevivePanel* revivePanel = nullptr;      // the knock-down count-down panel (scene)
    eng::Transform* initialPos = nullptr;    // parent of copied scene objects (scene)
    eng::Ref<eng::Collider> selectedObj;     // scene object chosen for copying (aim selection)
    eng::GameObject* body = nullptr;         // the visible human body (scene)
    Machine* currentMachine = nullptr;       // machine whose trigger the capsule last entered
    eng::GameObject* canvas = nullptr;       // the player's button canvas (scene)
    eng::GameObject* ui_Interact = nullptr;  // copies the selected object (scene)
    eng::GameObject* ui_Resrt = nullptr;     // back to human form from a copy (scene)
    eng::GameObject* help_btn = nullptr;     // call for help (scene)
    eng::GameObject* revive_btn = nullptr;   // struggle: the revive video (scene)
    eng::GameObject* sceneChange_btn =
        nullptr;                            // turn into the prop in reach; child 0: "costs a video"
    eng::GameObject* repair_btn = nullptr;  // repair (scene)
    eng::GameObject* change_btn = nullptr;  // change form; child 0 holds the cool-down dial
    eng::GameObject* attack_btn = nullptr;  // attack (hunter)
    eng::GameObject* heal_btn = nullptr;    // heal the downed team-mate in reach
    ThirdPersonController* personController = nullptr;        // fetched when created
    eng::CharacterController* characterController = nullptr;  // the capsule, fetched
    RaySelectObject* rayselectObject = nullptr;  // aim selection of the same object, fetched
    eng::InputState* inputs = nullptr;           // the player's input state, fetched
    eng::GameObject* propListParent = nullptr;   // parent of the disguise forms (scene)
    std::vector<eng::GameObject*>
        propList;              // the disguise forms in child order, filled when created
    bool isProp = false;       // disguised as one of `propList`
    bool isInvisible = false;  // invisibility cloak active
    int currentPropIndex = 0;  // the change button's form, drawn at start
    int changeNum = 3;         // free changes into scene props left
    float changeCD = 2.5f;     // change cool-down, seconds [limit: > 0]
    float changeTime = 0.0f;   // cool-down seconds left
    eng::ui::Image* changeCDImage = nullptr;       // the cool-down dial, fetched from change_btn
    Interactable* focus = nullptr;                 // the interactable in focus
    std::vector<eng::GameObject*> hiderModelList;  // one model per hider id 0..3 (scene)
    eng::GameObject* hiderModelListParent = nullptr;
    std::vector<eng::GameObject*> hunterModelList;  // one model per hunter id 4..6, index id - 4
    eng::GameObject* hunterModelListParent = nullptr;
    eng::GameObject* currentGo = nullptr;         // the model in use
    std::vector<eng::GameObject*> propShopList;   // the in-match prop buttons (scene)
    std::vector<std::string> usePropInGameList;   // prop keys of the loadout
    bool canAtk = true;                           // cleared for `atkCD` after each attack event
    float atkCD = 1.5f;                           // seconds [limit: >= 0]
    float reviveTime = 10.0f;                     // seconds left in the knock-down window
    bool isSettle = false;                        // the window ran out and ended the match
    bool isHealing = false;                       // healing an AI team-mate
    CurePanel* curePanel = nullptr;               // the healing progress panel (scene)
    AiInteractable* aiInteractable = nullptr;     // the downed team-mate in reach
    eng::Ref<PropInteract> currentPropInteract;   // the scene prop in reach
    eng::GameObject* cameraPivot = nullptr;       // what the camera target hangs from (scene)
    eng::MeshRenderer* skinMeshRender = nullptr;  // renderer of the model in use

    // Local heights of the camera pivot for the human and for a form.
    static constexpr float kPivotHumanHeight = 1.375f;
    static constexpr float kPivotFormHeight = 0.6f;
    static constexpr float kSettleThreshold = 0.05f;   // window left at which the match is lost
    static constexpr float kChangeBlockedFrom = 0.1f;  // cool-down left that still blocks a change
    static constexpr float kInvisibleSeconds = 5.0f;   // length of the cloak
    static constexpr float kInvisibleAlpha = 0.3f;     // "_AlphaScale" while the cloak is on
    static constexpr float kSmokeSeconds = 1.5f;       // a change's puff, then back to the pool

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // A hit: one life point, or, at 0, the knock-down.
    void Hurt();
    // The struggle button: a rewarded video, then the character gets up.
    void Revive();
    // Shows the call-for-help tip.
    void CallForHelp();
    // Starts healing the downed AI team-mate in reach.
    void Heal();
    // Ends healing (an unfinished cure is lost).
    void ExitHeal();
    // The attack animation, when grounded.
    void Attack();
    // Attack animation event: starts the attack cool-down.
    void AttackEvent();
    // Jump animation event: the jump sound.
    void JumpSoundEvent();
    // Shows the chosen character's model and hides the others.
    void ShowCharacterModel();
    void SetCanvasActive(bool active);
    // Focus handling of the interactables.
    void SetFocus(Interactable* newFocus);
    void SetFocus();
    void RemoveFocus();
    // ---- disguise
    // The change button: body <-> own form, blocked while knocked down or cooling down.
    void ChangeProp();
    // The scene-change button: the scene prop in reach turns the hider into its kind.
    void SetChangeClick();
    // A scene prop was used: a free change, or a rewarded video once the free ones are gone.
    void ChangePropByType(int propType);
    // Takes the form `propType` at once (no cool-down); out-of-range kinds change nothing.
    void ChangePropByScene(int propType);
    // Back to the human body from a form (smoke and the change sound, no cool-down).
    void ChangeHuman();
    // The interact button: a copy of the selected object is worn instead of the body.
    void ChangeSelectedObject();
    // The reset button: the copy is dropped and the body shown.
    void ReturnToAdultForm();
    // Shows or hides the interact button / the reset button.
    void InteravtButtonActive(bool active);
    void ResetButtonActive(bool active);
    // The invisibility cloak: the model turns translucent; CancelInvisible ends it 5 s later.
    void Invisible();
    void CancelInvisible();

    // ---- in-match props
    // Shows one prop button per loadout key (at most as many as there are buttons).
    void SetPropInGame(const std::vector<std::string>& list);
    // Uses the prop `key` once; a key outside the six does nothing.
    void OnPropClick(const std::string& key);

    void OnTriggerEnter(eng::Collider* other) override;
    void OnTriggerExit(eng::Collider* other) override;

  private:
    float humanPivotHeight_ = kPivotHumanHeight;  // the camera pivot of the body shown
    void ResetCanAtk();
    void SetPivotHeight(float height);
    // Smoke at the root's feet and the change sound.
    void PlayChangeEffect();
    // Puffs made and put back in the pool before play (a few changes can follow each other
    // within a puff's time): a change in play then copies nothing and grows no list.
    void WarmChangeEffect();
    static constexpr size_t kWarmPuffs = 3;
    // The puffs of smoke waiting to go back to the pool, by slot: the delayed call that
    // recycles one carries only its slot, which allocates nothing.
    struct Puff {
        eng::Ref<eng::GameObject> smoke;
        bool waiting = false;  // its delayed call is pending
    };
    std::vector<Puff> puffs_;
    // Hides every form.
    void HideForms();
    // Destroys every copy under `initialPos` but the newest `keep` ones (its fixed child stays).
    void DropCopies(int keep);
    // One chance in two that the hunter AI loses the player (a change into a form).
    void MaybeLoseHunter();
    // The renderer of the model in use, looked up on the current model when not yet known.
    eng::MeshRenderer* ModelRenderer();
};

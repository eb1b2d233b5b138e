#include "content/game/Actors.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/framework/UiBuild.h"
#include "content/game/Animators.h"
#include "content/game/Effects.h"
#include "content/game/MatchSprites.h"
#include "content/game/Models.h"
#include "engine/animation/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PoseRig.h"
#include "engine/render/ShadowBlob.h"
#include "engine/ui/AdaptiveLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputButton.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/LookArea.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ai/hiders/AiPlayer.h"
#include "game/ai/hunter/EnemyAI.h"
#include "game/character/AiInteractable.h"
#include "game/character/AttackPoint.h"
#include "game/character/CharacterManager.h"
#include "game/character/MeleeWeapon.h"
#include "game/character/RepairMachine.h"
#include "game/character/Sprint.h"
#include "game/character/SprintButton.h"
#include "game/character/ThirdPersonController.h"
#include "game/match/CurePanel.h"
#include "game/match/RepairPanel.h"
#include "game/match/RevivePanel.h"

namespace content::actors {

namespace {

using eng::Color;
using eng::Vec2;
using eng::Vec3;

int Layer(const char* name) {
    return eng::LayerMask::NameToLayer(name);
}

// Below the persistent panels (the HUD, the guide, the settlement draw over the controls).
constexpr int kControlsSortingOrder = -10;

// ---------------------------------------------------------------- effects

// The swing's trail: a short white streak, restarted by every swing.
eng::ParticleSystem* AddTrail(eng::GameObject* go) {
    auto* ps = go->AddComponent<eng::ParticleSystem>();
    ps->playOnAwake = false;
    ps->duration = 0.25f;
    ps->rateOverTime = 80.0f;
    ps->startLifetime = 0.25f;
    ps->startSpeed = 0.2f;
    ps->startSize = 0.12f;
    ps->endSize = 0.02f;
    ps->startColor = Color(1.0f, 1.0f, 1.0f, 0.8f);
    ps->endColor = Color(0.9f, 0.9f, 1.0f, 0.0f);
    ps->spreadAngle = 60.0f;
    return ps;
}

}  // namespace

Effects BuildEffects(eng::Application& app) {
    Effects fx;
    fx.effectPoint = app.CreateObject("EffectPoint");
    // The impact of a blow: a burst of red sparks and a short flash.
    eng::GameObject* burst = app.CreateObject("HitBurst", &fx.effectPoint->transform());
    eng::ParticleSystem* ps =
        effects::AddBurst(burst, {.duration = 0.3f,
                                  .count = 24,
                                  .lifetime = 0.45f,
                                  .speed = 3.5f,
                                  .startSize = 0.12f,
                                  .endSize = 0.04f,
                                  .startColor = Color(1.0f, 0.35f, 0.15f, 1.0f),
                                  .endColor = Color(0.9f, 0.1f, 0.05f, 0.0f),
                                  .gravity = 0.6f,
                                  .drag = 0.0f});
    // A red glow for as long as the copy lives (the weapons copy this object, so it carries
    // only components that can be copied).
    effects::AddFlash(burst, Color(1.0f, 0.4f, 0.25f), 1.5f, 3.0f);
    burst->SetActive(false);
    fx.hitBurst = ps;
    return fx;
}

namespace {

// ---------------------------------------------------------------- the controls canvas

struct Controls {
    eng::Application& app;
    eng::GameObject* canvas;

    // A round button with a label; `anchor` is its centre as a fraction of the screen.
    eng::GameObject* RoundButton(const std::string& name, Vec2 anchor, float size, Color color) {
        eng::GameObject* go = ui::Rect(app, name, canvas, anchor, {}, {size, size});
        auto* image = ui::AddImage(go, color);
        image->sprite = sprites::RoundButton();
        go->AddComponent<eng::ui::Button>();
        return go;
    }
    void Label(eng::GameObject* button, const char* text, int fontSize = 34) {
        ui::AddText(ui::Fill(app, "Text", button), text, fontSize, Color(0.15f, 0.15f, 0.2f));
    }
    // A bar across the screen's lower middle: a dark back, a fill, a caption.
    eng::ui::Image* Bar(eng::GameObject* go, const char* caption, Color fill) {
        ui::AddImage(go, Color(0.1f, 0.1f, 0.12f, 0.75f))->raycastTarget = false;
        eng::ui::Image* bar = ui::AddImage(ui::Fill(app, "image_Prg", go), fill);
        bar->raycastTarget = false;
        bar->type = eng::ui::Image::Type::Filled;
        bar->fillMethod = eng::ui::Image::FillMethod::Horizontal;
        bar->SetFillAmount(0.0f);
        ui::AddText(ui::Rect(app, "Caption", go, {0.5f, 1.0f}, {0, 30}, {500, 50}), caption, 34);
        return bar;
    }
};

// The controls keep their place from the window's bottom corners (in 1920 x 1080 canvas units,
// where the layout was drawn): the stick from the left, the buttons from the right, the prop
// row from the middle. A narrow window lifts the right-hand buttons clear of the stick; a low
// one shrinks the stick.
using Placement = eng::ui::AdaptiveLayout::Placement;
constexpr float kLiftOnNarrow = 300.0f;

void PinFromCorner(eng::GameObject* go, Vec2 corner, std::optional<Placement> low = std::nullopt,
                   Vec2 narrowLift = {}) {
    auto* rect = eng::ui::RectTransform::Of(go);
    const Vec2 a = rect->anchorMin;
    const Placement usual{corner, {0.5f, 0.5f}, {(a.x - corner.x) * 1920.0f, a.y * 1080.0f}, 1.0f};
    auto* layout = go->AddComponent<eng::ui::AdaptiveLayout>();
    layout->usual = usual;
    if (narrowLift.x != 0.0f || narrowLift.y != 0.0f) {
        Placement lifted = usual;
        lifted.position = lifted.position + narrowLift;
        layout->narrow = lifted;
    }
    layout->low = low;
    layout->Apply(0);
}

void OnClick(eng::GameObject* button, std::function<void()> fn) {
    if (auto* b = button->GetComponent<eng::ui::Button>()) b->onClick.AddListener(std::move(fn));
}

void BuildControls(eng::Application& app, Player& p, CharacterManager* cm,
                   ThirdPersonController* tpc) {
    eng::GameObject* canvas = app.CreateObject("PlayerUI");
    canvas->AddComponent<eng::ui::Canvas>()->sortingOrder = kControlsSortingOrder;
    eng::ui::RectTransform::Of(canvas);
    Controls c{app, canvas};

    // The look pad behind everything else on the right, the stick on the left.
    eng::GameObject* look = ui::Rect(app, "LookArea", canvas, {0.7f, 0.5f}, {}, {1150, 1080});
    ui::AddImage(look, Color(1, 1, 1, 0.0f));
    look->AddComponent<eng::ui::LookArea>()->sensitivity = 1.0f;
    eng::GameObject* stick = ui::Rect(app, "Joystick", canvas, {0.13f, 0.24f}, {}, {340, 340});
    ui::AddImage(stick, Color(1, 1, 1, 0.18f))->sprite = sprites::RoundButton();
    eng::GameObject* knob = ui::Rect(app, "Handle", stick, {0.5f, 0.5f}, {}, {140, 140});
    ui::AddImage(knob, Color(1, 1, 1, 0.6f))->sprite = sprites::RoundButton();
    knob->GetComponent<eng::ui::Image>()->raycastTarget = false;
    auto* joystick = stick->AddComponent<eng::ui::Joystick>();
    joystick->handle = eng::ui::RectTransform::Of(knob);
    joystick->handleRange = 0.6f;

    // Jump and sprint.
    eng::GameObject* jump = ui::Rect(app, "jump_btn", canvas, {0.93f, 0.17f}, {}, {170, 170});
    ui::AddImage(jump, Color(0.95f, 0.95f, 0.95f, 0.85f))->sprite = sprites::RoundButton();
    jump->AddComponent<eng::ui::InputButton>()->action = eng::ui::InputButton::Action::Jump;
    c.Label(jump, "跳跃");
    eng::GameObject* sprintGo =
        c.RoundButton("sprint_btn", {0.845f, 0.10f}, 150, Color(0.95f, 0.95f, 0.95f, 0.85f));
    eng::ui::Image* gauge =
        ui::AddImage(ui::Fill(app, "Gauge", sprintGo), Color(0.3f, 0.8f, 1.0f, 0.6f));
    gauge->sprite = sprites::RoundButton();
    gauge->raycastTarget = false;
    gauge->type = eng::ui::Image::Type::Filled;
    gauge->fillMethod = eng::ui::Image::FillMethod::Radial360;
    gauge->SetFillAmount(1.0f);
    c.Label(sprintGo, "冲刺");
    auto* toggle = sprintGo->AddComponent<SprintButton>();
    eng::InputState* input = &app.input();
    toggle->buttonStateOutputEvent = [input](bool on) { input->sprint = on; };
    auto* gaugeLogic = sprintGo->AddComponent<Sprint>();
    gaugeLogic->image = gauge;
    gaugeLogic->input = input;
    gaugeLogic->sprintButton = toggle;
    OnClick(sprintGo, [toggle] {
        toggle->OnPointerDown();
        toggle->OnPointerClick();
    });

    // The action buttons, each bound to its operation.
    const Color action{1.0f, 0.92f, 0.55f, 0.95f};
    cm->repair_btn = c.RoundButton("repair_btn", {0.76f, 0.30f}, 170, action);
    c.Label(cm->repair_btn, "破译");
    OnClick(cm->repair_btn, [tpc] { tpc->RepairMachine(); });
    cm->heal_btn = c.RoundButton("heal_btn", {0.66f, 0.30f}, 150, Color(0.6f, 1.0f, 0.6f, 0.95f));
    c.Label(cm->heal_btn, "治疗");
    OnClick(cm->heal_btn, [cm] { cm->Heal(); });
    cm->revive_btn =
        c.RoundButton("revive_btn", {0.76f, 0.46f}, 170, Color(1.0f, 0.6f, 0.5f, 0.95f));
    c.Label(cm->revive_btn, "挣扎");
    OnClick(cm->revive_btn, [cm] { cm->Revive(); });
    cm->help_btn = c.RoundButton("help_btn", {0.88f, 0.46f}, 130, Color(1.0f, 0.8f, 0.8f, 0.95f));
    c.Label(cm->help_btn, "求救");
    OnClick(cm->help_btn, [cm] { cm->CallForHelp(); });
    cm->attack_btn =
        c.RoundButton("attack_btn", {0.93f, 0.36f}, 190, Color(1.0f, 0.45f, 0.4f, 0.95f));
    c.Label(cm->attack_btn, "攻击", 40);
    OnClick(cm->attack_btn, [cm] { cm->Attack(); });

    // The disguise's buttons: they are bound when the disguise arrives. The change button's
    // first child is its cool-down dial, the scene-change button's the "costs a video" marker.
    cm->change_btn =
        c.RoundButton("change_btn", {0.86f, 0.29f}, 140, Color(0.7f, 0.8f, 1.0f, 0.95f));
    eng::ui::Image* dial =
        ui::AddImage(ui::Fill(app, "CoolDown", cm->change_btn), Color(0, 0, 0, 0.45f));
    dial->sprite = sprites::RoundButton();
    dial->raycastTarget = false;
    dial->type = eng::ui::Image::Type::Filled;
    dial->fillMethod = eng::ui::Image::FillMethod::Radial360;
    dial->SetFillAmount(0.0f);
    c.Label(cm->change_btn, "变身");
    cm->sceneChange_btn =
        c.RoundButton("sceneChange_btn", {0.66f, 0.46f}, 140, Color(0.8f, 0.7f, 1.0f, 0.95f));
    eng::GameObject* videoMark =
        ui::Rect(app, "VideoMark", cm->sceneChange_btn, {0.85f, 0.85f}, {}, {56, 56});
    ui::AddImage(videoMark, Color(0.95f, 0.3f, 0.3f))->raycastTarget = false;
    ui::AddText(ui::Fill(app, "Text", videoMark), "▶", 30);
    videoMark->SetActive(false);
    c.Label(cm->sceneChange_btn, "变物");
    cm->sceneChange_btn->SetActive(false);  // shown beside a scene prop
    cm->ui_Interact =
        c.RoundButton("interact_btn", {0.58f, 0.30f}, 130, Color(0.8f, 0.95f, 1.0f, 0.95f));
    c.Label(cm->ui_Interact, "复制");
    cm->ui_Resrt =
        c.RoundButton("reset_btn", {0.58f, 0.46f}, 130, Color(0.95f, 0.95f, 0.8f, 0.95f));
    c.Label(cm->ui_Resrt, "还原");

    // The loadout's prop buttons, hidden until the loadout is handed over.
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* prop = c.RoundButton("prop_btn_" + std::to_string(i),
                                              {0.40f + 0.07f * static_cast<float>(i), 0.09f}, 120,
                                              Color(1, 1, 1, 0.95f));
        prop->SetActive(false);
        cm->propShopList.push_back(prop);
    }

    // Every control keeps its corner; see PinFromCorner.
    PinFromCorner(stick, {0.0f, 0.0f},
                  Placement{{0.0f, 0.0f}, {0.5f, 0.5f}, {200.0f, 190.0f}, 0.8f});
    for (const char* name :
         {"jump_btn", "sprint_btn", "repair_btn", "heal_btn", "revive_btn", "help_btn",
          "attack_btn", "change_btn", "sceneChange_btn", "interact_btn", "reset_btn"}) {
        if (eng::Transform* t = canvas->transform().Find(name)) {
            PinFromCorner(t->gameObject(), {1.0f, 0.0f}, std::nullopt, {0.0f, kLiftOnNarrow});
        }
    }
    for (size_t i = 0; i < cm->propShopList.size(); ++i) {
        PinFromCorner(cm->propShopList[i], {0.5f, 0.0f}, std::nullopt,
                      {132.0f, 0.0f});  // right of the stick
    }

    // The progress bars of the human hider.
    eng::GameObject* repair = ui::Rect(app, "RepairPanel", canvas, {0.5f, 0.26f}, {}, {620, 34});
    p.repairPanel = repair->AddComponent<RepairPanel>();
    p.repairPanel->image_Prg = c.Bar(repair, "破译中……", Color(0.3f, 0.95f, 0.55f));
    eng::GameObject* cure = ui::Rect(app, "CurePanel", canvas, {0.5f, 0.33f}, {}, {620, 34});
    cm->curePanel = cure->AddComponent<CurePanel>();
    cm->curePanel->image_Prg = c.Bar(cure, "治疗中……", Color(0.5f, 1.0f, 0.5f));
    eng::GameObject* revive = ui::Rect(app, "RevivePanel", canvas, {0.5f, 0.55f}, {}, {260, 260});
    ui::AddImage(revive, Color(0.1f, 0.1f, 0.12f, 0.6f))->sprite = sprites::RoundButton();
    eng::ui::Image* reviveBar =
        ui::AddImage(ui::Fill(app, "image_Prg", revive), Color(1.0f, 0.35f, 0.3f, 0.9f));
    reviveBar->sprite = sprites::RoundButton();
    reviveBar->raycastTarget = false;
    reviveBar->type = eng::ui::Image::Type::Filled;
    reviveBar->fillMethod = eng::ui::Image::FillMethod::Radial360;
    ui::AddText(ui::Fill(app, "Caption", revive), "倒地了！", 40);
    cm->revivePanel = revive->AddComponent<RevivePanel>();
    cm->revivePanel->image_Prg = reviveBar;
    revive->SetActive(false);

    cm->canvas = canvas;
    p.controls = canvas;
    canvas->SetActive(false);  // the match shows it when the intro ends
}

// Two attack points along the weapon's reach in front of the wielder: one sweep finds a hider
// standing up to about two metres ahead.
void ArmWeapon(eng::Application& app, MeleeWeapon* weapon, eng::GameObject* wielder,
               const Effects& fx, bool trailActive) {
    eng::GameObject* root = app.CreateObject("WeaponRoot", &wielder->transform());
    root->transform().SetLocalPosition({0.3f, 1.1f, 0.5f});
    eng::GameObject* trail = app.CreateObject("SwingTrail", &root->transform());
    weapon->hitTrackParticlePrefab = AddTrail(trail);
    trail->SetActive(trailActive);
    weapon->hitParticlePrefab = fx.hitBurst;
    weapon->targetLayers = eng::LayerMask::GetMask({"Player"});
    weapon->attackPoints = {AttackPoint{0.6f, {0.0f, 0.0f, 0.3f}, &root->transform()},
                            AttackPoint{0.5f, {0.0f, 0.0f, 0.9f}, &root->transform()}};
    weapon->SetOwner(wielder);
}

}  // namespace

Player BuildPlayer(eng::Application& app, Vec3 at, float yawDegrees, const Effects& fx) {
    Player p;
    eng::GameObject* go = app.CreateObject(kPlayerName);
    go->SetLayer(Layer("Player"));
    go->SetTag("Player");
    go->transform().SetPosition(at);
    go->transform().SetRotation(eng::Quat::Euler(0.0f, yawDegrees, 0.0f));
    p.root = go;

    auto* capsule = go->AddComponent<eng::CharacterController>();
    capsule->SetRadius(0.35f);
    capsule->SetHeight(1.7f);
    capsule->SetCenter({0.0f, 0.85f, 0.0f});
    capsule->skinWidth = 0.05f;
    auto* tpc = go->AddComponent<ThirdPersonController>();
    auto* cm = go->AddComponent<CharacterManager>();
    p.character = cm;
    go->AddComponent<RepairMachine>();
    go->AddComponent<eng::Animator>()->controller = animators::Player();
    go->AddComponent<eng::ShadowBlob>()->radius = 0.4f;

    // The camera hangs from a point at head height; its rotation carries the look.
    eng::GameObject* cameraRoot = app.CreateObject("PlayerCameraRoot", &go->transform());
    cameraRoot->transform().SetLocalPosition({0.0f, CharacterManager::kPivotHumanHeight, 0.0f});
    p.cameraTarget = cameraRoot;
    tpc->cameraTarget = cameraRoot;
    tpc->GroundLayers = eng::LayerMask::GetMask({"Default", "Ground"});
    tpc->CameraAngleOverride = 8.0f;  // the camera looks slightly down at the character
    tpc->LockCameraPosition = false;
    cm->cameraPivot = cameraRoot;

    // The body with every character's model; the chosen one is shown at the start.
    eng::GameObject* body = app.CreateObject("Body", &go->transform());
    cm->body = body;
    cm->hiderModelListParent = app.CreateObject("HiderModels", &body->transform());
    cm->hunterModelListParent = app.CreateObject("HunterModels", &body->transform());
    for (int id = 0; id < 4; ++id) {
        cm->hiderModelList.push_back(models::Character(
            app, id, &cm->hiderModelListParent->transform(), "Hider_" + std::to_string(id)));
    }
    for (int id = 4; id < 7; ++id) {
        cm->hunterModelList.push_back(models::Character(
            app, id, &cm->hunterModelListParent->transform(), "Hunter_" + std::to_string(id)));
    }
    // Knocked down, the player's body lies head towards the camera, in view, like the AI's.
    for (eng::GameObject* m : cm->hiderModelList) {
        if (auto* rig = m->GetComponent<eng::PoseRig>()) rig->downYaw = 180.0f;
    }
    for (eng::GameObject* m : cm->hiderModelList) m->SetActive(false);
    for (eng::GameObject* m : cm->hunterModelList) m->SetActive(false);
    cm->hunterModelListParent->SetActive(false);

    // The disguise forms, in PropType order, all hidden.
    eng::GameObject* forms = app.CreateObject("PropList", &go->transform());
    for (int t = 0; t < models::kFormCount; ++t) {
        models::Form(app, t, &forms->transform())->SetActive(false);
    }
    cm->propListParent = forms;
    cm->initialPos = &app.CreateObject("InitialPos", &go->transform())->transform();
    cm->lifeValue = 2;

    // The human hunter's weapon; the attack animation's events drive it.
    ArmWeapon(app, go->AddComponent<MeleeWeapon>(), go, fx, false);

    BuildControls(app, p, cm, tpc);
    return p;
}

eng::GameObject* BuildStudentBody(eng::Application& app, const std::string& name,
                                  const std::string& bodyName, int characterId, Vec3 at,
                                  float yawDegrees) {
    eng::GameObject* go = app.CreateObject(name);
    go->SetLayer(Layer("Player"));
    go->SetTag("Player");
    go->transform().SetPosition(at);
    go->transform().SetRotation(eng::Quat::Euler(0.0f, yawDegrees, 0.0f));
    // The one child: the body (a second child would be taken for a disguise and dropped).
    eng::GameObject* body = app.CreateObject(bodyName, &go->transform());
    models::Character(app, characterId, &body->transform(), "Model");

    auto* agent = go->AddComponent<eng::NavMeshAgent>();
    agent->radius = 0.35f;
    agent->height = 1.6f;
    agent->acceleration = 12.0f;
    agent->angularSpeed = 360.0f;
    go->AddComponent<eng::Animator>()->controller = animators::Student();
    // What blows and sight lines meet: its bottom just below the feet, so a line drawn from
    // the feet starts inside it.
    auto* solid = go->AddComponent<eng::CapsuleCollider>();
    solid->SetRadius(0.35f);
    solid->SetHeight(1.6f);
    solid->SetCenter({0.0f, 0.78f, 0.0f});
    // What machines and a rescuer meet.
    auto* reach = go->AddComponent<eng::SphereCollider>();
    reach->SetRadius(1.2f);
    reach->SetCenter({0.0f, 0.8f, 0.0f});
    reach->SetTrigger(true);
    go->AddComponent<eng::Rigidbody>();
    auto* outline = go->AddComponent<eng::Outline>();
    outline->color = Color(0.3f, 1.0f, 0.45f);
    outline->visibleThroughWalls = true;
    outline->SetEnabled(false);
    go->AddComponent<eng::ShadowBlob>()->radius = 0.4f;
    return go;
}

eng::GameObject* BuildStudent(eng::Application& app, const std::string& name,
                              const std::string& bodyName, int characterId, AIPlayerType skill,
                              Vec3 at, float yawDegrees) {
    eng::GameObject* go = BuildStudentBody(app, name, bodyName, characterId, at, yawDegrees);
    go->AddComponent<AiInteractable>();
    go->AddComponent<AiPlayer>()->aiType = skill;
    return go;
}

eng::GameObject* BuildHunterBody(eng::Application& app, Vec3 at, float yawDegrees, int characterId,
                                 const std::shared_ptr<eng::AnimatorController>& animation) {
    eng::GameObject* go = app.CreateObject("Enemy");
    go->SetLayer(Layer("Enemy"));
    go->SetTag("Enemy");
    go->transform().SetPosition(at);
    go->transform().SetRotation(eng::Quat::Euler(0.0f, yawDegrees, 0.0f));
    eng::GameObject* body = app.CreateObject("EnemyBody", &go->transform());
    models::Character(app, characterId, &body->transform(), "Model");

    auto* agent = go->AddComponent<eng::NavMeshAgent>();
    agent->radius = 0.4f;
    agent->height = 2.0f;
    agent->acceleration = 14.0f;
    agent->angularSpeed = 360.0f;
    go->AddComponent<eng::Animator>()->controller = animation;
    auto* solid = go->AddComponent<eng::CapsuleCollider>();
    solid->SetRadius(0.4f);
    solid->SetHeight(2.0f);
    solid->SetCenter({0.0f, 0.98f, 0.0f});
    auto* outline = go->AddComponent<eng::Outline>();
    outline->color = Color(1.0f, 0.2f, 0.2f);
    outline->visibleThroughWalls = true;
    outline->SetEnabled(false);
    go->AddComponent<eng::ShadowBlob>()->radius = 0.5f;
    return go;
}

eng::GameObject* BuildHunter(eng::Application& app, Vec3 at, float yawDegrees, int characterId,
                             const Effects& fx) {
    eng::GameObject* go = BuildHunterBody(app, at, yawDegrees, characterId, animators::Hunter());
    auto* enemy = go->AddComponent<EnemyAI>();
    enemy->enemyBody = go->transform().GetChild(0)->gameObject();
    ArmWeapon(app, go->AddComponent<MeleeWeapon>(), go, fx, true);
    return go;
}

}  // namespace content::actors

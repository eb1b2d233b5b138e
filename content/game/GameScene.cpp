#include "content/game/GameScene.h"

#include <string>
#include <vector>

#include "content/disguise/DisguiseContent.h"
#include "content/framework/UiBuild.h"
#include "content/game/Actors.h"
#include "content/game/Effects.h"
#include "content/game/FsmGameScene.h"
#include "content/game/Intro.h"
#include "content/game/Models.h"
#include "content/game/SchoolLevel.h"
#include "content/game/Shapes.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ai/AiGeneration.h"
#include "game/character/CharacterManager.h"
#include "game/character/FollowCamera.h"
#include "game/character/Machine.h"
#include "game/character/PropManager.h"
#include "game/match/CameraManager.h"
#include "game/match/GameSys.h"
#include "game/match/LightTimer.h"
#include "game/match/TimeController.h"

namespace content {

namespace {

using eng::Color;
using eng::Vec3;

// Between the controls (-10) and the persistent panels (0): the count-down, the danger overlay
// and the transition backdrop.
constexpr int kOverlaySortingOrder = -5;

eng::GameObject* Point(eng::Application& app, const std::string& name, eng::Transform* parent,
                       Vec3 at) {
    eng::GameObject* go = app.CreateObject(name, parent);
    go->transform().SetPosition(at);
    return go;
}

// The five machines under "Machine", their arrival points under "MachinePoints" and the patrol
// points under "Path", all three in the same order.
void BuildMachines(eng::Application& app, GameSys* sys) {
    eng::GameObject* root = app.CreateObject("Machine");
    eng::GameObject* arrivals = app.CreateObject("MachinePoints");
    eng::GameObject* path = app.CreateObject("Path");
    const int layer = eng::LayerMask::NameToLayer("Machine");
    int i = 0;
    for (const school::MachineSpot& spot : school::Machines()) {
        eng::GameObject* go = app.CreateObject(spot.name, &root->transform());
        go->SetLayer(layer);
        go->SetTag("Machine");
        go->transform().SetPosition(spot.position);
        go->transform().SetRotation(eng::Quat::Euler(0.0f, spot.yaw, 0.0f));
        auto* box = go->AddComponent<eng::BoxCollider>();
        box->SetSize({1.4f, 1.15f, 0.6f});
        box->SetCenter({0.0f, 0.575f, 0.0f});
        box->navArea = eng::NavArea::Obstacle;
        auto* outline = go->AddComponent<eng::Outline>();
        outline->color = Color(0.3f, 0.9f, 1.0f);  // glows until it is decoded
        go->AddComponent<Machine>();
        models::MachineModel(app, &go->transform());

        const std::string n = std::to_string(i++);
        sys->machinesTransList.push_back(
            &Point(app, "Arrive_" + n, &arrivals->transform(), spot.arrival)->transform());
        Point(app, "Point_" + n, &path->transform(), spot.patrol);
    }
    sys->pathTrans = &path->transform();
}

// The exit in front of the school gate: a trigger with a glowing arch, shown after the third
// machine.
eng::GameObject* BuildEndPoint(eng::Application& app) {
    eng::GameObject* go = app.CreateObject("EndPoint");
    go->transform().SetPosition(school::GatePosition());
    auto* box = go->AddComponent<eng::BoxCollider>();
    box->SetSize(school::GateTriggerSize());
    box->SetTrigger(true);
    const Vec3 size = school::GateTriggerSize();
    const Color glow{0.35f, 1.0f, 0.45f};
    for (float x : {-size.x * 0.5f, size.x * 0.5f}) {
        shapes::Visual(app, "ArchPost", &go->transform(), eng::Mesh::Box({0.15f, 2.6f, 0.15f}),
                       Color::White(), {x, 0.3f, 0.0f})
            ->SetSharedMaterial(shapes::Glow(glow));
    }
    shapes::Visual(app, "ArchTop", &go->transform(), eng::Mesh::Box({size.x + 0.15f, 0.2f, 0.15f}),
                   Color::White(), {0.0f, 1.6f, 0.0f})
        ->SetSharedMaterial(shapes::Glow(glow));
    auto* sparks =
        app.CreateObject("Sparks", &go->transform())->AddComponent<eng::ParticleSystem>();
    sparks->loop = true;
    sparks->rateOverTime = 25.0f;
    sparks->startSpeed = 0.8f;
    sparks->startLifetime = 1.2f;
    sparks->startColor = Color(0.5f, 1.0f, 0.6f, 1.0f);
    sparks->endColor = Color(0.5f, 1.0f, 0.6f, 0.0f);
    sparks->shapeRadius = 1.2f;
    return go;
}

struct Overlays {
    eng::GameObject* dangerousView = nullptr;
    eng::ui::Text* countText = nullptr;
    eng::GameObject* tranferBg = nullptr;
};

Overlays BuildOverlays(eng::Application& app) {
    eng::GameObject* canvas = app.CreateObject("GameCanvas");
    canvas->AddComponent<eng::ui::Canvas>()->sortingOrder = kOverlaySortingOrder;
    eng::ui::RectTransform::Of(canvas);
    Overlays o;
    o.dangerousView = ui::Fill(app, "DangerousView", canvas);
    ui::AddImage(o.dangerousView, Color(0.9f, 0.05f, 0.05f, 0.28f))->raycastTarget = false;
    o.dangerousView->SetActive(false);
    // The count-down in the middle of the screen, clear of the tip box above it.
    eng::GameObject* count = ui::Rect(app, "CountText", canvas, {0.5f, 0.48f}, {}, {320, 240});
    o.countText = ui::AddText(count, "3", 220, Color(1.0f, 0.9f, 0.3f));
    count->SetActive(false);
    o.tranferBg = ui::Fill(app, "TranferBg", canvas);
    ui::AddImage(o.tranferBg, Color(0.02f, 0.02f, 0.04f, 0.92f))->raycastTarget = false;
    o.tranferBg->SetActive(false);
    return o;
}

// The smoke of a change of form, copied from the pool by the asset manager.
eng::GameObject* BuildSmoke(eng::Application& app, eng::Transform* parent) {
    eng::GameObject* go = app.CreateObject("Smoke", parent);
    effects::AddBurst(go, effects::kSmoke);
    // The flash of the change, fading out as the smoke spreads.
    effects::AddFlash(go, Color(1.0f, 1.0f, 0.95f), 1.2f, 4.0f);
    go->AddComponent<LightTimer>()->lifetime = 0.4f;
    return go;
}

}  // namespace

MatchCast DirectCast() {
    MatchCast cast;
    cast.hunter = [](eng::Application& app, Vec3 at, float yaw, int characterId,
                     const actors::Effects& fx) {
        actors::BuildHunter(app, at, yaw, characterId, fx);
    };
    cast.student = [](eng::Application& app, const StudentSeat& seat, Vec3 at, float yaw) {
        return actors::BuildStudent(app, seat.name, seat.body, seat.character, seat.skill, at, yaw);
    };
    return cast;
}

void BuildGameScene(eng::Application& app, const GameSceneOptions& options) {
    BuildGameScene(app, options, DirectCast());
}

void BuildGameScene(eng::Application& app, const GameSceneOptions& options, const MatchCast& cast) {
    // The match controller comes first: the match's other components read it when they wake.
    eng::GameObject* sysGo = app.CreateObject("GameSys");
    GameSys* sys = sysGo->AddComponent<GameSys>();
    if (options.dev) sysGo->AddComponent<TimeController>();

    school::BuildSchool(app);
    BuildMachines(app, sys);
    sys->endPoint = BuildEndPoint(app);
    sys->startPosition = Point(app, "StartPosition", nullptr, school::HiderSpawn());
    sys->hunterPosition = Point(app, "HunterPosition", nullptr, school::HunterSpawn());

    const actors::Effects fx = actors::BuildEffects(app);
    const actors::Player player = actors::BuildPlayer(app, school::HiderSpawn(), 0.0f, fx);
    sys->player = player.root;
    sys->playerGo = player.root;  // already active: entering play only makes sure of it
    sys->playerUI = player.controls;
    sys->repairPanel = player.repairPanel;
    if (cast.human) cast.human(app, player.root);
    // What the hider can turn into: its forms, the school's scene props and copyable objects.
    DisguiseSite site;
    site.player = player.character;
    site.props = SchoolPropSpots();
    site.copyables = SchoolObjectSpots();
    BuildDisguiseContent(app, site);

    // The main camera after the character, so that its rig follows this frame's look.
    eng::GameObject* camera = app.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    auto* lens = camera->AddComponent<eng::Camera>();
    lens->fieldOfView = 60.0f;
    lens->farClipPlane = 160.0f;
    camera->AddComponent<CameraManager>();
    auto* follow = camera->AddComponent<FollowCamera>();
    follow->distance = 4.5f;
    follow->targetOffset = {0.0f, 0.2f, 0.0f};
    follow->referencePivotHeight = CharacterManager::kPivotHumanHeight;
    follow->levelMin = school::kInsideMin;
    follow->levelMax = school::kInsideMax;
    for (const school::TreeCrown& crown : school::TreeCrowns()) {
        follow->occluders.push_back({crown.centre, crown.radius});
    }

    // The AI hunter wears the first hunter (the rabbit).
    cast.hunter(app, school::HunterAiStart(), -90.0f, 4, fx);

    // The AI students in the order the match reads them: entries 0, 1, 2 play characters 2, 1
    // and 3; entry 3 plays character 0 and joins only when the human hunts.
    const StudentSeat students[4] = {
        {"AIPlayer1", "崔西", 2, AIPlayerType::Advanced},
        {"AIPlayer2", "小丽", 1, AIPlayerType::middle},
        {"AIPlayer3", "斯蒂文", 3, AIPlayerType::Low},
        {"AIPlayer4", "迪西", 0, AIPlayerType::Advanced},
    };
    for (int i = 0; i < 4; ++i) {
        eng::GameObject* go = cast.student(
            app, students[i], school::AiStudentStarts()[static_cast<size_t>(i)], 180.0f);
        if (i == 3) go->SetActive(false);
        sys->aiPlayers.push_back(&go->transform());
    }

    const Overlays overlays = BuildOverlays(app);
    sys->dangerousView = overlays.dangerousView;
    sys->countText = overlays.countText;
    sys->tranferBg = overlays.tranferBg;

    const intro::Intro cut = intro::BuildIntro(
        app, camera, follow, &player.cameraTarget->transform(), overlays.tranferBg);
    sys->startScene = cut.startScene;
    sys->timeline = cut.timeline;

    // The effects of the in-match props; the human's revive refills the status entry here.
    app.CreateObject("PropManager")->AddComponent<PropManager>();
}

void RegisterGameScene(eng::Application& app, const GameSceneOptions& options) {
    app.RegisterScene("Game", [options](eng::Application& a) {
        BuildGameScene(a, options,
                       LoadAiGeneration(a.prefs()) == AiGeneration::fsm ? FsmCast() : DirectCast());
    });
    app.RegisterTemplate("Effect/Smoke",
                         [&app](eng::Transform* parent) { return BuildSmoke(app, parent); });
}

}  // namespace content

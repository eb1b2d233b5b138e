// Pieces the small match scenes of the game tests are built from: the floor, the game manager on
// the human's side and the human's "PlayerArmature" rig. Each scene adds what its tests read
// (buttons, panels, machines, forms) around these. Call them between BeginBuild and EndBuild.
#pragma once

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Trace.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Outline.h"
#include "game/ai/hunter/EnemyAI.h"
#include "game/character/CharacterManager.h"
#include "game/character/ThirdPersonController.h"
#include "game/data/PlayerData.h"
#include "game/framework/GameManager.h"

namespace matchscene {

// A scene's application stepped at 60 frames a second, with the trace captured in memory from
// the start and released at the end.
struct SteppedScene {
    eng::Application app;

    static constexpr double kFrame = 1.0 / 60.0;

    explicit SteppedScene(eng::AppConfig config = {}) : app(config) {
        eng::Trace::CaptureInMemory(true);
        eng::Trace::ClearCaptured();
    }
    ~SteppedScene() { eng::Trace::CaptureInMemory(false); }
    SteppedScene(const SteppedScene&) = delete;
    SteppedScene& operator=(const SteppedScene&) = delete;

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) app.Step(kFrame);
    }
    void Run(double seconds) { Step(static_cast<int>(std::lround(seconds / kFrame))); }

    // The AI hunter "Enemy" at `at`, looking along +z, kept still so that only what the test
    // does to it happens; `bodyOutline` gives its body the switched-off outline of the match's.
    EnemyAI* AddHunterAI(eng::Vec3 at, bool bodyOutline = false) {
        app.BeginBuild();
        auto* go = app.CreateObject("Enemy");
        go->transform().SetPosition(at);
        auto* hunterBody = app.CreateObject("EnemyBody", &go->transform());
        if (bodyOutline) hunterBody->AddComponent<eng::Outline>()->SetEnabled(false);
        EnemyAI* enemy = go->AddComponent<EnemyAI>();
        enemy->enemyBody = hunterBody;
        app.EndBuild();
        enemy->isPause = true;
        Step();
        return enemy;
    }
};

inline int Layer(const char* name) {
    return eng::LayerMask::NameToLayer(name);
}

// A wide solid floor on "Ground" whose top is at y = 0.
inline eng::GameObject* AddFloor(eng::Application& app) {
    auto* floor = app.CreateObject("Floor");
    floor->SetLayer(Layer("Ground"));
    floor->transform().SetPosition({0.0f, -0.5f, 0.0f});
    floor->AddComponent<eng::BoxCollider>()->size = {200.0f, 1.0f, 200.0f};
    return floor;
}

// "GameManager" with the save data, the human playing a student (`hider`) or the hunter.
inline GameManager* AddGameManager(eng::Application& app, bool hider) {
    auto* manager = app.CreateObject("GameManager");
    manager->AddComponent<PlayerData>();
    GameManager* gm = manager->AddComponent<GameManager>();
    gm->isHidden = hider;
    return gm;
}

struct PlayerRig {
    eng::GameObject* player = nullptr;  // "PlayerArmature"
    eng::CharacterController* capsule = nullptr;
    ThirdPersonController* tpc = nullptr;
    CharacterManager* cm = nullptr;
    eng::GameObject* pivot = nullptr;  // "CameraRoot", what the camera follows
    eng::GameObject* body = nullptr;   // "Body", parent of the models
};

// The human's character at `at`: capsule mover, controller walking on "Ground", character
// state, the camera pivot at head height and the empty body.
inline PlayerRig AddPlayerRig(eng::Application& app, eng::Vec3 at = {0.0f, 0.0f, 0.0f}) {
    PlayerRig r;
    r.player = app.CreateObject("PlayerArmature");
    r.player->SetLayer(Layer("Player"));
    r.player->SetTag("Player");
    r.player->transform().SetPosition(at);
    r.capsule = r.player->AddComponent<eng::CharacterController>();
    r.tpc = r.player->AddComponent<ThirdPersonController>();
    r.cm = r.player->AddComponent<CharacterManager>();
    r.tpc->GroundLayers = eng::LayerMask::GetMask({"Ground"});
    r.pivot = app.CreateObject("CameraRoot", &r.player->transform());
    r.pivot->transform().SetLocalPosition({0.0f, 1.375f, 0.0f});
    r.tpc->cameraTarget = r.pivot;
    r.cm->cameraPivot = r.pivot;
    r.body = app.CreateObject("Body", &r.player->transform());
    r.cm->body = r.body;
    return r;
}

}  // namespace matchscene

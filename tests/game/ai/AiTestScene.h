// A small match scene for the AI tests: a match controller, optionally a flat walkable floor,
// and helpers that place the AI hunter, AI hiders, the human character and machines.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "game/ai/hiders/AiPlayer.h"
#include "game/ai/hunter/EnemyAI.h"
#include "game/character/AiInteractable.h"
#include "game/character/CharacterManager.h"
#include "game/character/Machine.h"
#include "game/data/PlayerData.h"
#include "game/framework/GameManager.h"
#include "game/match/GameSys.h"
#include "tests/support/CapturedTrace.h"
#include "tests/support/game/MatchSceneParts.h"

namespace aitest {

// The hunter's and the students' animation states and parameters, as the characters carry them.
inline std::shared_ptr<eng::AnimatorController> CharacterController() {
    auto c = std::make_shared<eng::AnimatorController>();
    c->AddState("Idle", 1.0f, true)
        .AddState("Run", 1.0f, true)
        .AddState("IdleLookAround", 2.0f, true)
        .AddState("Attack", 1.0f)
        .AddState("Dazzy", 1.0f, true)
        .AddBool("isDazzy")
        .AddBool("BeAttack")
        .AddBool("Death")
        .AddBool("Repair")
        .AddFloat("Speed")
        .AddFloat("MotionSpeed");
    return c;
}

class Scene {
  public:
    explicit Scene(uint64_t seed = 1) : app(eng::AppConfig{seed, ""}) {
        app.SetSceneLoadFrames(0);
        eng::GameObject* g = app.CreateObject("GameSys");
        sys = g->AddComponent<GameSys>();
    }
    ~Scene() { eng::Trace::CaptureInMemory(false); }

    // A 60 x 60 m walkable floor at y = 0 (agents can walk and take destinations).
    void AddFloor() {
        eng::NavBox floor;
        floor.center = {0.0f, -0.5f, 0.0f};
        floor.halfExtents = {30.0f, 0.5f, 30.0f};
        floor.area = eng::NavArea::Walkable;
        ASSERT_TRUE(eng::NavMesh::BakeFromBoxes(app, {floor}));
    }

    // The persistent hub, with the human's role.
    GameManager* AddGameManager(bool humanHides) {
        app.BeginBuild();
        GameManager* gm = matchscene::AddGameManager(app, humanHides);
        app.EndBuild();
        return gm;
    }

    // The AI hunter at `pos`, facing +Z, with its body as a child.
    EnemyAI* AddHunter(eng::Vec3 pos, bool withCollider = false) {
        app.BeginBuild();
        eng::GameObject* g = matchscene::AddHunterObject(app, pos);
        g->AddComponent<eng::NavMeshAgent>();
        g->AddComponent<eng::Animator>()->controller = CharacterController();
        if (withCollider) matchscene::AddBodyCapsule(g);
        EnemyAI* e = matchscene::AddEnemyAI(g);
        app.EndBuild();
        return e;
    }

    // An AI hider on layer "Player" with its capsule, body, rescue and (optionally) an agent.
    AiPlayer* AddHider(const std::string& name, eng::Vec3 pos, bool withAgent = false,
                       AIPlayerType type = AIPlayerType::Low) {
        app.BeginBuild();
        eng::GameObject* g = matchscene::AddHiderObject(app, name, pos);
        if (withAgent) g->AddComponent<eng::NavMeshAgent>();
        g->AddComponent<eng::Animator>()->controller = CharacterController();
        AiPlayer* ai = g->AddComponent<AiPlayer>();
        ai->aiType = type;
        g->AddComponent<AiInteractable>();
        app.EndBuild();
        sys->aiPlayers.push_back(&g->transform());
        return ai;
    }

    // The human's character on layer "Player".
    CharacterManager* AddHuman(eng::Vec3 pos) {
        app.BeginBuild();
        eng::GameObject* g = app.CreateObject("PlayerArmature");
        g->SetLayer(eng::LayerMask::NameToLayer("Player"));
        g->transform().SetPosition(pos);
        eng::GameObject* bodyObj = app.CreateObject("Body", &g->transform());
        matchscene::AddBodyCapsule(g);
        CharacterManager* cm = g->AddComponent<CharacterManager>();
        cm->body = bodyObj;
        app.EndBuild();
        sys->player = g;
        return cm;
    }

    // A machine at `pos` (layer and tag "Machine"), with its arrival point `arrival`.
    Machine* AddMachine(const std::string& name, eng::Vec3 pos, eng::Vec3 arrival) {
        app.BeginBuild();
        eng::GameObject* g = matchscene::AddMachineObject(app, name, pos);
        Machine* m = g->AddComponent<Machine>();
        eng::GameObject* point = app.CreateObject(name + "Point");
        point->transform().SetPosition(arrival);
        app.EndBuild();
        sys->machinesTrans.push_back(&g->transform());
        sys->machinesTransList.push_back(&point->transform());
        return m;
    }

    // A bare point in space (patrol points, chase targets).
    eng::Transform* AddPoint(const std::string& name, eng::Vec3 pos) {
        eng::GameObject* g = app.CreateObject(name);
        g->transform().SetPosition(pos);
        return &g->transform();
    }

    // Runs `frames` frames of `dt` seconds.
    void Run(int frames, double dt = 0.02) {
        for (int i = 0; i < frames; ++i) app.Step(dt);
    }

    eng::Application app;
    GameSys* sys = nullptr;
};

// How often `needle` occurs in the in-memory trace.
inline int TraceCount(const std::string& needle) {
    return testing_support::CountInTrace(needle);
}

}  // namespace aitest

// The AI test scene with the state-machine pair: a hunter "Enemy" and students, both with the
// components the match scene gives them.
#pragma once

#include <string>

#include "game/ai/hiders/fsm/AIPlayer.h"
#include "game/ai/hunter/fsm/Enemy.h"
#include "tests/game/ai/AiTestScene.h"

namespace fsmtest {

class Scene : public aitest::Scene {
  public:
    using aitest::Scene::Scene;

    // The state-machine hunter at `pos` facing +Z, tag "Enemy", with a solid capsule.
    Enemy* AddEnemy(eng::Vec3 pos, bool withAgent = false) {
        app.BeginBuild();
        eng::GameObject* g = matchscene::AddHunterObject(app, pos);
        g->SetTag("Enemy");
        matchscene::AddBodyCapsule(g);
        if (withAgent) g->AddComponent<eng::NavMeshAgent>();
        g->AddComponent<eng::Animator>()->controller = aitest::CharacterController();
        Enemy* e = g->AddComponent<Enemy>();
        app.EndBuild();
        return e;
    }

    // A state-machine student on layer and tag "Player" with its capsule and body, listed in
    // GameSys.aiPlayers.
    AIPlayer* AddStudent(const std::string& name, eng::Vec3 pos,
                         AIPlayerType type = AIPlayerType::Advanced, bool withAgent = false) {
        app.BeginBuild();
        eng::GameObject* g = matchscene::AddHiderObject(app, name, pos);
        if (withAgent) g->AddComponent<eng::NavMeshAgent>();
        g->AddComponent<eng::Animator>()->controller = aitest::CharacterController();
        AIPlayer* ai = g->AddComponent<AIPlayer>();
        ai->aiType = type;
        app.EndBuild();
        sys->aiPlayers.push_back(&g->transform());
        return ai;
    }

    // A wall (untagged box) between two points.
    void AddWall(eng::Vec3 center, eng::Vec3 size) {
        app.BeginBuild();
        eng::GameObject* g = app.CreateObject("Wall");
        g->transform().SetPosition(center);
        g->AddComponent<eng::BoxCollider>()->SetSize(size);
        app.EndBuild();
    }
};

}  // namespace fsmtest

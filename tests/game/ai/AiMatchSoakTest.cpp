// Ten minutes of AI against AI in a walled yard with five machines: the hunter patrols, runs to
// repairers and swings its real weapon; four students of mixed skill walk, decode, flee, go
// down and get up. The rules hold over the whole run: downed students never decode, the trace
// records each knock-down and revive once, blows land, and beside a human hider the students
// never decode the last machine themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AiTestScene.h"
#include "engine/render/ParticleSystem.h"
#include "game/character/MeleeWeapon.h"

namespace {

using aitest::Scene;
using aitest::TraceCount;

TEST(AiMatchSoak, TenMinutesOfAiAgainstAi) {
    Scene s(2024);
    s.AddGameManager(true);
    // A 60 x 60 m yard split into four courts by two crossing walls, with a door near each
    // end, so that sight is broken as in the school; one or two machines in each court.
    auto box = [&](const char* name, eng::Vec3 centre, eng::Vec3 size, eng::NavArea area) {
        eng::GameObject* g = s.app.CreateObject(name);
        g->transform().SetPosition(centre);
        auto* c = g->AddComponent<eng::BoxCollider>();
        c->SetSize(size);
        c->navArea = area;
    };
    box("Floor", {0, -0.5f, 0}, {60, 1, 60}, eng::NavArea::Walkable);
    box("WallX", {0, 1.5f, 0}, {26, 3, 0.4f}, eng::NavArea::Obstacle);
    box("WallXE", {19.5f, 1.5f, 0}, {7, 3, 0.4f}, eng::NavArea::Obstacle);
    box("WallXW", {-19.5f, 1.5f, 0}, {7, 3, 0.4f}, eng::NavArea::Obstacle);
    box("WallZ", {0, 1.5f, 0}, {0.4f, 3, 26}, eng::NavArea::Obstacle);
    box("WallZN", {0, 1.5f, 19.5f}, {0.4f, 3, 7}, eng::NavArea::Obstacle);
    box("WallZS", {0, 1.5f, -19.5f}, {0.4f, 3, 7}, eng::NavArea::Obstacle);
    ASSERT_TRUE(eng::NavMesh::Bake(s.app));
    // Each machine has its arrival point on the court side and a patrol point nearby (point i
    // pairs with machine i).
    const eng::Vec3 spots[] = {
        {-15, 0, -15}, {15, 0, -15}, {15, 0, 15}, {-15, 0, 15}, {-8, 0, -20}};
    for (int i = 0; i < 5; ++i) {
        const eng::Vec3 m = spots[i];
        const eng::Vec3 inward = eng::Vec3{-m.x, 0, -m.z}.Normalized();
        s.AddMachine("Machine" + std::to_string(i), m, m + inward * 1.2f);
        s.sys->pathList.push_back(s.AddPoint("Path" + std::to_string(i), m + inward * 4.0f));
    }
    const AIPlayerType skills[] = {AIPlayerType::Advanced, AIPlayerType::middle, AIPlayerType::Low,
                                   AIPlayerType::Advanced};
    std::vector<AiPlayer*> hiders;
    for (int i = 0; i < 4; ++i) {
        hiders.push_back(s.AddHider("Ai" + std::to_string(i),
                                    {-12.0f + 2.0f * static_cast<float>(i), 0, -6}, true,
                                    skills[i]));
    }

    EnemyAI* hunter = s.AddHunter({8, 0, 8}, true);
    eng::GameObject* hunterGo = hunter->gameObject();
    auto controller = aitest::CharacterController();
    controller->AddEvent("Attack", 0.3f, "BeginAttackEvent")
        .AddEvent("Attack", 0.5f, "AttackEvent")
        .AddEvent("Attack", 0.8f, "EndAttackEvent");
    hunter->animator->controller = controller;
    eng::GameObject* burst = s.app.CreateObject("HitBurst", &hunterGo->transform());
    burst->AddComponent<eng::ParticleSystem>();
    burst->SetActive(false);
    MeleeWeapon* weapon = hunterGo->AddComponent<MeleeWeapon>();
    weapon->hitParticlePrefab = burst->GetComponent<eng::ParticleSystem>();
    weapon->targetLayers = eng::LayerMask::GetMask({"Player"});
    weapon->SetOwner(hunterGo);
    weapon->attackPoints.push_back(
        AttackPoint{0.5f, {0.0f, 1.0f, 0.9f}, &hunter->enemyBody->transform()});

    s.Run(2);
    eng::Trace::CaptureInMemory(true);
    eng::Trace::ClearCaptured();
    const double dt = 1.0 / 30;
    hunter->InitEnemy();  // the count-down: the hunter starts 3 s before the students
    for (int i = 0; i < 90; ++i) s.app.Step(dt);
    s.sys->StartAI();

    // Watched every frame: a downed student never decodes; one that stays in Repair has a
    // machine that is not done yet; every knock-down is a new one (down once until revived).
    std::vector<int> downs(hiders.size(), 0), ups(hiders.size(), 0);
    std::vector<bool> wasDown(hiders.size(), false);
    std::vector<int> repairFrames(hiders.size(), 0);
    int maxDown = 0;
    double t = 0;
    for (int frame = 0; frame < 600 * 30; ++frame) {
        s.app.Step(dt);
        t += dt;
        // The HUD's clock: 09:59 one second into play, 00:00 at the end.
        const int left = 600 - static_cast<int>(std::floor(t));
        s.sys->min = left >= 600 ? 10 : std::max(0, left / 60);
        int down = 0;
        for (size_t i = 0; i < hiders.size(); ++i) {
            AiPlayer* ai = hiders[i];
            SCOPED_TRACE(ai->gameObject()->name());
            ASSERT_NE(ai->currentState, AiPlayerState::RunAway);  // never current
            ASSERT_NE(ai->currentState, AiPlayerState::Hurt);     // never current
            if (ai->isDying) {
                ++down;
                ASSERT_NE(ai->currentState, AiPlayerState::Repair);
                ASSERT_FALSE(ai->repair);
            }
            repairFrames[i] = ai->currentState == AiPlayerState::Repair ? repairFrames[i] + 1 : 0;
            if (repairFrames[i] > 1) {
                ASSERT_NE(ai->currentMachine, nullptr);
                ASSERT_FALSE(ai->currentMachine->RepairComplete);
            }
            if (ai->isDying && !wasDown[i]) ++downs[i];
            if (!ai->isDying && wasDown[i]) ++ups[i];
            wasDown[i] = ai->isDying;
        }
        maxDown = std::max(maxDown, down);
    }
    int traceDowns = 0, traceUps = 0;
    for (size_t i = 0; i < hiders.size(); ++i) {
        const std::string who = "\"who\":\"" + hiders[i]->gameObject()->name() + "\"";
        traceDowns += downs[i];
        traceUps += ups[i];
        EXPECT_EQ(TraceCount("\"knocked_down\"," + who), downs[i]);
        EXPECT_EQ(TraceCount("\"revived\"," + who), ups[i]);
        EXPECT_LE(ups[i], 1);  // a student gets up by itself at most once a match
    }
    EXPECT_GE(traceDowns, 1);                        // the hunter's blows land
    EXPECT_GE(TraceCount("正在维修机器！！！"), 1);  // and the students go and decode
    EXPECT_LE(s.sys->repairNum, 2);                  // leaving the last machine to the human hider
    EXPECT_EQ(TraceCount("\"eliminated\""), 0);      // eliminations count only for a human hunter
    EXPECT_LE(maxDown, 4);
}

}  // namespace

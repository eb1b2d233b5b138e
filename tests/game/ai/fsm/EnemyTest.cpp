// The state-machine hunter: whom it spots (the nearest visible student, ties to the one listed
// first, never one behind a wall, the last one kept), its attack cycle's marks and how a
// disguised student is locked but only chased once it moves.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FsmScene.h"
#include "game/ai/hunter/fsm/EnemyAttackState.h"

namespace {

using ES = EnemyStateID;
using ET = EnemyTransition;
using eng::Vec3;
using fsmtest::Scene;

TEST(Enemy, SpotsTheNearestVisibleStudentTiesGoingToTheFirstListed) {
    const float side = std::sqrt(8.0f);  // (±1, 0, √8) both lie exactly 3 m away
    const struct {
        const char* name;
        std::vector<Vec3> students;
        int expected;
    } rows[] = {
        {"nearer second", {{0, 0, 4}, {0, 0, 3}}, 1},
        {"nearer first", {{0, 0, 3}, {0.5f, 0, 4}}, 0},
        {"tie", {{1, 0, side}, {-1, 0, side}}, 0},
        {"tie, listed the other way", {{-1, 0, side}, {1, 0, side}}, 0},
        {"out of range and out of the cone", {{0, 0, 6}, {0, 0, -2}, {0, 0, 4.5f}}, 2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        Scene s;
        Enemy* e = s.AddEnemy({0, 0, 0});
        std::vector<AIPlayer*> students;
        for (size_t i = 0; i < r.students.size(); ++i) {
            students.push_back(s.AddStudent("S" + std::to_string(i), r.students[i]));
        }
        s.Run(2);
        ASSERT_NE(e->playerTrans, nullptr);
        EXPECT_EQ(e->playerTrans, &students[static_cast<size_t>(r.expected)]->transform());
    }
}

TEST(Enemy, StudentBehindAWallIsNoCandidateAndTheLastSeenIsKept) {
    Scene s;
    Enemy* e = s.AddEnemy({0, 0, 0});
    AIPlayer* open = s.AddStudent("Open", {1.5f, 0, 4});
    AIPlayer* hidden = s.AddStudent("Hidden", {0, 0, 3});
    s.AddWall({0, 1, 1.5f}, {1.0f, 3.0f, 0.2f});
    s.Run(2);
    EXPECT_EQ(e->playerTrans, &open->transform());

    open->transform().SetPosition({20, 0, 0});  // gone from view; the wall still hides the other
    s.Run(2);
    EXPECT_EQ(e->playerTrans, &open->transform());
    (void)hidden;
}

TEST(Enemy, AttackCycleStrikesAtThreeAndAHalfStandsAtTwoRunsAtOneTenth) {
    Scene s;
    s.AddFloor();
    Enemy* e = s.AddEnemy({0, 0, 0}, true);
    AIPlayer* target = s.AddStudent("S0", {0, 0, 1.0f});
    s.Run(2);
    s.sys->startGame = true;
    e->playerTrans = &target->transform();
    e->lockedPlayer = &target->transform();
    e->fsm->PerformTransition(ET::SeePlayer);
    e->fsm->PerformTransition(ET::CatchPlayer);
    ASSERT_EQ(e->currentStateID, ES::Attack);

    const double dt = 0.02;  // a frame; the cycle counts frame time
    auto framesFor = [&](double seconds) { return static_cast<int>(std::lround(seconds / dt)); };
    s.Run(framesFor(0.5) - 1);
    EXPECT_FALSE(target->beAttack) << "no blow before 3.5 s are left";
    s.Run(2);
    EXPECT_TRUE(target->beAttack) << "the blow at 3.5 s left";
    EXPECT_FALSE(e->agent->isStopped());
    target->beAttack = false;

    s.Run(framesFor(2.0) - framesFor(0.5) - 2);
    EXPECT_FALSE(e->agent->isStopped()) << "still striking with more than 2 s left";
    s.Run(2);
    EXPECT_TRUE(e->agent->isStopped()) << "standing from 2 s left";

    s.Run(framesFor(3.9) - framesFor(2.0) - 2);
    EXPECT_TRUE(e->agent->isStopped()) << "still standing with more than 0.1 s left";
    s.Run(2);
    EXPECT_FALSE(e->agent->isStopped()) << "running again from 0.1 s left";
    EXPECT_FLOAT_EQ(e->agent->speed, EnemyAttackState::kRunSpeed);
    EXPECT_FALSE(target->beAttack) << "one blow a cycle";

    // The next cycle's blow comes 0.5 s after it begins.
    s.Run(framesFor(0.1) + framesFor(0.5) + 2);
    EXPECT_TRUE(target->beAttack);
    EXPECT_EQ(e->currentStateID, ES::Attack);
}

TEST(Enemy, DisguisedStudentIsLockedButOnlyChasedOnceItMoves) {
    Scene s;
    Enemy* e = s.AddEnemy({0, 0, 0});
    AIPlayer* student = s.AddStudent("S0", {0, 0, 3});
    s.Run(2);
    student->isObject = true;
    s.sys->startGame = true;
    s.Run(10);
    EXPECT_EQ(e->lockedPlayer, &student->transform());
    EXPECT_EQ(e->fsm->currentStateID, ES::Patrol);

    student->transform().SetPosition({0.5f, 0, 3});  // 0.5 from where it was first seen
    s.Run(10);
    EXPECT_EQ(e->fsm->currentStateID, ES::Patrol);

    student->transform().SetPosition({0.7f, 0, 3});
    s.Run(2);
    EXPECT_EQ(e->fsm->currentStateID, ES::Chase);
    EXPECT_EQ(e->lockedPlayer, &student->transform());
}

}  // namespace

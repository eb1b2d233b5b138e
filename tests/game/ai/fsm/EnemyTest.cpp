// The state-machine hunter: whom it spots (the nearest visible student, ties to the one listed
// first, never one behind a wall, the last one kept), its attack cycle's marks, how a
// disguised student is locked but only chased once it moves, that it finishes a human and then
// leaves it alone, that it never turns Patrol <-> Chase every frame, and the sight and lock
// that a human hunter's character carries.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FsmScene.h"
#include "game/ai/hunter/fsm/EnemyAttackState.h"
#include "game/character/CharacterManager.h"

namespace {

using ES = EnemyStateID;
using ET = EnemyTransition;
using eng::Vec3;
using fsmtest::Scene;

// Play begins with the hunter striking `target` (seen, chased, caught).
void StartAttacking(Scene& s, Enemy* e, eng::Transform* target) {
    s.Run(2);
    s.sys->startGame = true;
    e->playerTrans = target;
    e->lockedPlayer = target;
    e->fsm->PerformTransition(ET::SeePlayer);
    e->fsm->PerformTransition(ET::CatchPlayer);
}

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
    StartAttacking(s, e, &target->transform());
    ASSERT_EQ(e->currentStateID, ES::Attack);

    // Blows landed: counted off its life once the student takes them, or still pending.
    auto blows = [&] { return (5 - target->lifeValue) + (target->beAttack ? 1 : 0); };
    const double dt = 0.02;  // a frame; the cycle counts frame time
    auto framesFor = [&](double seconds) { return static_cast<int>(std::lround(seconds / dt)); };
    s.Run(framesFor(0.5) - 1);
    EXPECT_EQ(blows(), 0) << "no blow before 3.5 s are left";
    s.Run(2);
    EXPECT_EQ(blows(), 1) << "the blow at 3.5 s left";
    EXPECT_FALSE(e->agent->isStopped());

    s.Run(framesFor(2.0) - framesFor(0.5) - 2);
    EXPECT_FALSE(e->agent->isStopped()) << "still striking with more than 2 s left";
    s.Run(2);
    EXPECT_TRUE(e->agent->isStopped()) << "standing from 2 s left";

    s.Run(framesFor(3.9) - framesFor(2.0) - 2);
    EXPECT_TRUE(e->agent->isStopped()) << "still standing with more than 0.1 s left";
    s.Run(2);
    EXPECT_FALSE(e->agent->isStopped()) << "running again from 0.1 s left";
    EXPECT_FLOAT_EQ(e->agent->speed, EnemyAttackState::kRunSpeed);
    EXPECT_EQ(blows(), 1) << "one blow a cycle";

    // The next cycle's blow comes 0.5 s after it begins.
    s.Run(framesFor(0.1) + framesFor(0.5) + 2);
    EXPECT_EQ(blows(), 2);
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

// A human hider at no life left still stands: the hunter strikes once more, knocking it down,
// and then leaves it, never turning back to the one on the ground.
TEST(Enemy, FinishesAHumanThenLeavesItAloneOnTheGround) {
    Scene s;
    s.AddFloor();
    s.AddGameManager(true);
    Enemy* e = s.AddEnemy({0, 0, 0}, true);
    CharacterManager* human = s.AddHuman({0, 0, 1.0f});
    human->gameObject()->SetTag("Player");
    human->lifeValue = 0;
    StartAttacking(s, e, &human->transform());
    ASSERT_EQ(e->currentStateID, ES::Attack);
    s.Run(5);
    EXPECT_EQ(e->currentStateID, ES::Attack) << "a standing human is not left at no life";
    s.Run(30);
    EXPECT_TRUE(human->death) << "the blow at 3.5 s left knocks it down";
    int chases = 0;
    for (int i = 0; i < 150; ++i) {
        s.Run(1);
        chases += e->currentStateID != ES::Patrol && e->currentStateID != ES::Observe;
    }
    EXPECT_EQ(chases, 0) << "the human on the ground is not chased again";
    EXPECT_EQ(e->lockedPlayer, nullptr);
}

// The last student seen stays `playerTrans` after it has walked off: in the open but beyond
// sight range it is not chased (a chase would be dropped at once, every frame).
TEST(Enemy, LastSeenStudentBeyondSightRangeIsNotChased) {
    Scene s;
    Enemy* e = s.AddEnemy({0, 0, 0});
    AIPlayer* student = s.AddStudent("S0", {0, 0, 3});
    s.Run(2);
    ASSERT_EQ(e->playerTrans, &student->transform());
    student->transform().SetPosition({0, 0, e->trackDis + 2.0f});
    s.sys->startGame = true;
    int chases = 0;
    for (int i = 0; i < 30; ++i) {
        s.Run(1);
        chases += e->fsm->currentStateID == ES::Chase;
    }
    EXPECT_EQ(chases, 0);
    EXPECT_EQ(e->fsm->currentStateID, ES::Patrol);
}

// A human hunter's character carries the hunter's sight: its lock is the nearest student in
// view, dropped beyond sight range at once and behind cover after 2 s, as a chase is. It only
// watches while the human hunts, and it is not the AI hunter.
TEST(Enemy, HumanHuntersSightLocksTheStudentInViewAndDropsItAsAChaseWould) {
    for (bool humanHunts : {true, false}) {
        SCOPED_TRACE(humanHunts ? "the human hunts" : "the human hides");
        Scene s;
        s.AddGameManager(!humanHunts);
        CharacterManager* human = s.AddHuman({0, 0, 0});
        Enemy* sight = human->gameObject()->AddComponent<Enemy>();
        sight->spotsOnly = true;
        AIPlayer* far = s.AddStudent("Far", {0, 0, 4});
        AIPlayer* near = s.AddStudent("Near", {1, 0, 2});
        s.sys->startGame = true;
        s.Run(3);
        EXPECT_EQ(Enemy::Instance, nullptr);
        EXPECT_EQ(sight->fsm, nullptr) << "no machine: it neither walks nor strikes";
        if (!humanHunts) {
            EXPECT_EQ(sight->lockedPlayer, nullptr);
            continue;
        }
        EXPECT_EQ(sight->lockedPlayer, &near->transform());

        near->transform().SetPosition({0, 0, 8});  // out of range: dropped, the other one taken
        s.Run(3);
        EXPECT_EQ(sight->lockedPlayer, &far->transform());

        s.AddWall({0, 1, 2}, {2.0f, 3.0f, 0.2f});
        s.Run(50);  // 1 s behind the wall
        EXPECT_EQ(sight->lockedPlayer, &far->transform());
        s.Run(55);
        EXPECT_EQ(sight->lockedPlayer, nullptr) << "2 s behind cover";
    }
}

}  // namespace

/*
 * Follows the match controller from the end of the intro to the settlement. The fixture loads a
 * match as hider or hunter, and the tests then report decoded machines and eliminations, or simply
 * let time pass, as the game would. They check tips, lists, clock, gate and trace lines, and above
 * all that a match has one ending. The usual order is EndCG, closing the guide, a three-second
 * count-down and then play; delayed endings are probed shortly before and shortly after they are
 * due.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Preferences.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/ai/hunter/EnemyAI.h"
#include "game/match/GameSys.h"
#include "tests/support/game/MatchFixture.h"

using namespace matchtest;

namespace {

class GameSysTest : public MatchFixture {
  protected:
    // From the end of the intro to the guide's close button.
    void CloseGuide() {
        // The intro's end opens the guide, and one frame later its button must be active, because
        // an inactive button does not fire. A failed ASSERT leaves only this helper, so the
        // calling test would still carry on.
        gs->EndCG();
        app.Step(1.0 / 60);
        ASSERT_TRUE(cancelButton->activeInHierarchy());
        ASSERT_TRUE(cancelButton->GetComponent<eng::ui::Button>()->Click());
    }
    // A machine completes, as a Machine reports it.
    void Decode(Machine* m) {
        // Two separate calls make up one decode: the first takes the machine off the lists and
        // adds to repairTotal, the second raises repairNum, which the tips and endings depend on.
        gs->GetRepairedMachine(m);
        gs->AddRepairNum(1);
    }
};

TEST_F(GameSysTest, GuideShowsTheRolePageEveryMatchWithoutACountAndNoMovement) {
    // With the key already set, a guide shown only in the first match would stay closed, and the
    // expectations below would fail.
    app.prefs().SetInt("FirstHidder", 1);  // a hider's match was played before
    LoadGame(true);
    gs->EndCG();
    EXPECT_TRUE(guide->activeSelf());
    EXPECT_TRUE(guide->transform().GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(guide->transform().GetChild(1)->gameObject()->activeSelf());
    EXPECT_FALSE(gs->countText->gameObject()->activeSelf()) << "no digit behind the guide";
    EXPECT_FALSE(gs->tranferBg->activeSelf());
    EXPECT_TRUE(gs->playerUI->activeSelf());
    EXPECT_FALSE(gs->timeline->activeSelf());
    EXPECT_EQ(gs->player->transform().position(), (eng::Vec3{1, 0, 2}));
    // Five seconds are longer than the whole count-down, so a count running behind the guide would
    // have started play by now.
    Run(5.0);
    EXPECT_TRUE(guide->activeSelf()) << "the guide waits for its close button";
    EXPECT_FALSE(gs->countText->gameObject()->activeSelf());
    EXPECT_FALSE(controller->canMove);
    EXPECT_FALSE(gs->startGame);
}

TEST_F(GameSysTest, HunterGuidePageAndFirstMatchKey) {
    LoadGame(false);
    // Each role has its own key, written by EndCG. Playing as hunter must leave the hider's key
    // unset.
    EXPECT_FALSE(app.prefs().HasKey("FirstHunter"));
    gs->EndCG();
    EXPECT_EQ(app.prefs().GetInt("FirstHunter"), 1);
    EXPECT_FALSE(app.prefs().HasKey("FirstHidder"));
    EXPECT_FALSE(guide->transform().GetChild(0)->gameObject()->activeSelf());
    EXPECT_TRUE(guide->transform().GetChild(1)->gameObject()->activeSelf());
    EXPECT_EQ(gs->player->transform().position(), (eng::Vec3{-3, 0, -4}));
}

TEST_F(GameSysTest, CountDownThreeTwoOneThenPlayBeginsThreeSecondsAfterTheGuide) {
    LoadGame(true);
    CloseGuide();
    EXPECT_FALSE(guide->activeSelf());
    EXPECT_TRUE(gs->playerGo->activeSelf());
    EXPECT_EQ(LastTip(), "做好准备");
    ASSERT_NE(sound->m_Bg->clip(), nullptr);
    EXPECT_EQ(sound->m_Bg->clip()->name, "gameBgm");
    EXPECT_EQ(gs->countText->text, "3");
    // The 3 appears as soon as the guide closes, and each later digit comes a second after the
    // last. Movement and startGame stay off while the 1 is showing and change together at the end
    // of the third second.
    Run(1.0);
    EXPECT_EQ(gs->countText->text, "2");
    Run(1.0);
    EXPECT_EQ(gs->countText->text, "1");
    EXPECT_FALSE(gs->startGame);
    EXPECT_FALSE(controller->canMove);
    Run(1.0);
    EXPECT_TRUE(gs->startGame);
    EXPECT_TRUE(controller->canMove);
    EXPECT_EQ(cm->changeNum, 3);
    EXPECT_FALSE(gs->countText->gameObject()->activeSelf());
    EXPECT_EQ(TraceLines("play_start").size(), 1u);
    EXPECT_EQ(timeMin->text, "09");
    EXPECT_EQ(timeSce->text, "59") << "the first tick of the clock comes with the start of play";
}

TEST_F(GameSysTest, ClockRunsDownAndTheTickAfterZeroEndsTheMatchAsLost) {
    LoadGame(true);
    CloseGuide();
    Run(3.0);  // count-down; the clock shows 09:59
    struct Reading {
        double at;  // seconds after play began
        const char* min;
        const char* sec;
    };
    // During play the clock shows 599 minus the whole seconds played. After 59.5 s that is 540, or
    // 09:00; after 60.5 s it is 539, or 08:59; after 599.5 s it is 0. Readings at half seconds
    // keep well away from the ticks.
    const Reading readings[] = {{0.5, "09", "59"},   {59.5, "09", "00"},  {60.5, "08", "59"},
                                {540.5, "00", "59"}, {539.5, "01", "00"}, {599.5, "00", "00"}};
    double now = 0;
    std::vector<Reading> sorted(std::begin(readings), std::end(readings));
    // Time can only run forwards, and each step below advances by the difference to the previous
    // reading, so the readings have to be in ascending order.
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.at < b.at; });
    for (const Reading& r : sorted) {
        Run(r.at - now, 0.05);
        now = r.at;
        EXPECT_EQ(timeMin->text, r.min) << "at " << r.at;
        EXPECT_EQ(timeSce->text, r.sec) << "at " << r.at;
        EXPECT_TRUE(TraceLines("match_end").empty()) << "at " << r.at;
    }
    // This stops at 599.9 s and the next run goes to 600.1 s, so the ending has to fall on the
    // tick at 600 s. Reaching 00:00 a second earlier must not end the match.
    Run(600.0 - now - 0.1, 0.05);
    EXPECT_FALSE(settle->gameObject()->activeSelf()) << "00:00 shows for a whole second";
    Run(0.2, 0.05);
    EXPECT_TRUE(settle->gameObject()->activeSelf());
    EXPECT_FALSE(gs->final);
    EXPECT_EQ(gs->endReason, "clock");
    ASSERT_EQ(TraceLines("match_end").size(), 1u);
    EXPECT_NE(TraceLines("match_end")[0].find("\"reason\":\"clock\""), std::string::npos);
    EXPECT_FALSE(hud->gameObject()->activeSelf());
    EXPECT_FALSE(gs->playerUI->activeSelf());
    for (AiPlayer* ai : hiders) EXPECT_FALSE(ai->gameObject()->activeSelf());
}

TEST_F(GameSysTest, HiderTipsForEachMachineAndTheGateOnlyAtTheThird) {
    LoadGame(true);
    EXPECT_FALSE(gs->endPoint->activeSelf()) << "the gate is hidden when the match starts";
    int lastCount = -1;
    // The listener captures a local variable by reference, so it has to be removed before the test
    // returns. The handle is kept for that purpose.
    auto cb =
        EventListener::On<int>(PathData::Event_UpdateRepairNum, [&](int n) { lastCount = n; });
    Decode(machines[0]);
    EXPECT_EQ(LastTip(), "你成功破译一台密码机+100");
    EXPECT_FALSE(gs->endPoint->activeSelf());
    Decode(machines[1]);
    EXPECT_EQ(LastTip(), "你成功破译一台密码机+100");
    EXPECT_FALSE(gs->endPoint->activeSelf());
    EXPECT_TRUE(TraceLines("gate_open").empty());
    Decode(machines[2]);
    EXPECT_EQ(LastTip(), "已成功破译三台密码机+100,学校大门已打开");
    EXPECT_TRUE(gs->endPoint->activeSelf());
    EXPECT_EQ(lastCount, 3);
    // A fourth decode still counts, but the gate opens on reaching three, not on every count above
    // it, so no second trace line may appear.
    Decode(machines[3]);
    EXPECT_EQ(TraceLines("gate_open").size(), 1u) << "the gate opens once";
    EXPECT_EQ(gs->repairNum, 4);
    EXPECT_TRUE(TraceLines("match_end").empty()) << "a human hider wins at the gate, not here";
    EventListener::Off<int>(PathData::Event_UpdateRepairNum, cb);
}

TEST_F(GameSysTest, DecodedMachinesLeaveTheListsWithTheirPatrolPointByName) {
    LoadGame(true);
    ASSERT_EQ(gs->machines.size(), 5u);
    ASSERT_EQ(gs->pathList.size(), 5u);
    // The third patrol point is remembered before the removal. When machine 1 leaves, the point at
    // its position leaves too and this one moves from index 2 to 1, which keeps the two lists in
    // step.
    eng::Transform* point2 = gs->pathList[2];
    gs->GetRepairedMachine(machines[1]);
    ASSERT_EQ(gs->machinesList.size(), 4u);
    EXPECT_EQ(gs->machinesList[1], machines[2]);
    EXPECT_EQ(gs->pathList[1], point2);
    // machinesTrans is not shortened, so its indices stop matching those of machinesList after the
    // first decode.
    EXPECT_EQ(gs->machinesTrans.size(), 5u) << "the transforms of all machines stay";
    EXPECT_TRUE(gs->addRepair);
}

TEST_F(GameSysTest, AMachineThatWasNotCollectedLeavesTheListsUnchanged) {
    // Inactive when the controller was created, and one outside "Machine" altogether.
    app.RegisterScene("Game", [this](eng::Application& a) {
        eng::GameObject* sysGo = a.CreateObject("GameSys");
        gs = sysGo->AddComponent<GameSys>();
        eng::GameObject* root = a.CreateObject("Machine");
        machines = {a.CreateObject("M0", &root->transform())->AddComponent<Machine>(),
                    a.CreateObject("M1", &root->transform())->AddComponent<Machine>(),
                    a.CreateObject("Loose")->AddComponent<Machine>()};
        // The machine is switched off while the scene is being built, so the controller does not
        // collect it. Of the three machines only M0 ends up in the list.
        machines[1]->gameObject()->SetActive(false);
        eng::GameObject* path = a.CreateObject("Path");
        a.CreateObject("P0", &path->transform());
        eng::GameObject* p1 = a.CreateObject("P1", &path->transform());
        a.CreateObject("P1a", &p1->transform());  // any depth counts
        gs->pathTrans = &path->transform();
    });
    app.LoadScene("Game");
    gs = GameSys::Instance;
    ASSERT_EQ(gs->machines.size(), 1u);
    ASSERT_EQ(gs->pathList.size(), 3u);
    EXPECT_EQ(gs->pathList[2]->gameObject()->name(), "P1a");
    // Becoming active later does not add the machine to the lists. Reporting it must find no match
    // and remove nothing, instead of taking out M0 or a patrol point.
    machines[1]->gameObject()->SetActive(true);
    eng::LogCapture log;
    gs->GetRepairedMachine(machines[1]);
    gs->GetRepairedMachine(machines[2]);
    EXPECT_EQ(gs->machinesList.size(), 1u);
    EXPECT_EQ(gs->pathList.size(), 3u);
    // Both unknown machines are still counted, so the total does not depend on a machine having
    // been in the lists.
    EXPECT_EQ(gs->repairTotal, 2);
    EXPECT_TRUE(log.Contains("修理完毕,"));
}

TEST_F(GameSysTest, HunterLosesThreeSecondsAfterTheThirdMachine) {
    LoadGame(false);
    Decode(machines[0]);
    EXPECT_EQ(LastTip(), "玩家破译一台密码机，快去阻止");
    Decode(machines[1]);
    Decode(machines[2]);
    EXPECT_EQ(LastTip(), "玩家已将密码机全部破译");
    // The loss is delayed by 3 s from the third decode. The checks at 2.9 s and 3.1 s bracket that
    // moment.
    Run(2.9);
    EXPECT_FALSE(settle->gameObject()->activeSelf());
    Run(0.2);
    EXPECT_TRUE(settle->gameObject()->activeSelf());
    EXPECT_FALSE(gs->final);
    EXPECT_EQ(gs->endReason, "machines");
}

TEST_F(GameSysTest, HunterWinsThreeSecondsAfterTheFourthEliminationButNotAfterThree) {
    LoadGame(false);
    int lastCount = -1;
    // The hunter's eliminations are announced through the same event as the hider's repairs, so a
    // listener has to read the number according to the role being played.
    auto cb =
        EventListener::On<int>(PathData::Event_UpdateRepairNum, [&](int n) { lastCount = n; });
    for (int i = 0; i < 3; ++i) gs->AddKillNum(1);
    EXPECT_EQ(LastTip(), "你已成功阻止一位玩家破译+100");
    EXPECT_EQ(lastCount, 3);
    // Five seconds exceed the 3 s delay of an ending, so one wrongly scheduled by the third
    // elimination would have shown by now.
    Run(5.0);
    EXPECT_FALSE(settle->gameObject()->activeSelf()) << "three eliminations do not end it";
    gs->AddKillNum(1);
    EXPECT_EQ(LastTip(), "已成功阻止所有玩家破译+100,游戏胜利");
    EXPECT_EQ(lastCount, 4);
    Run(2.9);
    EXPECT_FALSE(settle->gameObject()->activeSelf());
    Run(0.2);
    EXPECT_TRUE(settle->gameObject()->activeSelf());
    EXPECT_TRUE(gs->final);
    EXPECT_EQ(gs->endReason, "eliminations");
    EventListener::Off<int>(PathData::Event_UpdateRepairNum, cb);
}

// Counting from the fourth elimination, the win is due at 3 s and the loss, set off at 1 s, at 4
// s. The win shows at the 3.1 s check. The settlement is then closed and time runs on to 4.6 s,
// where a loss still pending would have reopened it and written a second trace line.
TEST_F(GameSysTest, TheFirstEndingDecidesAndALaterOneNeverReopensTheSettlement) {
    LoadGame(false);
    for (int i = 0; i < 4; ++i) gs->AddKillNum(1);  // a win is 3 s away
    Run(1.0);
    Decode(machines[0]);
    Decode(machines[1]);
    Decode(machines[2]);  // a loss 3 s away as well
    Run(2.1);
    ASSERT_TRUE(settle->gameObject()->activeSelf());
    EXPECT_TRUE(gs->final);
    // Confirmed while "Main" is still loading: the loss that was pending stays dropped.
    settle->SetWndState(false);
    Run(1.5);
    EXPECT_FALSE(settle->gameObject()->activeSelf());
    EXPECT_EQ(TraceLines("match_end").size(), 1u);
    EXPECT_NE(TraceLines("match_end")[0].find("\"reason\":\"eliminations\""), std::string::npos);
}

TEST_F(GameSysTest, DangerViewStartsTheHeartbeatOnceAndOnlyForAHider) {
    LoadGame(true);
    eng::LogCapture log;
    // Starts of the heartbeat are counted by log lines that read exactly "heart", so playing it
    // again while it is already running would be noticed even though it sounds the same.
    auto heartbeats = [&] {
        int n = 0;
        for (auto& l : log.Lines()) n += l.text == "heart";
        return n;
    };
    // Switching off a view that was never on must do nothing, not even log.
    gs->SetDangerView(false);
    EXPECT_EQ(heartbeats(), 0);
    EXPECT_FALSE(gs->isShowDanger);
    gs->SetDangerView(true);
    gs->SetDangerView(true);
    EXPECT_EQ(heartbeats(), 1);
    EXPECT_TRUE(gs->dangerousView->activeSelf());
    EXPECT_TRUE(sound->m_Other1->isPlaying());
    gs->SetDangerView(false);
    EXPECT_FALSE(gs->dangerousView->activeSelf());
    EXPECT_FALSE(sound->m_Other1->isPlaying());
    // The clip has to be cleared as well as stopped, so that the next danger can start the
    // heartbeat afresh.
    EXPECT_EQ(sound->m_Other1->clip(), nullptr);

    // Only the role flag changes here, so the refusal that follows comes from the role and not
    // from the state of the view or the sound.
    gm->isHidden = false;
    gs->SetDangerView(true);
    EXPECT_FALSE(gs->dangerousView->activeSelf());
    EXPECT_EQ(heartbeats(), 1);
}

TEST_F(GameSysTest, PauseAndResumeSkipHidersWithoutAgentsAndLeaveTheHunterToAHumanHunter) {
    LoadGame(false);
    eng::GameObject* enemyGo = Make("Enemy");
    EnemyAI* enemy = enemyGo->AddComponent<EnemyAI>();
    eng::NavMeshAgent* withAgent = hiders[0]->gameObject()->AddComponent<eng::NavMeshAgent>();
    hiders[0]->agent = withAgent;
    // The pause flags are cleared first, so that the values checked below can come only from
    // PauseAI and ResumeAI.
    for (AiPlayer* ai : hiders) ai->isPause = false;
    // The list may hold transforms without an AiPlayer. Pausing and resuming have to check for the
    // component before using it.
    gs->aiPlayers.push_back(&Make("NotAHider")->transform());  // no AiPlayer: skipped

    gs->PauseAI();
    EXPECT_TRUE(hiders[0]->isPause);
    EXPECT_TRUE(withAgent->isStopped());
    EXPECT_FALSE(hiders[1]->isPause) << "no agent, not paused";
    EXPECT_FALSE(enemy->isPause) << "a human hunter's AI counterpart is left alone";
    gs->ResumeAI();
    EXPECT_FALSE(hiders[0]->isPause);
    EXPECT_FALSE(withAgent->isStopped());

    // With a human hider the hunter is computer-controlled, so the same two calls now have to
    // reach the enemy as well.
    gm->isHidden = true;
    gs->PauseAI();
    EXPECT_TRUE(enemy->isPause);
    gs->ResumeAI();
    EXPECT_FALSE(enemy->isPause);

    gs->EndAI();
    // Ending the match switches off each listed object, including the one without an AiPlayer that
    // pausing skipped.
    for (eng::Transform* t : gs->aiPlayers) EXPECT_FALSE(t->gameObject()->activeSelf());
}

TEST_F(GameSysTest, AMatchThatHasEndedTakesNoDecodeTipOrKillAndItsAiRepairersLeave) {
    // Both roles go through the same steps because tips and endings differ between them, while an
    // ended match has to refuse reports in either. Loading again in each round gives fresh
    // counters.
    for (bool hider : {true, false}) {
        LoadGame(hider);
        Machine* repaired = machines[0];
        repaired->StartRepair(hiders[0]->gameObject());
        // Machine and hider each record the repair, so both sides are set up by hand. Both must be
        // released when EndAI switches the hider off, or the machine would keep a repairer that no
        // longer acts.
        hiders[0]->currentMachine = repaired;
        hiders[0]->repair = true;
        const std::string tipBefore = LastTip();
        gs->EndAI();
        EXPECT_TRUE(gs->IsOver());
        EXPECT_FALSE(repaired->isStart) << "the switched-off repairer left its machine";
        EXPECT_EQ(hiders[0]->currentMachine, nullptr);

        // Whatever still reports in: nothing is counted, shown or traced.
        repaired->StartRepair(hiders[1]->gameObject());
        // The machine is given a repairer again after the end and then plenty of time. It must not
        // complete, since nothing may be decoded in a finished match.
        Run(45.0);
        EXPECT_FALSE(repaired->RepairComplete);
        Decode(machines[1]);
        gs->AddKillNum(1);
        EXPECT_EQ(gs->repairNum, 0);
        EXPECT_EQ(gs->repairTotal, 0);
        EXPECT_EQ(gs->aiDeathNum, 0);
        // The tip is compared with the one saved before the end, which shows that nothing new was
        // displayed without assuming that the text was empty.
        EXPECT_EQ(LastTip(), tipBefore);
        EXPECT_TRUE(TraceLines("machine_decoded").empty());
        EXPECT_TRUE(TraceLines("match_end").empty());
    }
}

TEST_F(GameSysTest, RemovePlayerDropsTheFirstOfThatNameOnly) {
    LoadGame(true);
    eng::GameObject* stranger = Make("Nobody");
    // A name that is not in the list leaves it as it was.
    gs->RemovePlayer(&stranger->transform());
    EXPECT_EQ(gs->aiPlayers.size(), 4u);
    gs->RemovePlayer(&hiders[1]->transform());
    ASSERT_EQ(gs->aiPlayers.size(), 3u);
    // Removing index 1 moves the later hiders up by one and keeps their order, so positions in the
    // list are not stable across a removal.
    EXPECT_EQ(gs->aiPlayers[1], &hiders[2]->transform());
}

}  // namespace

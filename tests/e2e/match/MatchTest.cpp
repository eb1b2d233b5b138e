// Whole matches through the game's own entry point, headless, with the bot in the human's seat:
// the endings, the tips of the decoded machines, the settlement and what lands in the save file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Cli.h"
#include "app/MatchRunner.h"
#include "app/MenuPilot.h"
#include "app/Report.h"
#include "content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Trace.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ai/hunter/EnemyAI.h"
#include "game/character/CharacterManager.h"
#include "game/framework/GameManager.h"
#include "game/match/GamePanel.h"
#include "game/match/GameSys.h"
#include "game/match/SettlePanel.h"
#include "game/menus/AwardPanel.h"
#include "tests/e2e/CliRunner.h"

namespace fs = std::filesystem;

namespace {

// Plays matches either through the command line, judged by the trace, the printed output and the
// save file, or in-process where a test has to move a character or press single buttons. PlayIn
// runs the game and gathers the result in a MatchRun, from which tests pick events by name. Seeds
// make the runs repeatable, and some tests try several seeds until one gives the ending they need.
// The report tests compare the figures drawn from trace lines with values known beforehand.
// In-process tests that capture the trace in memory clear it before and after, since that buffer
// is shared.
struct Event {
    double t = 0;
    std::string name;
    std::string line;
    std::string Str(const std::string& key) const {
        eng::Json j;
        // The raw line is parsed anew on each lookup. A line that does not parse and a missing key
        // both give an empty string, so a test that expects a certain text fails on either.
        if (!eng::Json::Parse(line, j)) return "";
        const eng::Json* v = j.Find(key);
        return v ? v->AsString() : "";
    }
    long long Int(const std::string& key) const {
        eng::Json j;
        // A missing key reads as 0 here, so comparing with 0 does not prove that the key was
        // written; comparing with 1 or more does.
        if (!eng::Json::Parse(line, j)) return 0;
        const eng::Json* v = j.Find(key);
        return v ? v->AsInt() : 0;
    }
};

struct MatchRun {
    // Stays -1 until a run has returned. A seed search that finds nothing hands back a default
    // MatchRun, which then fails the caller's check for 0.
    int rc = -1;
    std::string out;
    std::vector<Event> events;
    std::string dataDir;
    // The pointers lead into this run's own events, in trace order, so they hold only while the
    // MatchRun lives and its events are left alone.
    std::vector<const Event*> Named(const std::string& n) const {
        std::vector<const Event*> v;
        for (auto& e : events) {
            if (e.name == n) v.push_back(&e);
        }
        return v;
    }
    std::vector<std::string> Tips() const {
        std::vector<std::string> v;
        for (auto* e : Named("tip")) v.push_back(e->Str("text"));
        return v;
    }
};

std::string TempDir(const std::string& tag) {
    static int n = 0;
    // The process id separates test processes running side by side, and the counter separates
    // calls within one process. The folder is cleared but not created, so a first start finds
    // neither a folder nor a save; a test that prepares a save has to create the folder itself.
    fs::path p = fs::temp_directory_path() /
                 ("hs-e2e-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::remove_all(p);
    return p.string();
}

std::vector<Event> ReadTrace(const std::string& path) {
    std::vector<Event> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        eng::Json j;
        // A line that is not JSON is dropped, so event counts cover readable lines only. An event
        // without a time or a name is kept, with 0 or an empty name.
        if (!eng::Json::Parse(line, j)) continue;
        Event e;
        e.t = j.Find("t") ? j.Find("t")->AsDouble() : 0;
        e.name = j.Find("event") ? j.Find("event")->AsString() : "";
        e.line = line;
        out.push_back(e);
    }
    return out;
}

// Plays headless with a data folder of `dir` (a fresh one: no save file yet, or one prepared
// beforehand), recording the trace and the printed output.
MatchRun PlayIn(const std::string& dir, std::vector<std::string> args) {
    MatchRun r;
    r.dataDir = dir;
    // The trace lies beside the data folder and not in it, so the folder holds only what the game
    // and the test put there.
    std::string trace = dir + "-trace.jsonl";
    // The common flags go in front, so a test passes only what is special to its run.
    args.insert(args.begin(), {"--headless", "--data-dir", dir, "--trace", trace});
    // GoogleTest allows one stdout capture at a time, so the text is fetched right after the run,
    // before another can begin.
    testing::internal::CaptureStdout();
    r.rc = testing_support::RunCli(std::move(args));
    r.out = testing::internal::GetCapturedStdout();
    r.events = ReadTrace(trace);
    fs::remove(trace);
    return r;
}

MatchRun Play(std::vector<std::string> args) {
    // Each call gets a new folder, so two calls never share a save. Tests that need one run to
    // follow on from another use PlayIn with the same folder.
    return PlayIn(TempDir("data"), std::move(args));
}

int Count(const std::vector<std::string>& v, const std::string& s) {
    int n = 0;
    for (auto& x : v) n += x == s ? 1 : 0;
    return n;
}

// Tips are compared by their whole text, so a change of wording in the game has to be repeated
// here.
const char* kOneMachine = "你成功破译一台密码机+100";
const char* kGateOpen = "已成功破译三台密码机+100,学校大门已打开";

// Plays hider matches of successive seeds until one ends the way `reason` says.
MatchRun FindHiderEnding(const std::string& reason, int maxSeeds) {
    for (int seed = 1; seed <= maxSeeds; ++seed) {
        MatchRun r = Play({"--role", "hider", "--seed", std::to_string(seed)});
        auto ends = r.Named("match_end");
        if (!ends.empty() && ends[0]->Str("reason") == reason) return r;
        // Only the runs that are passed over lose their folder here. The matching one keeps its
        // folder, because the caller still reads the save from it and removes it afterwards.
        fs::remove_all(r.dataDir);
    }
    return {};
}

TEST(MatchE2E, HiderEscapesThroughTheGateAfterThreeMachines) {
    MatchRun r = FindHiderEnding("gate", 10);
    ASSERT_EQ(r.rc, 0) << "no seed of 1..10 ended at the gate";
    std::vector<std::string> tips = r.Tips();
    // The first two machines, then the third with the gate (an AI team-mate still at work may
    // finish a fourth before the human reaches the gate: it gets the gate tip too).
    auto decoded = r.Named("machine_decoded");
    // The checks below read decoded[2], so fewer than three decodes must end the test here.
    ASSERT_GE(decoded.size(), 3u);
    for (size_t i = 0; i < decoded.size(); ++i) EXPECT_EQ(decoded[i]->Int("repairNum"), int(i + 1));
    EXPECT_EQ(Count(tips, kOneMachine), 2);
    // The first two decodes give the plain tip and each later one the gate tip: three machines
    // make one gate tip, four make two.
    EXPECT_EQ(Count(tips, kGateOpen), int(decoded.size()) - 2);
    auto gate = r.Named("gate_open");
    ASSERT_EQ(gate.size(), 1u);
    EXPECT_GE(gate[0]->t, decoded[2]->t) << "the gate never opens before the third machine";
    // The allowed 0.05 seconds are three frames of a sixtieth, so the gate has to follow the third
    // decode almost at once.
    EXPECT_LT(gate[0]->t, decoded[2]->t + 0.05);
    // The settlement: 900 for the win and 100 per machine, from level 1 with no progress.
    auto settle = r.Named("settlement");
    ASSERT_EQ(settle.size(), 1u);
    // Three machines give 900 + 300 = 1200 points. Level 1 takes 1000 of them, so the save must
    // show level 2 with 200; a fourth machine makes that 1300 and 300.
    const int points = 900 + 100 * int(decoded.size());
    EXPECT_EQ(settle[0]->Int("points"), points);
    EXPECT_EQ(settle[0]->Int("level"), 2);
    EXPECT_EQ(settle[0]->Int("levelPrg"), points - 1000);
    EXPECT_EQ(r.Named("level_up_box").size(), 1u) << "a level gained opens the level-up box";
    std::string save;
    ASSERT_TRUE(eng::files::ReadAll(r.dataDir + "/Data.txt", save));
    // The comma at the end is part of the search, so that a progress of 200 is not found inside
    // 2000.
    EXPECT_NE(save.find("\"level\":2,\"levelPrg\":" + std::to_string(points - 1000) + ","),
              std::string::npos)
        << save;
    EXPECT_NE(r.out.find("result=won reason=gate"), std::string::npos) << r.out;
    // Back in the menu after the settlement.
    auto loads = r.Named("scene_loaded");
    ASSERT_GE(loads.size(), 2u);
    EXPECT_EQ(loads.back()->Str("name"), "Main");
    fs::remove_all(r.dataDir);
}

TEST(MatchE2E, IdleHiderLosesByTheClock603SecondsAfterTheGuideCloses) {
    MatchRun r = Play({"--role", "hider", "--bot", "idle", "--seed", "1"});
    ASSERT_EQ(r.rc, 0);
    auto start = r.Named("play_start");
    auto end = r.Named("match_end");
    auto ready = r.Named("tip");
    ASSERT_EQ(start.size(), 1u);
    ASSERT_EQ(end.size(), 1u);
    ASSERT_FALSE(ready.empty());
    EXPECT_EQ(ready[0]->Str("text"), "做好准备") << "the guide's close starts the count-down";
    // The hunter AI may or may not come upon the standing hider, so both endings are accepted.
    // Either way it is a loss, which the points and the printed result below confirm.
    const std::string reason = end[0]->Str("reason");
    if (reason == "clock") {
        // Times are taken at frame ends, so the difference may be off by one frame of a sixtieth,
        // plus a little for rounding. The 603 seconds from the tip are the three of the count-down
        // and the 600 of the clock.
        EXPECT_NEAR(end[0]->t - start[0]->t, 600.0, 1.0 / 60 + 1e-3);
        EXPECT_NEAR(end[0]->t - ready[0]->t, 603.0, 1.0 / 60 + 1e-3);
    } else {
        // Found and knocked down where it stood: the knock-down window ends it, also a loss.
        EXPECT_EQ(reason, "knocked_out");
    }
    auto settle = r.Named("settlement");
    ASSERT_EQ(settle.size(), 1u);
    EXPECT_EQ(settle[0]->Int("points"), 500);
    EXPECT_NE(r.out.find("result=lost"), std::string::npos);
    fs::remove_all(r.dataDir);
}

TEST(MatchE2E, HunterWinsThreeSecondsAfterTheFourthElimination) {
    MatchRun r;
    for (int seed = 1; seed <= 6; ++seed) {
        r = Play({"--role", "hunter", "--seed", std::to_string(seed)});
        auto ends = r.Named("match_end");
        if (!ends.empty() && ends[0]->Str("reason") == "eliminations") break;
        fs::remove_all(r.dataDir);
        // Puts rc back to -1. Without this, a sixth seed with another ending would pass the check
        // below and be judged as if it had been won by eliminations.
        r = {};
    }
    ASSERT_EQ(r.rc, 0) << "no hunter seed of 1..6 won by eliminations";
    auto elim = r.Named("eliminated");
    // The winning delay is measured from elim[3], so exactly four eliminations are needed before
    // going on.
    ASSERT_EQ(elim.size(), 4u);
    for (size_t i = 0; i < elim.size(); ++i) EXPECT_EQ(elim[i]->Int("aiDeathNum"), int(i + 1));
    std::vector<std::string> tips = r.Tips();
    // The first three eliminations share one tip and the fourth has its own, which also announces
    // the win, so the counts are 3 and 1.
    EXPECT_EQ(Count(tips, "你已成功阻止一位玩家破译+100"), 3);
    EXPECT_EQ(Count(tips, "已成功阻止所有玩家破译+100,游戏胜利"), 1);
    auto end = r.Named("match_end");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_NEAR(end[0]->t - elim[3]->t, 3.0, 1.0 / 60 + 1e-3);
    auto settle = r.Named("settlement");
    ASSERT_EQ(settle.size(), 1u);
    EXPECT_EQ(settle[0]->Int("points"), 900 + 4 * 100);
    fs::remove_all(r.dataDir);
}

TEST(MatchE2E, IdleHunterLosesThreeSecondsAfterTheThirdMachine) {
    MatchRun r = Play({"--role", "hunter", "--bot", "idle", "--seed", "1"});
    ASSERT_EQ(r.rc, 0);
    auto end = r.Named("match_end");
    ASSERT_EQ(end.size(), 1u);
    ASSERT_EQ(end[0]->Str("reason"), "machines") << "the AI hiders decode three machines";
    // Points into r.events and not into the temporary list the loop runs over, so it is still
    // valid after the loop.
    const Event* allTip = nullptr;
    for (auto* e : r.Named("tip")) {
        if (e->Str("text") == "玩家已将密码机全部破译") allTip = e;
    }
    ASSERT_NE(allTip, nullptr);
    EXPECT_NEAR(end[0]->t - allTip->t, 3.0, 1.0 / 60 + 1e-3);
    // Only the first two decodes give this tip; the third gives the text looked for above, from
    // which the three seconds are counted.
    EXPECT_EQ(Count(r.Tips(), "玩家破译一台密码机，快去阻止"), 2);
    EXPECT_EQ(r.Named("settlement")[0]->Int("points"), 500);
    fs::remove_all(r.dataDir);
}

TEST(MatchE2E, AKnockedDownHiderThatNeverStrugglesLosesWhenTheWindowRunsOut) {
    // The idle bot never presses the struggle button: put the character in the hunter's way.
    std::string dir = TempDir("ko");
    ASSERT_TRUE(eng::files::EnsureWritableDir(dir));
    // Events left in memory by an earlier test would otherwise be found by the searches below.
    eng::Trace::ClearCaptured();
    eng::Trace::CaptureInMemory(true);
    {
        eng::Application app({7, dir});
        content::RegisterAll(app);
        app.LoadScene(content::kFirstScene);
        eng::HeadlessLoop loop(app);
        loop.RunFrames(10);
        app::MatchOptions o;
        app::AddBot(app, "idle");
        ASSERT_TRUE(app::StartFromMenus(app, loop, o));
        // The character is moved only once play has begun: GameSys::Instance may still be null
        // while the match is loading, which is why the condition tests it first.
        ASSERT_TRUE(
            loop.RunUntil([] { return GameSys::Instance && GameSys::Instance->startGame; }, 60));
        GameSys* gs = GameSys::Instance;
        ASSERT_NE(EnemyAI::Instance, nullptr);
        eng::Vec3 hunter = EnemyAI::Instance->enemyBody->transform().position();
        // Teleport beside the hunter, in its face.
        gs->player->transform().SetPosition(
            hunter + EnemyAI::Instance->enemyBody->transform().forward() * 1.2f);
        bool ended = loop.RunUntil(
            [&] { return GameSys::Instance && !GameSys::Instance->endReason.empty(); }, 200);
        ASSERT_TRUE(ended);
        EXPECT_EQ(GameSys::Instance->endReason, "knocked_out");
        // The value false marks a loss, as in the match_end line looked for below.
        EXPECT_FALSE(GameSys::Instance->final);
    }
    eng::Trace::CaptureInMemory(false);
    std::string trace = eng::Trace::Captured();
    eng::Trace::ClearCaptured();
    // These searches span neighbouring fields, so they depend on the order in which the trace
    // writes its keys. A changed order fails the test even if the match went as expected.
    size_t down = trace.find("\"knocked_down\",\"who\":\"PlayerArmature\"");
    size_t end = trace.find("\"match_end\",\"final\":false,\"reason\":\"knocked_out\"");
    ASSERT_NE(down, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    // The trace grows in the order of events, so a smaller position in the text means an earlier
    // event.
    EXPECT_LT(down, end);
    fs::remove_all(dir);
}

TEST(MatchE2E, TheSameRunTwiceGivesTheSameTrace) {
    // Two matches per run, so that anything carried over from the first into the second has to
    // repeat as well. Each run has its own folder and starts without a save.
    MatchRun a = Play({"--role", "hunter", "--seed", "5", "--matches", "2"});
    MatchRun b = Play({"--role", "hunter", "--seed", "5", "--matches", "2"});
    ASSERT_EQ(a.rc, 0);
    // The loop below indexes both lists with one counter, so their lengths have to agree first. It
    // then compares raw lines, times included, and stops at the first difference, which is the
    // useful one: later lines tend to differ because of it.
    ASSERT_EQ(a.events.size(), b.events.size());
    for (size_t i = 0; i < a.events.size(); ++i) ASSERT_EQ(a.events[i].line, b.events[i].line) << i;
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out.find("match 2:"), std::string::npos);
    EXPECT_NE(a.out.find("summary: matches=2"), std::string::npos);
    fs::remove_all(a.dataDir);
    fs::remove_all(b.dataDir);
}

}  // namespace

namespace {

// The two stocks differ on purpose. Taking one of each leads from 2 to 1 and from 1 to 0, which
// tells a stock lowered by one from a stock simply emptied.
const char* kSaveWithProps =
    "{\"money\":1000,\"day\":1,\"day2\":1,\"level\":1,\"levelPrg\":0,\"unlockCharacter\":[true,"
    "false,false,false,true,false,false],\"characterChip\":[0,0,0,0,0],\"bloodBag\":0,"
    "\"speedShoes\":2,\"perspectivePowder\":0,\"flashCamera\":0,\"ITill\":1,\"invisibleClothes\":"
    "0}";

TEST(MatchE2E, TheLoadoutLeavesTheSaveAndIsUsedWhileDisguisesAreTaken) {
    std::string dir = TempDir("props");
    ASSERT_TRUE(eng::files::EnsureWritableDir(dir));
    ASSERT_TRUE(eng::files::WriteAtomic(dir + "/Data.txt", kSaveWithProps));
    // Leave after a minute of play, so that no settlement or reward box changes the stocks.
    MatchRun r = PlayIn(dir, {"--role", "hider", "--props", "speedShoes,ITill", "--seed", "2",
                              "--give-up-after", "60"});
    ASSERT_EQ(r.rc, 0);
    std::string save;
    ASSERT_TRUE(eng::files::ReadAll(dir + "/Data.txt", save));
    EXPECT_NE(save.find("\"speedShoes\":1,"), std::string::npos) << save;
    EXPECT_NE(save.find("\"ITill\":0,"), std::string::npos) << save;
    std::set<std::string> used;
    for (auto* e : r.Named("prop_used")) used.insert(e->Str("key"));
    // Using a set ignores how often a prop was used, but the comparison still fails if one of the
    // two was not used or if some other prop was.
    EXPECT_EQ(used, (std::set<std::string>{"speedShoes", "ITill"}));
    auto forms = r.Named("disguise");
    ASSERT_FALSE(forms.empty()) << "the bot changes form when the hunter comes near";
    bool tookForm = false;
    // One event with a form from 0 to 11 is enough; events with other values are let through.
    for (auto* e : forms) tookForm |= e->Int("form") >= 0 && e->Int("form") < 12;
    EXPECT_TRUE(tookForm);
    fs::remove_all(dir);
}

TEST(MatchE2E, GivingUpLeavesTheSaveFileByteIdentical) {
    std::string dir = TempDir("giveup");
    // A start without matches lets the game write its own first save. The bytes compared later
    // then come from the same writer, and a difference can only stem from the match that was given
    // up.
    MatchRun boot = PlayIn(dir, {"--matches", "0"});
    ASSERT_EQ(boot.rc, 0);
    std::string before, after;
    ASSERT_TRUE(eng::files::ReadAll(dir + "/Data.txt", before));
    MatchRun r = PlayIn(dir, {"--role", "hider", "--seed", "1", "--give-up-after", "30"});
    ASSERT_EQ(r.rc, 0);
    ASSERT_TRUE(eng::files::ReadAll(dir + "/Data.txt", after));
    EXPECT_EQ(after, before);
    auto end = r.Named("match_end");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0]->Str("reason"), "give_up");
    EXPECT_TRUE(r.Named("settlement").empty()) << "no settlement after giving up";
    EXPECT_EQ(r.Named("scene_loaded").back()->Str("name"), "Main");
    EXPECT_NE(r.out.find("reason=give_up"), std::string::npos) << r.out;
    fs::remove_all(dir);
}

// A match that has ended takes no second ending: the human hider lies knocked down when the
// match is given up, or when a settlement (of a clock loss) is confirmed, and the knock-down
// window, cut short here, runs out in the frames of the return to "Main". Neither the save file
// nor the trace may change after that.
TEST(MatchE2E, AKnockDownWindowRunningOutAfterTheEndChangesNothing) {
    // Both ways out of a match share the set-up and the checks; only the ending and the moment at
    // which the save is first read differ.
    for (const bool giveUp : {true, false}) {
        SCOPED_TRACE(giveUp ? "given up" : "settlement confirmed");
        std::string dir = TempDir("late");
        ASSERT_TRUE(eng::files::EnsureWritableDir(dir));
        eng::Trace::ClearCaptured();
        eng::Trace::CaptureInMemory(true);
        std::string before, after;
        {
            eng::Application app({3, dir});
            content::RegisterAll(app);
            app.LoadScene(content::kFirstScene);
            eng::HeadlessLoop loop(app);
            loop.RunFrames(10);
            app::AddBot(app, "idle");
            app::MenuHand hand(app, loop);
            // The menu buttons are pressed one at a time, so a failure names the button that could
            // not be pressed.
            for (const std::string& button : app::StartPresses(app::MatchOptions{}))
                ASSERT_TRUE(hand.Press(button)) << button;
            ASSERT_TRUE(loop.RunUntil(
                [] { return GameSys::Instance && GameSys::Instance->startGame; }, 60));
            CharacterManager* cm = CharacterManager::Instance;
            ASSERT_NE(cm, nullptr);
            // With no life left, a single hurt knocks the character down at once, and the test
            // need not wait for the hunter to find it.
            cm->lifeValue = 0;
            cm->Hurt();
            ASSERT_TRUE(cm->death);
            cm->reviveTime = 60.0f;  // the window stays open until the end below
            GameManager* gm = GameManager::Instance;
            if (giveUp) {
                ASSERT_TRUE(eng::ui::ClickButton(app, "setting_btn"));
                loop.RunFrames(2);
                // Read before the button that leaves the match is pressed, so that a write caused
                // by leaving would show up as a difference.
                ASSERT_TRUE(eng::files::ReadAll(dir + "/Data.txt", before));
                ASSERT_TRUE(eng::ui::ClickButton(app, "return_btn"));
            } else {
                GameSys::Instance->EndGame(false);
                ASSERT_TRUE(gm->settlePanel->gameObject()->activeInHierarchy());
                loop.RunFrames(60 * 8);  // the settlement counts up its progress and saves
                // Read only after the settlement has saved, since the progress it adds belongs in
                // the file. From here on, only a second settlement could change it.
                ASSERT_TRUE(eng::files::ReadAll(dir + "/Data.txt", before));
                ASSERT_TRUE(eng::ui::ClickButton(app, "settle_confirm_btn"));
            }
            // Runs out in a frame or two, while the game goes back to the menu.
            cm->reviveTime = CharacterManager::kSettleThreshold + 0.02f;
            // Waits for both signs of the return: the menu scene is active and the match's GameSys
            // is gone.
            ASSERT_TRUE(loop.RunUntil(
                [&] { return app.activeSceneName() == "Main" && !GameSys::Instance; }, 30));
            loop.RunFrames(60 * 8);  // time for a settlement opened again to save
            EXPECT_FALSE(gm->settlePanel->gameObject()->activeInHierarchy())
                << "the settlement opened again";
            ASSERT_TRUE(eng::files::ReadAll(dir + "/Data.txt", after));
        }
        eng::Trace::CaptureInMemory(false);
        const std::string trace = eng::Trace::Captured();
        eng::Trace::ClearCaptured();
        EXPECT_EQ(after, before);
        size_t ends = 0;
        // Each search starts one character after the last find, so every match_end is counted
        // once. The single one allowed comes from giving up or from the EndGame call, and the
        // search below makes sure that it is not the knock-down's.
        for (size_t at = trace.find("\"match_end\""); at != std::string::npos;
             at = trace.find("\"match_end\"", at + 1))
            ++ends;
        EXPECT_EQ(ends, 1u) << trace;
        EXPECT_EQ(trace.find("knocked_out"), std::string::npos);
        fs::remove_all(dir);
    }
}

// The run's figures from the trace: a match counts from its start to its first ending; what
// comes after that ending (another ending, a decode, a tip) is counted apart until the next
// scene; stuck time and crossings add up per actor kind.
TEST(ReportTest, CountsEachMatchOnceAndWhatCameAfterItsEnd) {
    app::Report report("hider");
    const char* lines[] = {
        R"({"t":1.0,"event":"scene_loaded","name":"Game"})",
        R"({"t":10.0,"event":"play_start"})",
        R"({"t":20.0,"event":"machine_decoded","machine":"M","repairNum":1,"by":"ai"})",
        R"({"t":25.0,"event":"rescue_start","who":"AIPlayer1"})",
        R"({"t":35.0,"event":"rescue_end","who":"AIPlayer1","finished":true})",
        R"({"t":40.0,"event":"knocked_down","who":"PlayerArmature"})",
        R"({"t":41.0,"event":"stuck","who":"Enemy","kind":"hunter_ai","seconds":9.0})",
        R"({"t":42.0,"event":"wall_cross","who":"AIPlayer2","kind":"hider_ai"})",
        R"({"t":110.0,"event":"match_end","final":true,"reason":"gate"})",
        R"({"t":111.0,"event":"match_end","final":false,"reason":"knocked_out"})",
        R"({"t":112.0,"event":"tip","text":"late"})",
        R"({"t":112.0,"event":"motion","who":"Enemy","kind":"hunter_ai","seconds":100.0,"stuck":9.0})",
        R"({"t":120.0,"event":"scene_loaded","name":"Main"})",
        R"({"t":121.0,"event":"tip","text":"a menu tip"})",
        R"({"t":130.0,"event":"play_start"})",
        R"({"t":430.0,"event":"match_end","final":false,"reason":"clock"})",
        "not json",
    };
    // The last entry is not JSON, so the report has to pass over a bad line without losing the
    // figures gathered before it.
    for (const char* l : lines) report.OnLine(l);
    eng::Json j;
    ASSERT_TRUE(eng::Json::Parse(report.ToJson(), j));
    // The figures are filed under the name given to the constructor, here "hider".
    const eng::Json& r = *j.Find("hider");
    EXPECT_EQ(r.Find("matches")->AsInt(), 2);
    // The matches run from 10 to 110 and from 130 to 430, so the mean is (100 + 300) / 2 = 200.
    // Measuring the first one to its second ending at 111 would give 200.5.
    EXPECT_DOUBLE_EQ(r.Find("meanMatchSeconds")->AsDouble(), 200.0);
    EXPECT_EQ(r.Find("won")->Find("gate")->AsInt(), 1);
    EXPECT_EQ(r.Find("lost")->Find("clock")->AsInt(), 1);
    EXPECT_EQ(r.Find("lost")->Find("knocked_out"), nullptr) << "a second ending is no loss";
    EXPECT_EQ(r.Find("decodedBy")->Find("ai")->AsInt(), 1);
    // The knock-down of PlayerArmature is filed under "human", while the hunter and the AIPlayer
    // actors go under kinds of their own.
    EXPECT_EQ(r.Find("knockDowns")->Find("human")->AsInt(), 1);
    EXPECT_EQ(r.Find("rescues")->Find("finished")->AsInt(), 1);
    // The ending at 111 and the tip at 112 lie between the first ending at 110 and the scene
    // change at 120. The tip at 121 comes after that change and is left out.
    EXPECT_EQ(r.Find("afterEnd")->Find("match_end")->AsInt(), 1);
    EXPECT_EQ(r.Find("afterEnd")->Find("tip")->AsInt(), 1) << "the menu's tip is not the match's";
    const eng::Json& hunter = *r.Find("actors")->Find("hunter_ai");
    // Both the stuck event and the motion summary carry these nine seconds. They are the same
    // seconds, so the figure must be 9 and not 18.
    EXPECT_DOUBLE_EQ(hunter.Find("stuckSeconds")->AsDouble(), 9.0);
    EXPECT_DOUBLE_EQ(hunter.Find("maxEpisodeSeconds")->AsDouble(), 9.0);
    EXPECT_EQ(r.Find("actors")->Find("hider_ai")->Find("wallCrossings")->AsInt(), 1);
    EXPECT_NE(report.Table().find("report hider: matches=2"), std::string::npos);
}

TEST(ReportTest, AHeadlessRunWritesItsFigures) {
    const std::string dir = TempDir("report");
    const std::string file = dir + "-report.json";
    MatchRun r = PlayIn(dir, {"--role", "hunter", "--seed", "2", "--report", file});
    ASSERT_EQ(r.rc, 0);
    std::string text;
    ASSERT_TRUE(eng::files::ReadAll(file, text));
    eng::Json j;
    ASSERT_TRUE(eng::Json::Parse(text, j)) << text;
    const eng::Json* hunter = j.Find("hunter");
    ASSERT_NE(hunter, nullptr) << text;
    EXPECT_EQ(hunter->Find("matches")->AsInt(), 1);
    // The same run is counted in two ways, from the trace and by the report. With a human hunter
    // it is the AI hiders who go down, so the "ai" figure alone has to match.
    EXPECT_EQ(static_cast<int>(r.Named("knocked_down").size()),
              hunter->Find("knockDowns")->Find("ai")->AsInt());
    EXPECT_GT(hunter->Find("actors")->Find("hider_ai")->Find("seconds")->AsDouble(), 0.0);
    EXPECT_NE(r.out.find("report hunter: matches=1"), std::string::npos) << r.out;
    fs::remove(file);
    fs::remove_all(dir);
}

}  // namespace

namespace {

// The AI's decisions in a run: "actor:from>to" for each ai_state event.
std::vector<std::string> Decisions(const MatchRun& r) {
    std::vector<std::string> v;
    for (auto* e : r.Named("ai_state")) {
        v.push_back(e->Str("actor") + ":" + e->Str("from") + ">" + e->Str("to"));
    }
    return v;
}

// Searching backwards from position 0 can only match at the start, which makes this a prefix test.
// "AIPlayer1:Search>" accepts whatever state follows, and the ">" keeps out longer state names
// that merely begin with Search.
bool HasDecision(const MatchRun& r, const std::string& prefix) {
    for (const std::string& d : Decisions(r)) {
        if (d.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

TEST(MatchE2E, StateMachineAiPlaysWholeMatchesInEachRoleTheSameWayTwice) {
    for (const char* role : {"hider", "hunter"}) {
        SCOPED_TRACE(role);
        // A seed whose matches end early in both roles (gate, eliminations) keeps this short.
        const std::string dirA = TempDir("fsm"), dirB = TempDir("fsm");
        const std::string reportA = dirA + "-report.json", reportB = dirB + "-report.json";
        // The second run differs from the first only in its folder and report file, so any
        // difference in the events further down comes from the game itself.
        MatchRun a =
            PlayIn(dirA, {"--ai", "fsm", "--role", role, "--seed", "27", "--report", reportA});
        MatchRun b =
            PlayIn(dirB, {"--ai", "fsm", "--role", role, "--seed", "27", "--report", reportB});
        ASSERT_EQ(a.rc, 0) << a.out;
        // The report counts this pair as AI: its students' and hunter's motion, their decodes.
        std::string text;
        ASSERT_TRUE(eng::files::ReadAll(reportA, text));
        eng::Json j;
        ASSERT_TRUE(eng::Json::Parse(text, j)) << text;
        const eng::Json* figures = j.Find(role);
        ASSERT_NE(figures, nullptr) << text;
        const eng::Json* actors = figures->Find("actors");
        EXPECT_GT(actors->Find("hider_ai")->Find("seconds")->AsDouble(), 0.0) << text;
        // An AI hunter exists only beside a human hider, so its motion is looked up in that role
        // alone.
        if (std::string(role) == "hider") {
            EXPECT_GT(actors->Find("hunter_ai")->Find("seconds")->AsDouble(), 0.0) << text;
        } else {
            // Only the students decode beside a human hunter.
            const eng::Json* byAi = figures->Find("decodedBy")->Find("ai");
            ASSERT_NE(byAi, nullptr) << text;
            EXPECT_EQ(byAi->AsInt(), static_cast<int>(a.Named("machine_decoded").size()));
            EXPECT_EQ(figures->Find("decodedBy")->Find("human"), nullptr) << text;
        }
        // The trace does not say here who was human, so the report's two figures are added up
        // before they are compared with the number of events.
        EXPECT_EQ(static_cast<int>(a.Named("knocked_down").size()),
                  figures->Find("knockDowns")->Find("ai")->AsInt() +
                      figures->Find("knockDowns")->Find("human")->AsInt());
        fs::remove(reportA);
        fs::remove(reportB);
        auto ends = a.Named("match_end");
        ASSERT_EQ(ends.size(), 1u);
        // Any reason is accepted: what matters is that the match came to a proper, named end with
        // one settlement.
        EXPECT_FALSE(ends[0]->Str("reason").empty());
        EXPECT_EQ(a.Named("settlement").size(), 1u);
        // The state-machine pair decided: students leave Search for their own states, and
        // beside a human hider the hunter patrols and observes.
        EXPECT_TRUE(HasDecision(a, "AIPlayer1:Search>")) << a.out;
        if (std::string(role) == "hider") {
            EXPECT_TRUE(HasDecision(a, "Enemy:Patrol>Observe"));
        } else {
            // Students flee a human hunter and feel its blows: the sixth takes one out.
            EXPECT_FALSE(a.Named("eliminated").empty()) << a.out;
        }
        // Leaving NullState is the mark of the direct-switch pair, as the test of the kept choice
        // shows with "AIPlayer1:NullState>Search". Seeing it here would mean that the --ai option
        // had no effect.
        EXPECT_FALSE(HasDecision(a, "AIPlayer1:NullState>")) << "the direct-switch pair played";
        ASSERT_EQ(a.events.size(), b.events.size());
        for (size_t i = 0; i < a.events.size(); ++i) {
            ASSERT_EQ(a.events[i].line, b.events[i].line) << i;
        }
        EXPECT_EQ(a.out, b.out);
        fs::remove_all(a.dataDir);
        fs::remove_all(b.dataDir);
    }
}

TEST(MatchE2E, ACarelessHiderWhoNeverStrugglesIsKnockedOutByTheStateMachineHunter) {
    const std::string dir = TempDir("careless");
    MatchRun run =
        PlayIn(dir, {"--ai", "fsm", "--role", "hider", "--seed", "4", "--bot", "careless"});
    ASSERT_EQ(run.rc, 0) << run.out;
    auto ends = run.Named("match_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]->Str("reason"), "knocked_out") << run.out;
    // Knocked down and left lying: the struggle button was never pressed.
    EXPECT_FALSE(run.Named("knocked_down").empty());
    fs::remove_all(run.dataDir);
}

TEST(MatchE2E, TheAiChoiceIsKeptForLaterRunsAndBadChoicesAreRefused) {
    const std::string dir = TempDir("ai");
    // All the runs share this folder, because the choice is kept there between them. Their order
    // matters: the first must find no choice, the third relies on what the second left, and the
    // fourth has to replace it.
    MatchRun first = PlayIn(dir, {"--role", "hunter", "--seed", "2"});
    EXPECT_TRUE(HasDecision(first, "AIPlayer1:NullState>Search")) << "direct plays at first";
    MatchRun fsm = PlayIn(dir, {"--ai", "fsm", "--role", "hunter", "--seed", "2"});
    EXPECT_FALSE(HasDecision(fsm, "AIPlayer1:NullState>"));
    MatchRun kept = PlayIn(dir, {"--role", "hunter", "--seed", "2"});
    // The whole lists of decisions are compared, not just one mark, since the same seed and role
    // have to lead to the same play under the same AI.
    EXPECT_EQ(Decisions(kept), Decisions(fsm)) << "the saved choice plays again";
    MatchRun back = PlayIn(dir, {"--ai", "direct", "--role", "hunter", "--seed", "2"});
    EXPECT_EQ(Decisions(back), Decisions(first));
    testing::internal::CaptureStderr();
    // An unknown name ends the run with exit code 2 and a message on stderr, so a typing error
    // does not quietly play with some other AI.
    EXPECT_EQ(testing_support::RunCli({"--headless", "--data-dir", dir, "--ai", "neural"}), 2);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("--ai must be direct or fsm"),
              std::string::npos);
    fs::remove_all(dir);
}

}  // namespace

namespace {

// The desktop's keys on the real match: Enter (or Space) closes the guide as its button does,
// Escape opens the pause menu and a second Escape closes it, and every on-screen button the
// keys press shows its key, the prop row 1, 2, 3 as the keys are.
// The game booted in-process headless, at the menu: `Begin` starts a hider match from it.
struct InProcessGame {
    eng::Application app{{1, ""}};
    // The frame time is written out, so 5 * 60 frames in the tests below are five seconds of play.
    eng::HeadlessLoop loop{app, 1.0 / 60.0};
    InProcessGame() {
        content::RegisterAll(app);
        app.LoadScene(content::kFirstScene);
        loop.RunFrames(10);
    }
    // Presses the menus' buttons from the hub to the start of a match.
    void Begin(const app::MatchOptions& o = {}) {
        app::MenuHand hand(app, loop);
        // A failed ASSERT leaves only this method, which must return void for that, and the
        // calling test goes on. The waits that follow a call to Begin therefore have to be
        // asserted too.
        for (const std::string& button : app::StartPresses(o)) ASSERT_TRUE(hand.Press(button));
    }
};

TEST(MatchE2E, DesktopKeysCloseTheGuideToggleThePauseMenuAndShowOnTheButtons) {
    InProcessGame g;
    eng::Application& app = g.app;
    eng::HeadlessLoop& loop = g.loop;
    app::AddDesktopControls(app);
    g.Begin();
    GameManager* gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(loop.RunUntil(
        [&] { return gm->gamePanel && gm->gamePanel->guidePanel->activeInHierarchy(); }, 60));
    eng::Screen& screen = eng::Screen::Get(app);
    ASSERT_TRUE(screen.onConfirm);
    // The callback is called directly, without a key event. The test thus covers what confirming
    // does, not which physical key leads to it.
    screen.onConfirm();
    EXPECT_FALSE(gm->gamePanel->guidePanel->activeInHierarchy()) << "Enter closed the guide";
    ASSERT_TRUE(
        loop.RunUntil([] { return GameSys::Instance && GameSys::Instance->startGame; }, 10));

    ASSERT_TRUE(screen.onPause);
    screen.onPause();
    EXPECT_TRUE(gm->gamePanel->settingPanel->activeInHierarchy()) << "Escape opened the menu";
    loop.RunFrames(2);
    // The same callback as before, now met by an open menu, so it has to close what the first call
    // opened.
    screen.onPause();
    EXPECT_FALSE(gm->gamePanel->settingPanel->activeInHierarchy()) << "Escape closed it again";

    // The keys on the buttons.
    auto hintOf = [](eng::GameObject* button) -> std::string {
        // Each step allows for a null, so a button without a hint gives an empty string and shows
        // up as a failed comparison instead of a crash.
        eng::Transform* hint = button ? button->transform().Find("KeyHint") : nullptr;
        auto* text = hint ? hint->gameObject()->GetComponent<eng::ui::Text>() : nullptr;
        return text ? text->text : "";
    };
    CharacterManager* cm = CharacterManager::Instance;
    ASSERT_NE(cm, nullptr);
    eng::Transform& controls = cm->canvas->transform();
    EXPECT_EQ(hintOf(controls.Find("jump_btn")->gameObject()), "Space");
    EXPECT_EQ(hintOf(controls.Find("sprint_btn")->gameObject()), "Shift");
    ASSERT_EQ(cm->propShopList.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(hintOf(cm->propShopList[i]), std::to_string(i + 1));
        // Ties the label to the effect: for i = 0 the button shows "1", and key "1" has to be
        // bound to that same button's name. A reordered row that kept its old bindings would fail
        // here.
        EXPECT_EQ(screen.actionKeys[std::to_string(i + 1)], cm->propShopList[i]->name());
    }
}

// The level-up reward box opened from the settlement hides it whole: an opaque backdrop over
// the settlement's confirm button, so 确定 does not show under 领取.
TEST(MatchE2E, TheRewardBoxHidesTheSettlementUnderIt) {
    InProcessGame g;
    eng::HeadlessLoop& loop = g.loop;
    app::AddBot(g.app, "play");
    g.Begin();
    GameManager* gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
    // The bot plays the match to its end. The limit of 900 lies well above the 603 seconds that a
    // match lasts when the clock decides it.
    ASSERT_TRUE(
        loop.RunUntil([&] { return gm->settlePanel->gameObject()->activeInHierarchy(); }, 900))
        << "seed 1 ends within the clock";
    loop.RunFrames(5 * 60);  // the progress step has run
    ASSERT_TRUE(gm->settlePanel->AddLevel) << "seed 1's win raises level 1 to 2";
    // Opened by a direct call instead of a click, so the test depends on the box alone. The check
    // above makes sure that a level was gained, the case in which the box belongs on screen.
    gm->settlePanel->OpenAwardPanel();
    loop.RunFrames(2);
    AwardPanel* award = gm->settlePanel->awardPanel;
    ASSERT_TRUE(award && award->gameObject()->activeInHierarchy());
    auto* backdrop = award->gameObject()->GetComponent<eng::ui::Image>();
    ASSERT_NE(backdrop, nullptr);
    // Compared with a little less than 1, so that rounding of the colour value does not fail the
    // test while a visibly translucent backdrop still does.
    EXPECT_GE(backdrop->color.a, 0.999f) << "the settlement shows through";
    eng::Transform* confirm = gm->settlePanel->transform().Find("settle_confirm_btn");
    ASSERT_NE(confirm, nullptr);
    const eng::ui::Rect under = eng::ui::RectTransform::WorldRectOf(*confirm);
    const eng::ui::Rect over = eng::ui::RectTransform::WorldRectOf(award->transform());
    // For upright rectangles, two opposite corners inside mean that the whole button is inside. A
    // button from (10, 10) to (30, 20) lies wholly within a box from (0, 0) to (100, 100).
    EXPECT_TRUE(over.Contains(under.min()) && over.Contains(under.max()));
}

}  // namespace

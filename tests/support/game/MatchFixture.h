// A small stand-in for the game's two scenes: the persistent manager with the match panels,
// the save data, the sound service and the catalogue (what the "GameManager" template holds),
// an almost empty "Main", and a "Game" scene with the match controller, five machines under
// "Machine" with their patrol points, four AI hiders and the objects the controller shows and
// hides. Tests change what they need after SetUp.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ai/hiders/AiPlayer.h"
#include "game/character/CharacterManager.h"
#include "game/character/Machine.h"
#include "game/character/ThirdPersonController.h"
#include "game/data/CharacterDataManager.h"
#include "game/data/PlayerData.h"
#include "game/framework/EventListener.h"
#include "game/framework/GameManager.h"
#include "game/framework/PathData.h"
#include "game/framework/ResSvc.h"
#include "game/framework/SoundManager.h"
#include "game/framework/SoundName.h"
#include "game/match/GamePanel.h"
#include "game/match/GameSys.h"
#include "game/match/GuidePanel.h"
#include "game/match/PlayerStatusPanel.h"
#include "game/match/SettlePanel.h"
#include "game/menus/AwardPanel.h"
#include "game/menus/MainPanel.h"
#include "tests/support/CapturedTrace.h"
#include "tests/support/game/MatchSceneParts.h"

namespace matchtest {

using matchscene::FillOf;
using matchscene::Make;
using matchscene::MakeImage;
using matchscene::MakeStatusEntry;
using matchscene::MakeText;
using matchscene::Shown;

// SetUp registers both scenes, loads "Main", builds the persistent panels and steps one frame;
// LoadGame then switches to "Game", whose builder fills the match pointers. Until LoadGame runs,
// gs, controller and cm are null and both lists are empty. The pointers refer to objects created
// in the application and are not owned here.
class MatchFixture : public ::testing::Test {
  protected:
    explicit MatchFixture(std::string dataDir = "") : app(eng::AppConfig{7, std::move(dataDir)}) {}

    eng::Application app;
    // Declared after app, so that constructing it drops what was captured while app was being
    // constructed, and capture ends before app is destroyed.
    testing_support::CapturedTrace trace;

    // The persistent side.
    GameManager* gm = nullptr;
    PlayerData* pd = nullptr;
    SoundManager* sound = nullptr;
    eng::ui::Text* tips = nullptr;
    GamePanel* hud = nullptr;
    eng::GameObject* guide = nullptr;
    eng::GameObject* cancelButton = nullptr;
    eng::ui::Text* timeMin = nullptr;
    eng::ui::Text* timeSce = nullptr;
    eng::GameObject* taskUI = nullptr;
    eng::GameObject* settingPanel = nullptr;
    PlayerStatusPanel* status = nullptr;
    SettlePanel* settle = nullptr;
    AwardPanel* award = nullptr;
    MainPanel* menu = nullptr;

    // The match scene, after LoadGame().
    GameSys* gs = nullptr;
    // Index i is the object "Machine" + i, standing at x = 10 * i.
    std::vector<Machine*> machines;
    // Index i is the object "AIPlayer" + (i + 1), so hiders[0] is "AIPlayer1". The last one starts
    // inactive.
    std::vector<AiPlayer*> hiders;
    ThirdPersonController* controller = nullptr;
    CharacterManager* cm = nullptr;

    void SetUp() override {
        // With no load frames, LoadGame can look for the controller right after LoadScene, without
        // a Step between them.
        app.SetSceneLoadFrames(0);
        app.RegisterScene("Main", [](eng::Application& a) { a.CreateObject("Main Camera"); });
        // Only registers the builder: BuildGame runs when "Game" is loaded. It captures this
        // because it refills the fixture's match pointers.
        app.RegisterScene("Game", [this](eng::Application&) { BuildGame(); });
        app.LoadScene("Main");
        BuildManager();
        app.Step(1.0 / 60);  // everything starts
    }

    // Loads "Game" at once and finds the controller, as the character panel does.
    void LoadGame(bool humanHides = true) {
        // The side is set before the scene loads, so it is already in place while "Game" is built
        // and when its first frame runs.
        gm->isHidden = humanHides;
        app.LoadScene("Game");
        gm->FindGameSys();
        // BuildGame has already set gs; it is read again from GameSys::Instance so that tests hold
        // the same controller as code that goes through the static pointer.
        gs = GameSys::Instance;
        app.Step(1.0 / 60);
    }

    // Steps the application for `seconds` in frames of `dt`.
    void Run(double seconds, double dt = 1.0 / 60) {
        // Adding 0.5 rounds the span to the nearest microsecond. Only whole frames are stepped, so
        // the clock can end past the target: Run(0.05, 0.02) aims 50000 microseconds ahead and, at
        // 20000 a frame, stops after three frames, 10000 late. Zero seconds steps nothing, and dt
        // must move the clock or the loop does not end.
        const int64_t end = app.timeMicros() + static_cast<int64_t>(seconds * 1e6 + 0.5);
        while (app.timeMicros() < end) app.Step(dt);
    }

    // Lines of the trace for `event`.
    static std::vector<std::string> TraceLines(const std::string& event) {
        return testing_support::TraceLines(event);
    }

    // Reads the text component itself, so the result does not depend on whether the tip box is
    // showing.
    std::string LastTip() const { return tips->text; }

  private:
    // Creates the manager tree with its panels and links them to each other. All of it happens in
    // one build and before the first Step in SetUp, so the panels are fully wired by the time that
    // frame runs.
    void BuildManager() {
        app.BeginBuild();
        eng::GameObject* root = Make("GameManager");
        pd = root->AddComponent<PlayerData>();
        gm = root->AddComponent<GameManager>();
        root->AddComponent<CharacterDataManager>();
        root->AddComponent<ResSvc>();

        sound = Make("SoundManager", root)->AddComponent<SoundManager>();
        // The list is emptied first, so that it holds exactly one clip for each name in
        // SoundName::All(), in that order. The samples are all zero, which keeps the clips silent.
        sound->audioClipArr.clear();
        for (const std::string& name : SoundName::All()) {
            sound->audioClipArr.push_back(
                eng::AudioClip::FromFloat(name, 8000, 1, std::vector<float>(800, 0.0f)));
        }

        eng::GameObject* tipBox = Make("TipBox", root);
        tips = MakeText("tipsText", tipBox);
        gm->tipsText = tips;

        // The HUD: clock, task block (two lines, text as child 1), five icons, the guide.
        eng::GameObject* hudGo = Make("GamePanel", root);
        hud = hudGo->AddComponent<GamePanel>();
        timeMin = MakeText("timeMin", hudGo);
        timeSce = MakeText("timeSce", hudGo);
        hud->timeMin = timeMin;
        hud->timeSce = timeSce;
        taskUI = Make("playerTaskUI", hudGo);
        for (const char* line : {"task1", "task2"}) {
            eng::GameObject* row = Make(line, taskUI);
            Make("icon", row);
            MakeText("text", row);
        }
        hud->playerTaskUI = taskUI;
        // One icon for each of the five machines BuildGame creates, so a machine index is also
        // valid here.
        for (int i = 0; i < 5; ++i) hud->repairMachie.push_back(Make("machineIcon", hudGo));
        settingPanel = Make("SettingPanel", hudGo);
        settingPanel->SetActive(false);
        hud->settingPanel = settingPanel;
        guide = Make("GuidePanel", hudGo);
        guide->AddComponent<GuidePanel>()->gamePanel = hud;
        // The child order is HiderPage 0, HunterPage 1, cancel_btn 2. Add further children after
        // these to keep the indices.
        Make("HiderPage", guide);
        Make("HunterPage", guide);
        cancelButton = Make("cancel_btn", guide);
        cancelButton->AddComponent<eng::ui::Button>();
        // The guide gets its own switch turned off besides the HUD's, so activating the HUD object
        // does not by itself turn the guide on. The setting panel is treated the same way.
        guide->SetActive(false);
        hud->guidePanel = guide;
        hudGo->SetActive(false);
        gm->gamePanel = hud;

        eng::GameObject* statusGo = Make("PlayerStatusPanel", root);
        status = statusGo->AddComponent<PlayerStatusPanel>();
        status->traAIPlayer1 = MakeStatusEntry("entry1", statusGo);
        status->traAIPlayer2 = MakeStatusEntry("entry2", statusGo);
        status->traAIPlayer3 = MakeStatusEntry("entry3", statusGo);
        // The fourth entry belongs to the field without a number; entries 1 to 3 match the
        // numbered fields.
        status->traAIPlayer = MakeStatusEntry("entry4", statusGo);
        gm->playerStatusPanel = status;

        eng::GameObject* menuGo = Make("MainPanel", root);
        menu = menuGo->AddComponent<MainPanel>();
        gm->mainPanel = menu;

        eng::GameObject* awardGo = Make("AwardPanel", root);
        award = awardGo->AddComponent<AwardPanel>();
        for (int i = 0; i < 3; ++i) {
            eng::GameObject* slot = Make("gift" + std::to_string(i), awardGo);
            // The frame is made before the caption, so in each slot the icon is child 0 of child 0
            // and the caption is child 1.
            MakeImage("icon", Make("frame", slot));
            MakeText("caption", slot);
            award->props.push_back(slot);
        }
        award->imageMoney = eng::ui::Sprite::Create("coin", 1, 1);
        for (int i = 0; i < 5; ++i) {
            // The names carry the index, "chip0" to "chip4", so a test can tell which sprite was
            // picked.
            award->imageCharacterClip.push_back(
                eng::ui::Sprite::Create("chip" + std::to_string(i), 1, 1));
        }

        eng::GameObject* settleGo = Make("SettlePanel", root);
        settle = settleGo->AddComponent<SettlePanel>();
        // The award and settle panels point at each other. The award panel exists already, so this
        // direction can be set now; the way back waits until the settle panel is complete.
        settle->awardPanel = award;
        settle->mainPanel = menu;
        settle->levelPrg = MakeImage("levelPrg", settleGo);
        settle->textLevelPrg = MakeText("textLevelPrg", settleGo);
        settle->textLevel = MakeText("textLevel", settleGo);
        settle->nextLevel = MakeText("nextLevel", settleGo);
        settle->playerHead = MakeImage("playerHead", settleGo);
        settle->aiPlayer = Make("aiPlayer", settleGo);
        settle->resultFinal = MakeImage("resultFinal", settleGo);
        settle->youxishengli = Make("youxishengli", settleGo);
        settle->youxishibai = Make("youxishibai", settleGo);
        // One result row for each of the five machines, with its text as child 0.
        for (int i = 0; i < 5; ++i) {
            eng::GameObject* row = Make("row" + std::to_string(i), settleGo);
            MakeText("text", row);
            settle->resultMachine.push_back(row);
        }
        // Index 0 is the "win" picture and index 1 the "lose" picture; swapping them would swap
        // what a test reads by name.
        settle->imageFinal = {eng::ui::Sprite::Create("win", 1, 1),
                              eng::ui::Sprite::Create("lose", 1, 1)};
        gm->settlePanel = settle;
        // These links close the circle between the panels and can only be set once the settle
        // panel, the HUD, the status panel and the menu all exist.
        award->settlePanel = settle;
        award->gamePanel = hud;
        award->statusPanel = status;
        award->mainPanel = menu;

        for (int i = 0; i < 7; ++i) {
            // The position in the list is part of the name: touxiangList[3] is "head3".
            gm->touxiangList.push_back(eng::ui::Sprite::Create("head" + std::to_string(i), 1, 1));
        }
        // The panels are switched off last, after their components, children and links are in
        // place. The HUD was switched off above, which leaves the main menu as the one panel
        // showing at the start.
        statusGo->SetActive(false);
        settleGo->SetActive(false);
        awardGo->SetActive(false);
        menuGo->SetActive(true);
        app.EndBuild();
    }

    // Runs inside LoadScene each time "Game" is loaded, through the builder registered in SetUp.
    // Unlike BuildManager it opens no build of its own.
    void BuildGame() {
        // The lists belong to the fixture and outlive the scene. Without clearing, a second
        // LoadGame would leave ten machines, the first five being pointers from the scene before.
        machines.clear();
        hiders.clear();
        eng::GameObject* sysGo = Make("GameSys");
        gs = sysGo->AddComponent<GameSys>();
        eng::GameObject* machineRoot = Make("Machine");
        eng::GameObject* path = Make("Path");
        for (int i = 0; i < 5; ++i) {
            eng::GameObject* m = Make("Machine" + std::to_string(i), machineRoot);
            m->transform().SetPosition({static_cast<float>(i) * 10.0f, 0, 0});
            machines.push_back(m->AddComponent<Machine>());
            // Child i of the path and entry i of machinesTransList go with machine i. Neither is
            // given a position here, so a test that depends on where they are has to place them.
            Make("Point" + std::to_string(i), path);
            gs->machinesTransList.push_back(&Make("Arrive" + std::to_string(i))->transform());
        }
        gs->pathTrans = &path->transform();
        for (int i = 0; i < 4; ++i) {
            eng::GameObject* h = Make("AIPlayer" + std::to_string(i + 1));
            // Made before anything else is attached, so the body is the hider's child 0.
            Make("body", h);
            AiPlayer* ai = h->AddComponent<AiPlayer>();
            ai->isPause = true;  // the panels' tests drive their state by hand
            hiders.push_back(ai);
            gs->aiPlayers.push_back(&h->transform());
        }
        hiders[3]->gameObject()->SetActive(false);  // the fourth plays only against a human hunter
        gs->player = Make("Player");
        // Controller and character state sit on the same object, the one gs->player names;
        // "PlayerGo" below is a separate object that starts inactive.
        controller = gs->player->AddComponent<ThirdPersonController>();
        cm = gs->player->AddComponent<CharacterManager>();
        cm->body = Make("body", gs->player);
        gs->playerGo = Make("PlayerGo");
        gs->playerGo->SetActive(false);
        gs->playerUI = Make("PlayerUI");
        gs->playerUI->SetActive(false);
        gs->endPoint = Make("EndPoint");
        // Objects that start inactive and objects that start active are mixed on purpose of the
        // checks: a test should compare against the state set here before it reads a change as the
        // controller's doing.
        gs->dangerousView = Make("DangerousView");
        gs->dangerousView->SetActive(false);
        gs->tranferBg = Make("TranferBg");
        gs->startPosition = Make("StartPosition");
        // The two start positions differ in every coordinate but height, so the player's place
        // tells which was used: (1, 0, 2) here or (-3, 0, -4) for the hunter.
        gs->startPosition->transform().SetPosition({1, 0, 2});
        gs->hunterPosition = Make("HunterPosition");
        gs->hunterPosition->transform().SetPosition({-3, 0, -4});
        gs->countText = MakeText("CountText", Make("Canvas"));
        // Only the text object is switched off; its parent "Canvas" stays active, so activating
        // the text is enough to show it.
        gs->countText->gameObject()->SetActive(false);
        gs->startScene = Make("StartScene");
        gs->timeline = Make("Timeline");
    }
};

}  // namespace matchtest

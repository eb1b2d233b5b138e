// The match panels of the "GameManager" template as their classes read them, and the buttons of
// the match (the ones the headless bot presses by name) bound to their operations.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/character/CharacterManager.h"
#include "game/character/Machine.h"
#include "game/character/ThirdPersonController.h"
#include "game/data/PlayerData.h"
#include "game/match/GamePanel.h"
#include "game/match/GameSys.h"
#include "game/match/LoadingPanel.h"
#include "game/match/PlayerStatusPanel.h"
#include "game/match/RepairPanel.h"
#include "game/match/SettlePanel.h"
#include "game/menus/AwardPanel.h"
#include "tests/content/GameSceneFixture.h"

namespace {

using scenetest::GameScene;

// A null transform and an object without a Text both give null, so one EXPECT_NE on the result
// covers a missing child and a missing component.
eng::ui::Text* TextOf(eng::Transform* t) {
    return t ? t->gameObject()->GetComponent<eng::ui::Text>() : nullptr;
}

// Presses the button named `name`; false when it is missing, hidden or has no listener.
bool Press(GameScene& s, const std::string& name) {
    eng::GameObject* go = s.Find(name);
    auto* button = go ? go->GetComponent<eng::ui::Button>() : nullptr;
    // A true result means the press reached a listener, which is why the tests ASSERT on it before
    // they look at the effects.
    return button && button->Click();
}

// Checks child positions and list lengths rather than only names, because code that reads a child
// by index breaks when the layout is reordered. ASSERT guards whatever is dereferenced or indexed
// next; EXPECT lets independent checks go on.
TEST(MatchPanelsTest, ThePanelsAreLaidOutAsTheirClassesReadThem) {
    GameScene s;
    GameManager* gm = GameManager::Instance;
    GamePanel* hud = gm->gamePanel;
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->repairMachie.size(), 5u);
    EXPECT_TRUE(hud->timeMin && hud->timeSce);
    ASSERT_NE(hud->playerTaskUI, nullptr);
    // Exactly two, matching the loop below, which indexes children 0 and 1.
    ASSERT_EQ(hud->playerTaskUI->transform().childCount(), 2);
    for (int line = 0; line < 2; ++line)
        EXPECT_NE(TextOf(hud->playerTaskUI->transform().GetChild(line)->GetChild(1)), nullptr)
            << "task line " << line << " holds its text as child 1";
    ASSERT_NE(hud->guidePanel, nullptr);
    // Only the order of the first two pages is fixed: hider at 0, hunter at 1. Further children
    // may follow them.
    ASSERT_GE(hud->guidePanel->transform().childCount(), 3);
    EXPECT_EQ(hud->guidePanel->transform().GetChild(0)->gameObject()->name(), "HiderPage");
    EXPECT_EQ(hud->guidePanel->transform().GetChild(1)->gameObject()->name(), "HunterPage");
    EXPECT_NE(hud->settingPanel, nullptr);

    PlayerStatusPanel* status = gm->playerStatusPanel;
    // The last entry, traAIPlayer, is the human's own despite its name; all four must share one
    // layout.
    for (eng::Transform* entry :
         {status->traAIPlayer1, status->traAIPlayer2, status->traAIPlayer3, status->traAIPlayer}) {
        ASSERT_NE(entry, nullptr);
        // The positions read here are 0 for an image, 4 for the holder whose first child is the
        // health fill, and 5 for the name. Inserting a child before any of them shifts the rest.
        ASSERT_EQ(entry->childCount(), 6);
        EXPECT_NE(entry->GetChild(0)->gameObject()->GetComponent<eng::ui::Image>(), nullptr);
        ASSERT_GT(entry->GetChild(4)->childCount(), 0);
        EXPECT_NE(entry->GetChild(4)->GetChild(0)->gameObject()->GetComponent<eng::ui::Image>(),
                  nullptr)
            << "the health fill";
        EXPECT_NE(TextOf(entry->GetChild(5)), nullptr) << "the name";
    }

    SettlePanel* settle = gm->settlePanel;
    EXPECT_GE(settle->resultMachine.size(), 4u) << "a hunter can stop four players";
    for (eng::GameObject* row : settle->resultMachine)
        EXPECT_NE(TextOf(row->transform().GetChild(0)), nullptr);
    EXPECT_EQ(settle->imageFinal.size(), 2u);
    EXPECT_TRUE(settle->levelPrg && settle->textLevelPrg && settle->textLevel &&
                settle->nextLevel && settle->playerHead && settle->aiPlayer &&
                settle->resultFinal && settle->youxishengli && settle->youxishibai);
    // Compared by identity: the settlement must hold the manager's own menu panel, not another of
    // the same type.
    EXPECT_EQ(settle->mainPanel, gm->mainPanel);
    AwardPanel* award = settle->awardPanel;
    ASSERT_NE(award, nullptr);
    ASSERT_EQ(award->props.size(), 3u);
    for (eng::GameObject* slot : award->props) {
        // Each child count is asserted before the next GetChild, so a slot without its icon stops
        // the test instead of indexing past the end.
        ASSERT_GT(slot->transform().childCount(), 0);
        ASSERT_GT(slot->transform().GetChild(0)->childCount(), 0);
        EXPECT_NE(slot->transform()
                      .GetChild(0)
                      ->GetChild(0)
                      ->gameObject()
                      ->GetComponent<eng::ui::Image>(),
                  nullptr)
            << "child 0 of child 0 is the icon";
        EXPECT_NE(slot->GetComponentInChildren<eng::ui::Text>(true), nullptr) << "the caption";
    }
    EXPECT_NE(award->imageMoney, nullptr);
    EXPECT_EQ(award->imageCharacterClip.size(), 5u);
    // Closing the reward box also ends the settlement and leads back to the menu, so its
    // references must be the very panels checked above.
    EXPECT_TRUE(award->settlePanel == settle && award->gamePanel == hud &&
                award->statusPanel == status && award->mainPanel == gm->mainPanel);
    // The reward box draws above the settlement; the loading panel and the tips above both.
    eng::Transform* canvas = settle->transform().parent();
    // A later sibling draws over an earlier one, so the order under the canvas decides what covers
    // what.
    EXPECT_GT(award->transform().GetSiblingIndex(), settle->transform().GetSiblingIndex());
    EXPECT_GT(gm->loadingPanel->transform().GetSiblingIndex(),
              award->transform().GetSiblingIndex());
    // Sibling indices can only be compared under one parent, so this gives the comparison with the
    // settlement its meaning.
    EXPECT_EQ(award->transform().parent(), canvas);
}

// The bot looks buttons up by string, so a renamed object would still compile and only fail when
// pressed. Existence and the Button component are checked here, not visibility or a listener.
TEST(MatchPanelsTest, EveryButtonTheBotPressesExistsUnderItsName) {
    GameScene s;
    for (const char* name : {"cancel_btn", "repair_btn", "revive_btn", "help_btn", "heal_btn",
                             "attack_btn", "change_btn", "sceneChange_btn", "settle_confirm_btn",
                             "award_close_btn", "setting_btn"}) {
        eng::GameObject* go = s.Find(name);
        ASSERT_NE(go, nullptr) << name;
        EXPECT_NE(go->GetComponent<eng::ui::Button>(), nullptr) << name;
    }
}

// One match played in sequence: each part relies on the state the previous one left, so the steps
// can't be reordered freely.
TEST(MatchPanelsTest, TheGuideStartsPlayAndTheActionButtonsRunTheirOperations) {
    GameScene s;
    GameSys* sys = GameSys::Instance;
    CharacterManager* cm = CharacterManager::Instance;
    s.Run(5.0);  // the intro
    ASSERT_TRUE(GameManager::Instance->gamePanel->guidePanel->activeSelf());
    ASSERT_TRUE(Press(s, "cancel_btn"));
    EXPECT_FALSE(GameManager::Instance->gamePanel->guidePanel->activeSelf());
    // Play must have started within 3.1 seconds of closing the guide; the machine steps below
    // depend on startGame.
    s.Run(3.1);
    ASSERT_TRUE(sys->startGame);

    // At a machine's arrival point the character stands in its trigger: repair it.
    Machine* machine = sys->machines[0];
    // machinesTransList and machines are paired by index, so entry 0 is the arrival point of
    // machines[0].
    sys->player->transform().SetPosition(sys->machinesTransList[0]->position());
    // Gives physics the steps it needs to report the overlap that shows the repair button.
    s.Run(0.2);
    ASSERT_TRUE(cm->repair_btn->activeSelf()) << "the machine's trigger showed the repair button";
    ASSERT_TRUE(Press(s, "repair_btn"));
    // One press must update every side of the repair: the character's flag, the machine's running
    // state and its repairer, and the repair panel.
    EXPECT_TRUE(cm->repair);
    EXPECT_TRUE(machine->isStart);
    EXPECT_EQ(machine->repairPlayer, sys->player);
    EXPECT_TRUE(sys->repairPanel->gameObject()->activeSelf());

    // Shown by hand, since pressing a hidden button fails.
    cm->help_btn->SetActive(true);
    ASSERT_TRUE(Press(s, "help_btn"));
    EXPECT_EQ(GameManager::Instance->tipsText->text, "有玩家倒地，请其他玩家速去救援！");

    // Knocked down, the struggle button gets the character up (no adverts on the desktop).
    cm->lifeValue = 0;
    // With lifeValue already at 0, this single call is enough to knock the character down.
    cm->Hurt();
    ASSERT_TRUE(cm->death);
    ASSERT_TRUE(Press(s, "revive_btn"));
    s.Run(0.1);
    EXPECT_FALSE(cm->death);

    ASSERT_TRUE(Press(s, "setting_btn"));
    EXPECT_TRUE(GameManager::Instance->gamePanel->settingPanel->activeSelf());
    EXPECT_FALSE(sys->playerUI->activeSelf()) << "the controls go while the settings are open";
}

// The state name is read right after the press with no frame in between, so the click itself must
// switch the animator. canAtk is cleared later, by the event inside the swing, hence the extra
// second.
TEST(MatchPanelsTest, AHumanHuntersAttackButtonSwings) {
    GameScene s(false, 5);
    s.Run(5.0);
    ASSERT_TRUE(Press(s, "cancel_btn"));
    s.Run(3.1);
    auto* anim = GameSys::Instance->player->GetComponent<eng::Animator>();
    ASSERT_TRUE(CharacterManager::Instance->attack_btn->activeSelf());
    ASSERT_TRUE(Press(s, "attack_btn"));
    EXPECT_EQ(anim->CurrentStateName(), "Attack");
    s.Run(1.0);
    EXPECT_FALSE(CharacterManager::Instance->canAtk) << "the swing's attack event ran";
}

TEST(MatchPanelsTest, TheSettlementsConfirmOpensTheRewardBoxWhoseCloseGoesBackToTheMenu) {
    GameScene s;
    GameManager* gm = GameManager::Instance;
    // 900 + 500 = 1400 points, enough to pass the end of the level, so AddLevel is set below.
    gm->playerData->levelPrg = 900;  // a lost match's 500 points raise the level
    s.Run(5.0);
    GameSys::Instance->EndGame(false);
    s.loop.RunFrames(1);
    SettlePanel* settle = gm->settlePanel;
    ASSERT_TRUE(settle->gameObject()->activeSelf());
    s.Run(4.0);  // the result and the bar
    // Checked before confirming, because the reward box expected next goes with a raised level.
    ASSERT_TRUE(settle->AddLevel);
    ASSERT_TRUE(Press(s, "settle_confirm_btn"));
    ASSERT_TRUE(settle->awardPanel->gameObject()->activeSelf());
    s.Run(1.0);
    ASSERT_TRUE(Press(s, "award_close_btn"));
    EXPECT_FALSE(settle->awardPanel->gameObject()->activeSelf());
    // The box hides at once on closing, but the return to the menu is given another second.
    s.Run(1.0);
    EXPECT_EQ(s.app.activeSceneName(), "Main");
    // The panel is still read after the scene has changed, so it must outlive the match scene.
    EXPECT_FALSE(settle->gameObject()->activeSelf());
}

}  // namespace

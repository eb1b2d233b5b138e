// The character panel's loadout and locks, the character store's fragments and first opening,
// the side choice and the model display, pressed through the real menus.
#include <algorithm>

#include "game/character/CharacterManager.h"
#include "game/menus/CharacterModelManager.h"
#include "game/menus/CharacterPanel.h"
#include "game/menus/ChatacterStorePanel.h"
#include "game/menus/ModelPanel.h"
#include "tests/content/menus/MenusFixture.h"

using namespace menutest;

namespace {

class CharacterMenusTest : public MenusFixture {
  protected:
    // Hub, side, character panel.
    void OpenCharacters(bool hider) {
        ASSERT_TRUE(Press("start_btn"));
        ASSERT_TRUE(Press(hider ? "choice_hider_btn" : "choice_hunter_btn"));
        ASSERT_TRUE(Press("into_btn"));
        panel = hub->characterPanel;
        ASSERT_TRUE(panel->gameObject()->activeSelf());
    }
    std::string SlotIcon(int k) {
        auto sprite = panel->usedProp[static_cast<size_t>(k)]
                          ->gameObject()
                          ->transform()
                          .GetChild(0)
                          ->gameObject()
                          ->GetComponent<eng::ui::Image>()
                          ->sprite;
        return sprite ? sprite->name : "";
    }
    std::string PropIcon(const std::string& key) {
        return Find(key)
            ->transform()
            .GetChild(0)
            ->GetChild(0)
            ->gameObject()
            ->GetComponent<eng::ui::Image>()
            ->sprite->name;
    }
    bool LockShown(int id) {
        return panel->allCharacter[static_cast<size_t>(id)]
            ->gameObject()
            ->transform()
            .GetChild(2)
            ->gameObject()
            ->activeSelf();
    }
    CharacterPanel* panel = nullptr;
};

TEST_F(CharacterMenusTest, TheLoadoutKeepsTheOrderOfChoiceAndClosesGaps) {
    pd->bloodBag = pd->speedShoes = pd->ITill = pd->flashCamera = 1;
    OpenCharacters(true);
    // A, B, C fill slots 0 to 2; a fourth and a repeat are ignored.
    for (const char* key : {"bloodBag", "speedShoes", "ITill", "flashCamera", "bloodBag"}) {
        ASSERT_TRUE(Press(key));
    }
    EXPECT_EQ(panel->usedPropList, (std::vector<std::string>{"bloodBag", "speedShoes", "ITill"}));
    EXPECT_EQ(panel->usedPropIndex, 3);
    // Taking out the first: the others move up in their order, the last slot empties.
    ASSERT_TRUE(Press("used_prop_0"));
    EXPECT_EQ(panel->usedPropList, (std::vector<std::string>{"speedShoes", "ITill"}));
    EXPECT_EQ(SlotIcon(0), PropIcon("speedShoes"));
    EXPECT_EQ(SlotIcon(1), PropIcon("ITill"));
    EXPECT_EQ(SlotIcon(2), "PeekIcon/null");
    // Taking out the middle one of two, then adding: the new prop takes the free slot 1.
    ASSERT_TRUE(Press("used_prop_1"));
    ASSERT_TRUE(Press("flashCamera"));
    EXPECT_EQ(panel->usedPropList, (std::vector<std::string>{"speedShoes", "flashCamera"}));
    EXPECT_EQ(SlotIcon(1), PropIcon("flashCamera"));
    EXPECT_EQ(SlotIcon(2), "PeekIcon/null");
    EXPECT_EQ(panel->usedPropIndex, 2);
    // An empty slot pressed changes nothing.
    ASSERT_TRUE(Press("used_prop_2"));
    EXPECT_EQ(panel->usedPropIndex, 2);
    // Reopening starts from an empty loadout; a prop without stock has no button.
    pd->flashCamera = 0;
    ASSERT_TRUE(Press("character_close_btn"));
    OpenCharacters(true);
    EXPECT_TRUE(panel->usedPropList.empty());
    EXPECT_EQ(SlotIcon(0), "PeekIcon/null");
    EXPECT_FALSE(Shown("flashCamera"));
    EXPECT_TRUE(Shown("speedShoes"));
}

TEST_F(CharacterMenusTest, StartingTakesTheLoadoutOutOfTheSaveAndHandsItToTheMatch) {
    pd->speedShoes = 2;
    pd->ITill = 1;
    OpenCharacters(true);
    ASSERT_TRUE(Press("speedShoes"));
    ASSERT_TRUE(Press("ITill"));
    ASSERT_TRUE(Press("start_game_btn"));
    EXPECT_FALSE(hub->gameObject()->activeSelf());
    Frames(240);  // the match scene loads behind the loading panel
    ASSERT_EQ(app().activeSceneName(), "Game");
    EXPECT_EQ(pd->speedShoes, 1);
    EXPECT_EQ(pd->ITill, 0);
    EXPECT_NE(SaveFile().find("\"speedShoes\":1,"), std::string::npos) << SaveFile();
    ASSERT_NE(CharacterManager::Instance, nullptr);
    EXPECT_EQ(CharacterManager::Instance->usePropInGameList,
              (std::vector<std::string>{"speedShoes", "ITill"}));
}

TEST_F(CharacterMenusTest, ALockedCharacterIsNeverSelectedOnlyUnlockedByItsVideo) {
    OpenCharacters(true);
    EXPECT_FALSE(LockShown(0));
    EXPECT_TRUE(LockShown(1));
    // No advert service here: the video is granted at once, the character is unlocked but the
    // chosen hider stays 0 until it is pressed again.
    ASSERT_TRUE(Press("role_1"));
    EXPECT_TRUE(pd->unlockCharacter[1]);
    EXPECT_FALSE(LockShown(1));
    EXPECT_EQ(gm->currentHideIndex, 0);
    ASSERT_TRUE(Press("role_1"));
    EXPECT_EQ(gm->currentHideIndex, 1);
    EXPECT_TRUE(CharacterModelManager::instance->modelDic[1]->activeSelf());
    // The hunter side shows only the hunters, with the unlocked 4 free of its lock.
    ASSERT_TRUE(Press("character_close_btn"));
    OpenCharacters(false);
    EXPECT_FALSE(panel->hiderBtnParent->activeSelf());
    EXPECT_TRUE(panel->hunterBtnParent->activeSelf());
    EXPECT_FALSE(LockShown(4));
    EXPECT_TRUE(LockShown(5));
}

TEST_F(CharacterMenusTest, TheSideChoiceAlwaysReopensOnHider) {
    ASSERT_TRUE(Press("start_btn"));
    ASSERT_TRUE(Press("choice_hunter_btn"));
    EXPECT_FALSE(gm->isHidden);
    ASSERT_TRUE(Press("model_close_btn"));
    ASSERT_TRUE(Press("start_btn"));
    EXPECT_TRUE(gm->isHidden);
    Frames(30);  // the 0.3 s fades
    EXPECT_FLOAT_EQ(hub->modelPanel->player->color.a, 1.0f);
    EXPECT_FLOAT_EQ(hub->modelPanel->enemy->color.a, 0.5f);
}

TEST_F(CharacterMenusTest, ShowingAModelLeavesOnlyItAndChangesTheAvatar) {
    CharacterModelManager* models = CharacterModelManager::instance;
    ASSERT_NE(models, nullptr);
    ASSERT_EQ(models->modelDic.size(), 7u);
    models->ShowCharacterModel(5);
    for (int k = 0; k < 7; ++k) EXPECT_EQ(models->modelDic[k]->activeSelf(), k == 5) << k;
    EXPECT_EQ(hub->touxiang->sprite, gm->touxiangList[5]);
    // The welcome overlay goes 2 s after the hub was made, whatever is pressed meanwhile.
    EXPECT_TRUE(hub->xinx->activeSelf());
    ASSERT_TRUE(Press("sign_btn"));
    Frames(120);
    EXPECT_FALSE(hub->xinx->activeSelf());
}

class CharacterStoreTest : public MenusFixture {
  protected:
    ChatacterStorePanel* store() { return hub->chatacterStorePanel; }
    bool ButtonShown(eng::GameObject* g) { return g->activeSelf(); }
};

TEST_F(CharacterStoreTest, TheFirstOpeningResetsTheChosenCharacters) {
    pd->unlockCharacter[2] = pd->unlockCharacter[6] = true;
    gm->currentHideIndex = 2;
    gm->currentHunterIndex = 6;
    ASSERT_TRUE(Press("character_store_btn"));
    EXPECT_EQ(gm->currentHideIndex, 0);
    EXPECT_EQ(gm->currentHunterIndex, 4);
    EXPECT_EQ(store()->clip->text, "3/3");
    // Character 0 is shown and put in use: no action button is left.
    EXPECT_FALSE(ButtonShown(store()->use_btn));
    EXPECT_FALSE(ButtonShown(store()->unlockBtnObj));
    EXPECT_FALSE(ButtonShown(store()->unlockBtnObj_video));
    // A later opening keeps what was chosen.
    ASSERT_TRUE(Press("enemy3"));
    EXPECT_EQ(gm->currentHunterIndex, 6);
    ASSERT_TRUE(Press("chatacter_store_close_btn"));
    ASSERT_TRUE(Press("character_store_btn"));
    EXPECT_EQ(gm->currentHunterIndex, 6);
}

TEST_F(CharacterStoreTest, FragmentsShowTheirCountAndChooseTheUnlockButton) {
    struct Case {
        int fragments;
        const char* text;
        float fill;
        bool byFragments;
    };
    const Case cases[] = {
        {2, "2/3", 2.0f / 3, false}, {3, "3/3", 1.0f, true}, {4, "4/3", 1.0f, true}};
    ASSERT_TRUE(Press("character_store_btn"));
    for (const Case& c : cases) {
        pd->characterChip[1] = c.fragments;  // character 2
        ASSERT_TRUE(Press("player3"));
        EXPECT_EQ(store()->clip->text, c.text);
        EXPECT_NEAR(store()->imageClip->fillAmount(), c.fill, 1e-5);
        EXPECT_EQ(ButtonShown(store()->unlockBtnObj), c.byFragments) << c.text;
        EXPECT_EQ(ButtonShown(store()->unlockBtnObj_video), !c.byFragments) << c.text;
        EXPECT_EQ(gm->currentHideIndex, 0) << "a locked character is not put in use";
    }
}

TEST_F(CharacterStoreTest, UnlockingWithFragmentsSavesAndKeepsTheFragments) {
    pd->characterChip[4] = 3;  // character 6
    ASSERT_TRUE(Press("character_store_btn"));
    ASSERT_TRUE(Press("enemy3"));
    ASSERT_TRUE(Press("unlock_btn"));
    EXPECT_TRUE(pd->unlockCharacter[6]);
    EXPECT_EQ(pd->characterChip[4], 3);
    EXPECT_NE(SaveFile().find("\"unlockCharacter\":[true,false,false,false,true,false,true]"),
              std::string::npos)
        << SaveFile();
    EXPECT_TRUE(ButtonShown(store()->use_btn));
    ASSERT_TRUE(Press("use_btn"));
    EXPECT_EQ(gm->currentHunterIndex, 6);
    // Browsing a locked character, then closing, brings back the one in use.
    ASSERT_TRUE(Press("player2"));
    ASSERT_TRUE(Press("chatacter_store_close_btn"));
    EXPECT_TRUE(CharacterModelManager::instance->modelDic[6]->activeSelf());
    EXPECT_EQ(hub->touxiang->sprite, gm->touxiangList[6]);
}

}  // namespace

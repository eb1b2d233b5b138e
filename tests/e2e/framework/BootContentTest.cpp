// The real content booted the way the command line boots it: "Main", the start-up hook, ten
// frames at the headless frame time.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/Content.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/adverts/ADManager.h"
#include "game/data/CharacterDataManager.h"
#include "game/data/PlayerData.h"
#include "game/framework/AssetManager.h"
#include "game/framework/GameManager.h"
#include "game/framework/ResSvc.h"
#include "game/framework/SoundManager.h"
#include "game/framework/SoundName.h"
#include "game/match/GamePanel.h"
#include "game/match/LoadingPanel.h"
#include "game/menus/MainPanel.h"

namespace {

// Boots the game in-process up to its tenth frame and checks what start-up leaves behind: the hub
// with its panels, the character catalogue, the clips, the icons and the tip box. A test builds
// its own Booted, which registers the content before it loads the first scene and then steps the
// frames, so that objects have started before anything is read. The tests reach the services
// through static instance pointers, so the Booted has to stay in scope while those are used. The
// loop is built from app, which is why app is declared first.
struct Booted {
    eng::Application app;
    eng::HeadlessLoop loop{app};
    Booted() {
        content::RegisterAll(app);
        app.LoadScene(content::kFirstScene);
        loop.RunFrames(10);
    }
};

TEST(BootContentTest, TheHubAndTheServicesExistAfterStartUp) {
    Booted b;
    GameManager* gm = GameManager::Instance;
    ASSERT_NE(gm, nullptr);
    // Positions 0 and 4 are the two entries that are already true in a new save's unlockCharacter
    // list.
    EXPECT_EQ(gm->currentHideIndex, 0);
    EXPECT_EQ(gm->currentHunterIndex, 4);
    EXPECT_TRUE(gm->isHidden);
    ASSERT_NE(gm->playerData, nullptr);
    EXPECT_EQ(gm->playerData->money, 1000);
    // An ASSERT, because the lines below dereference these panels: a null one ends the test here
    // instead of crashing it.
    ASSERT_TRUE(gm->mainPanel && gm->gamePanel && gm->loadingPanel && gm->playerStatusPanel &&
                gm->settlePanel && gm->tipsText);
    EXPECT_TRUE(gm->mainPanel->gameObject()->activeInHierarchy()) << "the menu is open at start";
    EXPECT_FALSE(gm->loadingPanel->gameObject()->activeSelf());
    EXPECT_FALSE(gm->gamePanel->gameObject()->activeSelf());
    EXPECT_NE(gm->loadingPanel->textPrg, nullptr);
    EXPECT_NE(gm->loadingPanel->imageProgress, nullptr);
    ASSERT_EQ(gm->touxiangList.size(), 7u);
    for (const auto& s : gm->touxiangList) EXPECT_TRUE(s && s->valid());
    EXPECT_NE(ResSvc::Instance, nullptr);
    EXPECT_EQ(gm->mainPanel->resSvc, ResSvc::Instance) << "panels took the services at start";
    ASSERT_NE(ADManager::_instance, nullptr);
    EXPECT_EQ(ADManager::_instance->ggtype, 0) << "no platform on the desktop";
    ASSERT_NE(CharacterDataManager::instance, nullptr);
    EXPECT_EQ(CharacterDataManager::instance->characterDic.size(), 7u);
}

TEST(BootContentTest, TheClipsAndIconsTheGameNames) {
    Booted b;
    SoundManager* sound = SoundManager::instance;
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->audioDic.size(), 23u);
    for (const std::string& name : SoundName::All()) {
        auto it = sound->audioDic.find(name);
        ASSERT_NE(it, sound->audioDic.end()) << name;
        EXPECT_TRUE(it->second->valid()) << name;
        // The bounds catch a clip that came out empty or far too long without fixing its exact
        // length.
        EXPECT_GT(it->second->length(), 0.02f) << name;
        EXPECT_LT(it->second->length(), 10.0f) << name;
    }
    ASSERT_TRUE(sound->m_Bg->clip());
    EXPECT_EQ(sound->m_Bg->clip()->name, "mainBgm");
    EXPECT_TRUE(sound->m_Bg->isPlaying());
    // Different sounds sound different.
    std::set<std::vector<int16_t>> distinct;
    for (auto& [name, clip] : sound->audioDic) {
        const float announced = clip->length();  // known before the clip is synthesized
        distinct.insert(clip->Samples());
        EXPECT_FLOAT_EQ(clip->length(), announced) << name;
    }
    // The set merges equal sample vectors, so two names sharing one sound would leave 22 entries.
    EXPECT_EQ(distinct.size(), 23u);

    AssetManager* assets = AssetManager::instance;
    ASSERT_NE(assets, nullptr);
    for (auto& [id, d] : CharacterDataManager::instance->characterDic) {
        auto portrait = assets->GetIconSprite2D(d.iconDir);
        auto avatar = assets->GetIconSprite2D(d.iconGameDir);
        ASSERT_TRUE(portrait && avatar) << id;
        EXPECT_TRUE(portrait->valid());
        // The character id doubles as the index into the hub's list, so ids have to run from 0 to
        // 6.
        EXPECT_EQ(avatar, GameManager::Instance->touxiangList[static_cast<size_t>(id)]);
    }
}

TEST(BootContentTest, LoadingMainAgainKeepsTheFirstServicesAndTheirMusic) {
    Booted b;
    SoundManager* sound = SoundManager::instance;
    ADManager* ad = ADManager::_instance;
    CharacterDataManager* catalogue = CharacterDataManager::instance;
    // Lets the music run far enough for a restart to show: three frames after one, its time would
    // be well below the value noted here.
    b.loop.RunFrames(50);
    const float before = sound->m_Bg->time();
    ASSERT_GT(before, 0.5f);

    b.app.LoadScene("Main");
    b.loop.RunFrames(3);
    EXPECT_EQ(SoundManager::instance, sound);
    EXPECT_EQ(ADManager::_instance, ad);
    EXPECT_EQ(CharacterDataManager::instance, catalogue);
    // Counting the objects catches a duplicate that lives on without taking over the instance
    // pointer, which the comparisons above would miss.
    EXPECT_EQ(b.app.FindObjectsOfType<SoundManager>(true).size(), 1u)
        << "the second sound service destroyed itself";
    EXPECT_EQ(b.app.FindObjectsOfType<ADManager>(true).size(), 1u);
    EXPECT_GT(sound->m_Bg->time(), before) << "the music was not restarted";
    EXPECT_EQ(b.app.FindObjectsOfType<GameManager>(true).size(), 1u);
}

TEST(BootContentTest, TheTemplatesTipBoxShowsATipAboveThePanels) {
    Booted b;
    GameManager* gm = GameManager::Instance;
    gm->ShowMissonTips("你成功破译一台密码机+100");
    eng::Transform* box = gm->tipsText->transform().parent();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->gameObject()->activeInHierarchy());
    // Last among its siblings means index childCount() - 1, so 4 of five children.
    EXPECT_EQ(box->GetSiblingIndex(), box->parent()->childCount() - 1);
    // One frame more than 180, which is three seconds at sixty frames a second.
    b.loop.RunFrames(181);
    EXPECT_FALSE(box->gameObject()->activeSelf());
}

}  // namespace

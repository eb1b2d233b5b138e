/*
 * Checks the two data managers that publish themselves through a static instance pointer, along
 * with the fixed tables they hold. The character catalogue is filled on the first application
 * step, while the level rewards are ready as soon as the component is added, so the tests differ
 * in whether they step before reading. The static pointers outlive a single application, so the
 * tests also cover a duplicate manager and a destroyed one.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Application.h"
#include "game/data/CharacterDataManager.h"
#include "game/data/Constants.h"
#include "game/data/LevelRewardManager.h"

namespace {

TEST(CatalogueTest, CharacterCatalogueHasTheSevenCharacters) {
    eng::Application app;
    auto* manager = app.CreateObject("Managers")->AddComponent<CharacterDataManager>();
    EXPECT_EQ(CharacterDataManager::instance, manager);
    EXPECT_TRUE(manager->characterDic.empty()) << "the catalogue is built when the manager starts";
    app.Step(1.0 / 60);
    const auto& dic = manager->characterDic;
    std::set<int> keys;
    for (auto& [id, d] : dic) {
        keys.insert(id);
        EXPECT_EQ(d.id, id);
        // Ids 0 to 3 are the hidden ones and 4 to 6 are not; id 3 is the single entry with isMan
        // set. A new character has to fit these rules or change them here.
        EXPECT_EQ(d.isMan, id == 3) << id;
        EXPECT_EQ(d.isHidden, id <= 3) << id;
        // rfind with start position 0 can match only at the very beginning, so a result of 0 means
        // the path has this prefix.
        EXPECT_EQ(d.iconDir.rfind("PeekIcon/xzjs_juesetx_", 0), 0u);
        EXPECT_EQ(d.iconGameDir.rfind("PeekIcon/yxcz_tx_", 0), 0u);
        EXPECT_FALSE(d.Description.empty());
    }
    EXPECT_EQ(keys, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
    // at() throws for an unknown id, where operator[] on a mutable map would quietly add an empty
    // entry.
    EXPECT_THROW(dic.at(7), std::out_of_range);
    EXPECT_THROW(dic.at(-1), std::out_of_range);
    // Spot checks of the table.
    EXPECT_EQ(dic.at(0).name, "nv1");
    EXPECT_EQ(dic.at(0).chineseName, "迪西");
    EXPECT_EQ(dic.at(0).iconDir, "PeekIcon/xzjs_juesetx_2");
    EXPECT_EQ(dic.at(2).iconGameDir, "PeekIcon/yxcz_tx_1");
    EXPECT_EQ(dic.at(4).name, "tuzi");
    EXPECT_EQ(dic.at(6).chineseName, "吸血鬼");
    EXPECT_EQ(dic.at(6).iconDir, "PeekIcon/xzjs_juesetx_3");
}

TEST(CatalogueTest, ASecondManagerDestroysItsOwnObjectAndALaterOneTakesOver) {
    eng::Application app;
    auto* firstObject = app.CreateObject("Managers");
    auto* characters = firstObject->AddComponent<CharacterDataManager>();
    // Both managers share one object, so destroying it later removes both instances at once.
    auto* levels = firstObject->AddComponent<LevelRewardManager>();
    app.Step(1.0 / 60);

    // These are held as Ref because the objects die during the next step. A Ref then tests false,
    // while a raw pointer would dangle.
    eng::Ref<eng::GameObject> second = app.CreateObject("Managers again");
    second->AddComponent<CharacterDataManager>();
    eng::Ref<eng::GameObject> third = app.CreateObject("Levels again");
    third->AddComponent<LevelRewardManager>();
    app.Step(1.0 / 60);
    EXPECT_FALSE(second) << "the duplicate catalogue destroyed its object";
    EXPECT_FALSE(third);
    EXPECT_EQ(CharacterDataManager::instance, characters);
    EXPECT_EQ(LevelRewardManager::instance, levels);
    EXPECT_EQ(characters->characterDic.size(), 7u);

    app.Destroy(firstObject);
    // The instances are checked after a step, once the requested destruction has been carried out.
    app.Step(1.0 / 60);
    EXPECT_EQ(CharacterDataManager::instance, nullptr) << "a destroyed manager counts as absent";
    EXPECT_EQ(LevelRewardManager::instance, nullptr);
    auto* next = app.CreateObject("Managers")->AddComponent<CharacterDataManager>();
    app.Step(1.0 / 60);
    EXPECT_EQ(CharacterDataManager::instance, next);
    EXPECT_EQ(next->characterDic.size(), 7u);
}

TEST(CatalogueTest, LevelRewardsAndPropNames) {
    eng::Application app;
    auto* levels = app.CreateObject("Managers")->AddComponent<LevelRewardManager>();
    // No step runs in this test. The assertion is fatal so that the lookups below don't go on with
    // an incomplete table.
    ASSERT_EQ(levels->levelDataDir.size(), 20u) << "built at creation";
    const auto& row0 = levels->levelDataDir.at(0);
    EXPECT_EQ(row0.money, 400);
    EXPECT_EQ(row0.prop, 1);
    EXPECT_EQ(row0.character, 1);
    EXPECT_EQ(levels->levelDataDir.at(6).character, -1);
    EXPECT_EQ(levels->levelDataDir.at(16).money, 100);
    EXPECT_EQ(levels->levelDataDir.at(16).prop, 5);
    EXPECT_EQ(levels->levelDataDir.at(19).character, 4);
    EXPECT_EQ(Constants::propName, (std::vector<std::string>{"医疗包", "加速跑鞋", "显性磷粉",
                                                             "闪光相机", "智力药丸", "隐形披风"}));
}

}  // namespace

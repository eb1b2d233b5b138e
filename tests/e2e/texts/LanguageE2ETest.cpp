// The game in English from end to end: every text it shows through the menus and whole matches
// has an English version, and the trace and the save do not change with the language.
#include "content/texts/Language.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "app/MatchRunner.h"
#include "app/MenuVerbs.h"
#include "content/Content.h"
#include "content/texts/TextTable.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/ui/Text.h"
#include "tests/e2e/CliRunner.h"
#include "tests/support/content/BootedGame.h"

namespace fs = std::filesystem;

namespace {

using Game = testing_support::BootedGame;
using testing_support::FreshFolder;

// Looks at every text of the game, shown or not, twice a second, and notes those that would
// still show Chinese in English.
class TextWatcher : public eng::Behaviour {
  public:
    std::map<std::string, std::string>* untranslated = nullptr;  // text -> object
    std::set<std::string>* seen = nullptr;
    void Update() override {
        eng::Application& app = gameObject()->app();
        if (app.unscaledTime() < next_) return;
        next_ = app.unscaledTime() + 0.5f;
        Look(app);
    }
    void Look(eng::Application& app) {
        for (eng::ui::Text* t : app.FindObjectsOfType<eng::ui::Text>(true)) {
            if (!TextTable::HasChinese(t->text)) continue;
            seen->insert(t->text);
            if (TextTable::HasChinese(t->shownText())) {
                untranslated->emplace(t->text, t->gameObject()->name());
            }
        }
    }

  private:
    float next_ = 0;
};

TEST(LanguageE2E, EveryTextTheGameShowsHasAnEnglishVersion) {
    const std::string dir = FreshFolder("all");
    std::map<std::string, std::string> untranslated;
    std::set<std::string> seen;
    {
        Game g(dir);
        Language::Show(g.app, "en");
        eng::GameObject* w = g.app.CreateObject("TextWatcher");
        w->DontDestroyOnLoad();
        auto* watcher = w->AddComponent<TextWatcher>();
        watcher->untranslated = &untranslated;
        watcher->seen = &seen;
        watcher->Look(g.app);
        // Every menu panel, pressed as the menu verbs press them (buying until the coins run
        // out brings up the store's tip), then a hider's match and a hunter's, each to its
        // settlement and reward box, and one given up through the pause menu.
        app::RunMenuVerbs(g.app, g.loop,
                          {{"sign-in", ""},
                           {"open-chests", "4"},
                           {"super-box", ""},
                           {"coin-video", ""},
                           {"unlock-video", "1"},
                           {"unlock-fragments", "2"},
                           {"buy", "bloodBag,speedShoes,invisibleClothes,ITill,flashCamera"},
                           {"buy", "invisibleClothes,invisibleClothes,invisibleClothes"},
                           {"buy", "invisibleClothes,invisibleClothes,invisibleClothes"}});
        watcher->Look(g.app);
        app::MatchOptions hider;
        hider.seed = 3;
        hider.props = {"bloodBag"};
        EXPECT_EQ(app::RunMatches(g.app, hider), 0);
        app::MatchOptions hunter;
        hunter.hider = false;
        hunter.character = 4;
        hunter.seed = 5;
        EXPECT_EQ(app::RunMatches(g.app, hunter), 0);
        app::MatchOptions giveUp;
        giveUp.giveUpAfter = 30;
        EXPECT_EQ(app::RunMatches(g.app, giveUp), 0);
    }
    // The watch saw the HUD, the tips, the settlement and the settings, not just a menu.
    for (const char* expected : {"做好准备", "我知道了", "游戏胜利", "设置", "跳跃", "攻击",
                                 "七日签到", "超级宝箱", "道具商店", "选择角色"}) {
        EXPECT_TRUE(seen.count(expected)) << expected;
    }
    std::string list;
    for (const auto& [text, object] : untranslated) list += "  \"" + text + "\" (" + object + ")\n";
    EXPECT_TRUE(untranslated.empty()) << "texts without English:\n" << list;
    fs::remove_all(dir);
}

TEST(LanguageE2E, TheTraceAndTheSaveAreTheSameInBothLanguages) {
    std::map<std::string, std::string> trace, save;
    for (const char* lang : {"zh", "en"}) {
        const std::string dir = FreshFolder(lang);
        const std::string file = dir + ".trace";
        ASSERT_EQ(testing_support::RunCli({"--headless", "--seed", "4", "--lang", lang, "--trace",
                                           file, "--data-dir", dir}),
                  0);
        eng::files::ReadAll(file, trace[lang]);
        eng::files::ReadAll(dir + "/Data.txt", save[lang]);
        fs::remove(file);
        fs::remove_all(dir);
    }
    EXPECT_NE(trace["zh"].find("做好准备"), std::string::npos) << "tips in the trace are Chinese";
    EXPECT_EQ(trace["zh"], trace["en"]);
    EXPECT_FALSE(save["zh"].empty());
    EXPECT_EQ(save["zh"], save["en"]);
}

}  // namespace

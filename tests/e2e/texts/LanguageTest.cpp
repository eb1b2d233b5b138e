// The language on screen: chosen in the settings panel or by --lang, kept for the next start,
// and only ever in what is drawn (the game's own texts, its trace and its save stay Chinese).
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
#include "content/texts/LanguageSwitch.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/ui/Text.h"
#include "tests/e2e/CliRunner.h"

namespace fs = std::filesystem;

namespace {

bool HasChinese(const std::string& s) {
    for (unsigned char c : s) {
        if (c >= 0xE3 && c <= 0xE9) return true;
    }
    return false;
}

std::string TempDir(const std::string& what) {
    static int n = 0;
    fs::path p = fs::temp_directory_path() /
                 ("hs-lang-" + what + "-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::remove_all(p);
    return p.string();
}

struct Game {
    std::string dir;
    eng::Application app;
    eng::HeadlessLoop loop{app};
    explicit Game(const std::string& dataDir) : dir(dataDir), app(Config(dataDir)) {
        content::RegisterAll(app);
        app.LoadScene(content::kFirstScene);
        loop.RunFrames(10);
    }
    static eng::AppConfig Config(const std::string& dataDir) {
        eng::files::EnsureWritableDir(dataDir);
        eng::AppConfig c;
        c.dataDir = dataDir;
        return c;
    }
};

TEST(LanguageTest, TheCommandLineWinsForItsRunThenTheKeptChoiceThenChinese) {
    eng::Preferences prefs;
    prefs.Open("");
    EXPECT_EQ(Language::AtStart(prefs, ""), "zh");
    EXPECT_EQ(Language::AtStart(prefs, "en"), "en");
    prefs.SetString(Language::kPrefKey, "en");
    EXPECT_EQ(Language::AtStart(prefs, ""), "en");
    EXPECT_EQ(Language::AtStart(prefs, "zh"), "zh");
    prefs.SetString(Language::kPrefKey, "klingon");  // a damaged store
    EXPECT_EQ(Language::AtStart(prefs, ""), "zh");
    prefs.SetInt(Language::kPrefKey, 3);
    EXPECT_EQ(Language::AtStart(prefs, ""), "zh");
}

TEST(LanguageTest, TheSettingsButtonSwitchesWhatTextsShowAndKeepsTheChoice) {
    const std::string dir = TempDir("switch");
    {
        Game g(dir);
        auto* sw = g.app.FindObjectOfType<LanguageSwitch>(true);
        ASSERT_NE(sw, nullptr) << "the settings panel has a language button";
        ASSERT_NE(sw->label, nullptr);
        EXPECT_EQ(sw->label->shownText(), "中文");

        sw->Toggle();
        EXPECT_EQ(Language::Current(g.app), "en");
        EXPECT_EQ(sw->label->shownText(), "English");
        // The texts keep what the game wrote; only what they show changes.
        for (eng::ui::Text* t : g.app.FindObjectsOfType<eng::ui::Text>(true)) {
            if (t->text == "设置") {
                EXPECT_EQ(t->shownText(), "Settings");
            }
        }
        EXPECT_EQ(g.app.prefs().GetString(Language::kPrefKey), "en");
    }
    {
        // The next start reads the choice; switching back keeps Chinese.
        Game g(dir);
        Language::Show(g.app, Language::AtStart(g.app.prefs(), ""));
        EXPECT_EQ(Language::Current(g.app), "en");
        g.app.FindObjectOfType<LanguageSwitch>(true)->Toggle();
        EXPECT_EQ(Language::Current(g.app), "zh");
        EXPECT_EQ(g.app.prefs().GetString(Language::kPrefKey), "zh");
    }
    fs::remove_all(dir);
}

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
            if (!HasChinese(t->text)) continue;
            seen->insert(t->text);
            if (HasChinese(t->shownText())) {
                untranslated->emplace(t->text, t->gameObject()->name());
            }
        }
    }

  private:
    float next_ = 0;
};

TEST(LanguageTest, EveryTextTheGameShowsHasAnEnglishVersion) {
    const std::string dir = TempDir("all");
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

TEST(LanguageTest, TheTraceAndTheSaveAreTheSameInBothLanguages) {
    std::map<std::string, std::string> trace, save;
    for (const char* lang : {"zh", "en"}) {
        const std::string dir = TempDir(lang);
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

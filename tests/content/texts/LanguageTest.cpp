// The language on screen: chosen in the settings panel, kept for the next start, and only ever
// in what is drawn (the game's own texts stay Chinese).
#include "content/texts/Language.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "content/Content.h"
#include "content/texts/LanguageSwitch.h"
#include "content/texts/TextTable.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/ui/Text.h"
#include "tests/support/content/BootedGame.h"

namespace fs = std::filesystem;

namespace {

using Game = testing_support::BootedGame;
using testing_support::FreshFolder;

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
    const std::string dir = FreshFolder("switch");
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

}  // namespace

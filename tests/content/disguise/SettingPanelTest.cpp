// The settings and pause panel, laid out by the content, over the match stand-in of the match
// tests: the switches and their icons, continue and cancel, and giving a match up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/disguise/DisguiseContent.h"
#include "engine/ui/Sprite.h"
#include "game/ai/hunter/EnemyAI.h"
#include "game/framework/AssetManager.h"
#include "game/menus/SettingPanel.h"
#include "tests/support/game/MatchFixture.h"

namespace {

// Presses the buttons of two setting panels, one placed under the match HUD and one under the main
// menu, and checks what follows in the sound channels, the scene, the trace and the save file.
// SetUp builds and links both panels on top of the match fixture. Tests of the menu placement
// switch its panel on themselves, while tests of the match placement go through PausedMatch, which
// loads a match and opens the panel from the HUD. Press then finds a button by name inside the
// panel's window and clicks it.
std::string MakeTempDir() {
    // mkdtemp needs the six trailing X characters and overwrites them in place, so the pattern has
    // to be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "hs-settings-XXXXXX").string();
    const char* dir = mkdtemp(pattern.data());
    // mkdtemp returns null on failure, and a std::string must not be built from null, so that case
    // becomes an empty path.
    return dir ? std::string(dir) : std::string();
}

// Reads in binary so that two reads can be compared byte for byte. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class SettingPanelTest : public matchtest::MatchFixture {
  protected:
    // The temporary path goes straight to the base class, so dir_ is copied back from the app,
    // which is already built at this point.
    SettingPanelTest() : MatchFixture(MakeTempDir()), dir_(app.dataDir()) {}
    ~SettingPanelTest() override {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void SetUp() override {
        MatchFixture::SetUp();
        // The sprites are registered before the panels are built, under the same keys the tests
        // later compare with the sprite names.
        for (const char* icon : {SettingPanel::kIconOn, SettingPanel::kIconOff}) {
            app.RegisterAsset<eng::ui::Sprite>(icon, eng::ui::Sprite::Create(icon, 4, 4));
        }
        eng::GameObject* assets = matchtest::Make("AssetManager", gm->gameObject());
        assets->AddComponent<AssetManager>();
        panel = content::BuildSettingPanel(app, hud->gameObject(), true);
        // The links run both ways: the panel reaches the HUD and the status panel, and the HUD
        // reaches the panel that SettingClick opens.
        panel->gamePanel = hud;
        panel->playerStatusPanel = status;
        hud->settingPanel = panel->gameObject();
        menuPanel = content::BuildSettingPanel(app, menu->gameObject(), false);
        app.Step(1.0 / 60);
    }

    // A match in play against the AI hunter, with the pause menu open.
    void PausedMatch() {
        // A failed ASSERT in this helper leaves the helper alone; the calling test carries on with
        // its next line.
        LoadGame(true);
        hunter = matchtest::Make("Enemy")->AddComponent<EnemyAI>();
        hunter->enemyBody = matchtest::Make("EnemyBody", hunter->gameObject());
        gs->EndCG();
        // Switched on by hand so that the check below shows that opening the panel is what hid it.
        gs->playerUI->SetActive(true);
        hud->SettingClick();
        ASSERT_TRUE(panel->gameObject()->activeInHierarchy());
        ASSERT_FALSE(gs->playerUI->activeSelf());
        ASSERT_TRUE(hunter->isPause);
    }

    bool Press(const std::string& name) { return Press(panel, name); }
    // Returns false when the path or the Button component is missing, so a renamed button fails
    // the caller's ASSERT instead of crashing.
    static bool Press(SettingPanel* on, const std::string& name) {
        eng::Transform* t = on->transform().Find("Window/" + name);
        auto* b = t ? t->gameObject()->GetComponent<eng::ui::Button>() : nullptr;
        return b && b->Click();
    }

    // A missing image or sprite gives an empty name, which then fails the comparison with the
    // expected icon.
    std::string IconOf(eng::ui::Image* image) const {
        return image && image->sprite ? image->sprite->name : "";
    }

    std::string dir_;
    SettingPanel* panel = nullptr;      // the match placement, under the HUD
    SettingPanel* menuPanel = nullptr;  // the menu placement, under the main menu
    // Null until PausedMatch runs, and replaced each time it runs again.
    EnemyAI* hunter = nullptr;
};

}  // namespace

TEST_F(SettingPanelTest, TheMusicSwitchTwiceRestoresTheMusicAndItsIcon) {
    menuPanel->gameObject()->SetActive(true);
    EXPECT_EQ(IconOf(menuPanel->musicImage), SettingPanel::kIconOn) << "the scene's first look";
    ASSERT_TRUE(Press(menuPanel, "music_btn"));
    EXPECT_TRUE(sound->m_Bg->mute());
    EXPECT_EQ(IconOf(menuPanel->musicImage), SettingPanel::kIconOff);
    // The effect channel stays audible, which shows that the two switches are independent.
    EXPECT_FALSE(sound->m_Effect->mute());
    ASSERT_TRUE(Press(menuPanel, "music_btn"));
    EXPECT_FALSE(sound->m_Bg->mute());
    EXPECT_EQ(IconOf(menuPanel->musicImage), SettingPanel::kIconOn);
    EXPECT_TRUE(sound->m_Bg->isPlaying()) << "the music went on, silently, while muted";
}

TEST_F(SettingPanelTest, TheEffectSwitchMutesTheThreeEffectChannelsTogether) {
    menuPanel->gameObject()->SetActive(true);
    ASSERT_TRUE(Press(menuPanel, "effect_btn"));
    EXPECT_TRUE(sound->m_Effect->mute());
    EXPECT_TRUE(sound->m_Other->mute());
    EXPECT_TRUE(sound->m_Other1->mute());
    EXPECT_FALSE(sound->m_Bg->mute());
    EXPECT_EQ(IconOf(menuPanel->effectImage), SettingPanel::kIconOff);
    ASSERT_TRUE(Press(menuPanel, "effect_btn"));
    // The three flags are joined with "or", so a single channel left muted fails the check.
    EXPECT_FALSE(sound->m_Effect->mute() || sound->m_Other->mute() || sound->m_Other1->mute());
    EXPECT_EQ(IconOf(menuPanel->effectImage), SettingPanel::kIconOn);
}

TEST_F(SettingPanelTest, CancelInTheMenuOnlyClosesThePanel) {
    menuPanel->gameObject()->SetActive(true);
    ASSERT_TRUE(Press(menuPanel, "cancel_btn"));
    EXPECT_FALSE(menuPanel->gameObject()->activeSelf());
    EXPECT_EQ(app.activeSceneName(), "Main");
    EXPECT_TRUE(TraceLines("match_end").empty());
    // The menu has no match to give up.
    menuPanel->gameObject()->SetActive(true);
    // The handler is called directly with a bare object carrying the button's name, so the check
    // does not depend on the menu placement having such a button.
    menuPanel->OnBtnClick(matchtest::Make("return_btn"));
    app.Step(1.0 / 60);
    EXPECT_TRUE(menuPanel->gameObject()->activeSelf());
    EXPECT_TRUE(TraceLines("match_end").empty());
}

TEST_F(SettingPanelTest, ContinueAndCancelResumeAPausedMatch) {
    // Both buttons must give the same result, and each pass loads a new match because the previous
    // one has already been resumed.
    for (const char* button : {"coutinue_btn", "cancel_btn"}) {
        SCOPED_TRACE(button);
        PausedMatch();
        ASSERT_TRUE(Press(button));
        EXPECT_FALSE(panel->gameObject()->activeSelf());
        EXPECT_TRUE(gs->playerUI->activeSelf());
        EXPECT_FALSE(hunter->isPause);
        app.Step(1.0 / 60);
        EXPECT_EQ(app.activeSceneName(), "Game");
    }
}

TEST_F(SettingPanelTest, GivingUpReturnsToTheMenuWithoutTouchingTheSave) {
    const std::string save = dir_ + "/Data.txt";
    PausedMatch();
    gs->InvokeGame();
    app.Step(1.0 / 60);
    // A sound must be running on m_Other before the give-up, or the later check that it stopped
    // would prove nothing.
    sound->PlayOtherMusic(SoundName::decode, 1.0f);  // the player was decoding
    const std::string before = ReadFile(save);
    // Without this, two failed reads would compare as equal and the final save check would pass
    // emptily.
    ASSERT_FALSE(before.empty());
    // Hidden first, so that finding the menu active at the end shows that the return switched it
    // on.
    menu->gameObject()->SetActive(false);

    ASSERT_TRUE(Press("return_btn"));
    // These checks come before another frame is run: the match objects are hidden by the press
    // itself, while the change of scene is checked after the Run below.
    EXPECT_FALSE(hunter->gameObject()->activeSelf());
    for (AiPlayer* ai : hiders) EXPECT_FALSE(ai->gameObject()->activeSelf());
    EXPECT_FALSE(hud->gameObject()->activeSelf());
    EXPECT_FALSE(status->gameObject()->activeSelf());
    EXPECT_FALSE(gs->playerUI->activeSelf());
    EXPECT_EQ(gs->endReason, "give_up");
    EXPECT_FALSE(sound->m_Other->isPlaying()) << "the decoding loop stays in the match";

    Run(1.0);
    EXPECT_EQ(app.activeSceneName(), "Main");
    EXPECT_EQ(GameSys::Instance, nullptr);
    EXPECT_TRUE(menu->gameObject()->activeSelf());
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(settle->gameObject()->activeSelf());
    EXPECT_EQ(sound->m_Bg->clip()->name, SoundName::mainBgm);
    EXPECT_TRUE(sound->m_Bg->isPlaying());

    const auto ends = TraceLines("match_end");
    // An ASSERT, because the lines after it index the first entry.
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NE(ends[0].find("\"final\":false"), std::string::npos);
    EXPECT_NE(ends[0].find("\"reason\":\"give_up\""), std::string::npos);
    EXPECT_TRUE(TraceLines("settlement").empty());
    EXPECT_EQ(ReadFile(save), before) << "a give-up leaves the save file byte for byte";
}

TEST_F(SettingPanelTest, AGiveUpIsRecordedOnce) {
    PausedMatch();
    // Two calls with no frame between them: the second arrives while the first give-up is still
    // under way and must not add another match_end line.
    panel->StopGameBySetting();
    panel->StopGameBySetting();
    EXPECT_EQ(TraceLines("match_end").size(), 1u);
    Run(0.5);
    EXPECT_EQ(app.activeSceneName(), "Main");
}

// The real menus: the game's content booted in a fresh data folder, on a set calendar date,
// driven by pressing the menus' buttons by name.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "content/Content.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/HeadlessLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/data/PlayerData.h"
#include "game/framework/GameManager.h"
#include "game/menus/Calendar.h"
#include "game/menus/MainPanel.h"

namespace menutest {

class MenusFixture : public ::testing::Test {
  protected:
    MenusFixture()
        : dir_((std::filesystem::temp_directory_path() /
                ("hs-menus-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                   .string()),
          app_(Prepare(dir_)),
          loop_(app_) {}

    void SetUp() override {
        SetDate(2026, 3, 2);
        content::RegisterAll(app_);
        app_.LoadScene(content::kFirstScene);
        loop_.RunFrames(10);
        gm = GameManager::Instance;
        ASSERT_NE(gm, nullptr);
        pd = gm->playerData;
        hub = gm->mainPanel;
    }
    void TearDown() override { Calendar::SetToday(std::nullopt); }
    ~MenusFixture() override { std::filesystem::remove_all(dir_); }

    static void SetDate(int y, int m, int d) { Calendar::SetToday(Calendar::FromCivil(y, m, d)); }
    // Presses the active button of that name and lets a few frames pass; false if none fired.
    bool Press(const std::string& name) {
        const bool fired = eng::ui::ClickButton(app_, name);
        loop_.RunFrames(3);
        return fired;
    }
    bool Shown(const std::string& name) { return eng::ui::FindButton(app_, name) != nullptr; }
    eng::GameObject* Find(const std::string& name) { return app_.Find(name); }
    void Frames(int n) { loop_.RunFrames(n); }
    // The whole save file as written.
    std::string SaveFile() const {
        std::ifstream in(dir_ + "/Data.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    GameManager* gm = nullptr;
    PlayerData* pd = nullptr;
    MainPanel* hub = nullptr;
    eng::Application& app() { return app_; }

  private:
    static eng::AppConfig Prepare(const std::string& dir) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        return eng::AppConfig{3, dir};
    }
    std::string dir_;
    eng::Application app_;
    eng::HeadlessLoop loop_;
};

}  // namespace menutest

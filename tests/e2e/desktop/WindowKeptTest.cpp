// The game in a real window under Xvfb, started twice on one data folder: the window comes
// back as the player left it (size, place, fullscreen, language), and F12 saves a screenshot
// to the pictures folder and says where. SDL plays the desktop's part: it resizes and moves the
// window as a window manager would and delivers the player's key presses.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/Windowed.h"
#include "content/Content.h"
#include "content/texts/Language.h"
#include "content/texts/LanguageSwitch.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "game/adverts/ToastBox.h"
#include "tests/support/window/Picture.h"
#include "tests/support/window/WindowTest.h"

namespace fs = std::filesystem;

namespace {

// The player: one action every few frames, then the window is closed.
class Player : public eng::Behaviour {
  public:
    std::vector<std::function<void()>> steps;
    void Update() override {
        if (++frame_ % 4 != 0) return;
        size_t i = static_cast<size_t>(frame_ / 4 - 1);
        if (i < steps.size()) {
            steps[i]();
        } else {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    }

  private:
    int frame_ = 0;
};

void PressKey(SDL_Keycode key) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        SDL_PushEvent(&e);
    }
}

SDL_Window* Window() {
    return SDL_GL_GetCurrentWindow();
}

// Starts the game the way the command line does (without options), lets `steps` play and
// returns RunWindowed's exit code once the player closed the window.
int PlayOnce(const std::string& dataDir, std::vector<std::function<void()>> steps) {
    eng::files::EnsureWritableDir(dataDir);
    eng::AppConfig config;
    config.dataDir = dataDir;
    eng::Application app(config);
    content::RegisterAll(app);
    Language::Show(app, Language::AtStart(app.prefs(), ""));
    app.LoadScene(content::kFirstScene);
    eng::GameObject* p = app.CreateObject("Player");
    p->DontDestroyOnLoad();
    p->AddComponent<Player>()->steps = std::move(steps);
    app::WindowOptions o;
    o.hidden = false;
    return app::RunWindowed(app, o);
}

class WindowKeptTest : public testing_support::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) return;
        dir_ = (fs::temp_directory_path() / ("hs-window-" + std::to_string(::getpid()))).string();
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string dir_;
};

TEST_F(WindowKeptTest, TheNextStartFindsTheWindowAndTheLanguageAsTheyWereLeft) {
    // First start: a default window; the player drags it to 1000 x 640 at (40, 30), chooses
    // English in the settings and goes fullscreen with F11.
    int w = 0, h = 0;
    ASSERT_EQ(PlayOnce(dir_, {[&] { SDL_GetWindowSize(Window(), &w, &h); },
                              [] { SDL_SetWindowSize(Window(), 1000, 640); },
                              [] { SDL_SetWindowPosition(Window(), 40, 30); },
                              [] {
                                  auto& app = eng::Application::Current();
                                  app.FindObjectOfType<LanguageSwitch>(true)->Toggle();
                              },
                              [] { PressKey(SDLK_F11); }, [] {}}),
              0);
    EXPECT_EQ(w, 1280) << "the default size on a first start";
    EXPECT_EQ(h, 720);

    // Second start, no options: fullscreen and English; leaving fullscreen gives back the
    // size and place of before, not the screen's.
    bool fullscreen = false;
    std::string language, title;
    int x = -1, y = -1;
    ASSERT_EQ(PlayOnce(dir_, {[&] {
                                  auto& app = eng::Application::Current();
                                  fullscreen =
                                      eng::Screen::Get(app).fullScreen &&
                                      (SDL_GetWindowFlags(Window()) & SDL_WINDOW_FULLSCREEN);
                                  language = Language::Current(app);
                                  for (auto* t : app.FindObjectsOfType<eng::ui::Text>(true)) {
                                      if (t->text == "设置") title = t->shownText();
                                  }
                              },
                              [] { PressKey(SDLK_F11); }, [] {},
                              [&] {
                                  SDL_GetWindowSize(Window(), &w, &h);
                                  SDL_GetWindowPosition(Window(), &x, &y);
                              }}),
              0);
    EXPECT_TRUE(fullscreen);
    EXPECT_EQ(language, "en");
    EXPECT_EQ(title, "Settings");
    EXPECT_EQ(w, 1000);
    EXPECT_EQ(h, 640);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);
}

TEST_F(WindowKeptTest, F12SavesTheFrameToThePicturesFolderAndSaysWhere) {
    const std::string pictures = dir_ + "/pictures";
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    std::vector<fs::path> files;
    std::string toast;
    ASSERT_EQ(PlayOnce(dir_ + "/data", {[] { PressKey(SDLK_F12); }, [] {},
                                        [&] {
                                            if (fs::exists(pictures)) {
                                                for (auto& f : fs::directory_iterator(pictures))
                                                    files.push_back(f.path());
                                            }
                                            ToastBox* box = ToastBox::Instance;
                                            if (box && box->text && box->box->activeInHierarchy()) {
                                                toast = box->text->text;
                                            }
                                        }}),
              0);
    unsetenv("XDG_PICTURES_DIR");
    ASSERT_EQ(files.size(), 1u) << "one picture, in a folder made for it";
    EXPECT_EQ(files[0].extension(), ".png");
    EXPECT_EQ(toast, "截图已保存：" + files[0].string());
    testing_support::Picture pic;
    ASSERT_TRUE(pic.Load(files[0].string()));
    EXPECT_EQ(pic.w, 1280);
    EXPECT_EQ(pic.h, 720);
    EXPECT_GT(pic.Colours(0, 0, 1280, 720), 2u) << "the title screen, not an empty frame";
}

}  // namespace

/*
 * Checks what a panel inherits from WindowManager: opening and closing, button wiring, the fade
 * and pulse effects, and the small helpers for text, colour and activity. Test panels override the
 * virtual hooks to record what the base calls, and the tests compare those records. Objects whose
 * set-up depends on one another are created between BeginBuild and EndBuild, while effects and the
 * start step advance only when the application is stepped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/AudioSvc.h"
#include "game/framework/ResSvc.h"
#include "game/framework/TimerSvc.h"
#include "game/framework/WindowManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Both overrides only record: enables counts how often the panel was opened, and clicks keeps the
// names of the reporting objects in the order they fired.
struct CountingPanel : WindowManager {
    int enables = 0;
    std::vector<std::string> clicks;
    void OnEnable() override { ++enables; }
    void OnBtnClick(eng::GameObject* go) override { clicks.push_back(go->name()); }
};

// A panel that declares its own creation step (and so gets no wiring).
struct OwnAwakePanel : CountingPanel {
    // Overriding Awake replaces the base step that does the wiring, so this panel's buttons stay
    // unconnected until OnAwake is called by hand.
    bool woke = false;
    void Awake() override { woke = true; }
};

eng::ui::Button* AddButton(eng::Application& app, const char* name, eng::GameObject* parent) {
    return app.CreateObject(name, &parent->transform())->AddComponent<eng::ui::Button>();
}

// Adding the component to an active object already counts as the first opening. Opening an open
// panel adds nothing, closing twice is harmless, and only the real change from closed to open
// brings the count to 2.
TEST(PanelTest, OpeningAnOpenPanelDoesNotRunItsOpeningAgain) {
    eng::Application app;
    auto* panel = app.CreateObject("panel")->AddComponent<CountingPanel>();
    EXPECT_EQ(panel->enables, 1);
    panel->SetWndState(true);
    EXPECT_EQ(panel->enables, 1);
    panel->SetWndState(false);
    panel->SetWndState(false);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    panel->SetWndState(true);
    EXPECT_EQ(panel->enables, 2);
}

TEST(PanelTest, EveryButtonUnderThePanelReportsItsObject) {
    eng::Application app;
    // The panel is added before the buttons below it exist, yet they are expected to be wired. Its
    // creation step therefore has to wait until EndBuild, when the hierarchy is complete.
    app.BeginBuild();
    eng::GameObject* root = app.CreateObject("panel");
    auto* panel = root->AddComponent<CountingPanel>();
    root->AddComponent<eng::ui::Button>();  // the panel's own object counts
    eng::GameObject* page = app.CreateObject("page", &root->transform());
    // The page is inactive while the wiring happens, so a search limited to active children would
    // miss its button, and the click after activation would report nothing.
    page->SetActive(false);
    eng::ui::Button* hidden = AddButton(app, "cancel_btn", page);
    eng::ui::Button* shown = AddButton(app, "ok_btn", root);
    app.EndBuild();

    EXPECT_FALSE(hidden->Click()) << "an inactive button does not fire";
    page->SetActive(true);
    EXPECT_TRUE(hidden->Click());
    shown->Click();
    root->GetComponent<eng::ui::Button>()->Click();
    // The refused click left no entry, so the list holds just the three accepted ones in click
    // order. The last name is that of the panel's own object.
    EXPECT_EQ(panel->clicks, (std::vector<std::string>{"cancel_btn", "ok_btn", "panel"}));
}

TEST(PanelTest, APanelWithItsOwnCreationStepGetsNoWiring) {
    eng::Application app;
    app.BeginBuild();
    eng::GameObject* root = app.CreateObject("panel");
    auto* panel = root->AddComponent<OwnAwakePanel>();
    eng::ui::Button* button = AddButton(app, "btn", root);
    app.EndBuild();
    EXPECT_TRUE(panel->woke);
    button->Click();
    EXPECT_TRUE(panel->clicks.empty());
    // Wiring it by hand works as the base would.
    panel->OnAwake();
    button->Click();
    EXPECT_EQ(panel->clicks, std::vector<std::string>{"btn"});
}

TEST(PanelTest, APulseRunsUntilThePanelCloses) {
    eng::Application app;
    auto* panel = app.CreateObject("panel")->AddComponent<CountingPanel>();
    auto* image = app.CreateObject("img", &panel->transform())->AddComponent<eng::ui::Image>();
    image->SetAlpha(0.0f);
    panel->SetFade(image, 0.5f, true);
    // Thirty frames of 1/60 s make 0.5 s, one leg of the pulse. The three loops therefore sample
    // the turning points: 0 up to 1, down to 0.3, and up to 1 again. Later legs never go back to
    // the starting alpha of 0.
    for (int i = 0; i < 30; ++i) app.Step(kFrame);
    EXPECT_NEAR(image->alpha(), 1.0f, 0.01f) << "up to 1 over the first 0.5 s";
    for (int i = 0; i < 30; ++i) app.Step(kFrame);
    EXPECT_NEAR(image->alpha(), 0.3f, 0.01f) << "down to 0.3 over the next";
    for (int i = 0; i < 30; ++i) app.Step(kFrame);
    EXPECT_NEAR(image->alpha(), 1.0f, 0.01f) << "and again";
    EXPECT_TRUE(panel->IsSequenceRunning("Pulse"));

    panel->SetWndState(false);
    EXPECT_FALSE(panel->IsSequenceRunning("Pulse")) << "closing the panel ends the pulse";
    panel->SetWndState(true);
    for (int i = 0; i < 120; ++i) app.Step(kFrame);
    // The two samples lie one pulse leg apart, so a pulse still swinging between 0.3 and 1 would
    // normally give different values. Equal values show that reopening does not resume it.
    float settled = image->alpha();
    for (int i = 0; i < 30; ++i) app.Step(kFrame);
    EXPECT_FLOAT_EQ(image->alpha(), settled) << "no pulse after reopening";

    // A plain fade goes to 1 and stops a pulse.
    auto* text = app.CreateObject("txt", &panel->transform())->AddComponent<eng::ui::Text>();
    text->SetAlpha(0.2f);
    panel->SetFade(image, 0.2f, true);
    // The pulse runs on the image and the plain fade is asked for the text. The pulse ends all the
    // same, so the panel keeps one pulse for itself and not one per graphic.
    panel->SetFade(text, 0.2f, false);
    EXPECT_FALSE(panel->IsSequenceRunning("Pulse"));
    // Twelve frames are the full 0.2 s of the fade, enough to carry alpha from 0.2 to 1.
    for (int i = 0; i < 12; ++i) app.Step(kFrame);
    EXPECT_NEAR(text->alpha(), 1.0f, 1e-4f);
}

TEST(PanelTest, HelpersAndServices) {
    eng::Application app;
    app.BeginBuild();
    eng::GameObject* services = app.CreateObject("services");
    auto* res = services->AddComponent<ResSvc>();
    auto* timer = services->AddComponent<TimerSvc>();
    auto* audio = services->AddComponent<AudioSvc>();
    auto* panel = app.CreateObject("panel")->AddComponent<CountingPanel>();
    auto* text = app.CreateObject("label", &panel->transform())->AddComponent<eng::ui::Text>();
    auto* image = app.CreateObject("img", &panel->transform())->AddComponent<eng::ui::Image>();
    app.EndBuild();
    // The build only creates the panel; the service pointers are filled by the start step in the
    // first frame. Code that runs during creation must not use them.
    EXPECT_EQ(panel->resSvc, nullptr);
    app.Step(kFrame);
    EXPECT_EQ(panel->resSvc, res) << "the start step takes the services";
    EXPECT_EQ(panel->timerSvc, timer);
    EXPECT_EQ(panel->audioSvc, audio);
    EXPECT_TRUE(services->survivesSceneLoad());

    panel->SetText(text, 42);
    EXPECT_EQ(text->text, "42");
    panel->SetText(&text->transform(), "七");
    EXPECT_EQ(text->text, "七");
    // A null target is accepted and ignored. The call has no expectation of its own: the test only
    // has to get past it.
    panel->SetText(static_cast<eng::ui::Text*>(nullptr), "ignored");
    panel->SetSelectedImageColor(image);
    EXPECT_EQ(image->color, eng::Color(1.0f / 3.0f, 0, 0, 1));
    panel->SetDafaultImageColor(image);
    EXPECT_EQ(image->color, eng::Color::White());
    panel->SetActive(image, false);
    EXPECT_FALSE(image->gameObject()->activeSelf());
    panel->SetActive(&text->transform(), false);
    EXPECT_FALSE(text->gameObject()->activeSelf());

    // The tagged object serves as a sign that a player exists. What the panel receives is the
    // application's input object, and without the tag it stays null.
    panel->FindPlayerInput();
    EXPECT_EQ(panel->playerInput, nullptr) << "no object tagged Player";
    app.CreateObject("player")->SetTag("Player");
    panel->FindPlayerInput();
    EXPECT_EQ(panel->playerInput, &app.input());
}

}  // namespace

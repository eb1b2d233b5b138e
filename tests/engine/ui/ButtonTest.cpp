/*
 * Tests how a click travels from a button, or from a lookup by name, to its listeners. A click is
 * refused when the button is not interactable, is disabled or sits under an inactive parent;
 * otherwise the listeners run in the order they were added. The last test clicks from inside a
 * frame hook, where a listener may add to the very hook list being run.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

using namespace uitest;

namespace {

TEST(ButtonTest, ClickRunsListenersInOrderAndSurvivesAThrowingOne) {
    Application app;
    auto* b = app.CreateObject("start_btn")->AddComponent<Button>();
    std::vector<int> calls;
    b->onClick.AddListener([&] { calls.push_back(1); });
    b->onClick.AddListener([&] {
        // Added while clicking: waits for the next click.
        b->onClick.AddListener([&] { calls.push_back(9); });
        // The exception is logged as an error and does not keep the third listener from running or
        // Click from returning true.
        throw std::runtime_error("boom");
    });
    b->onClick.AddListener([&] { calls.push_back(3); });
    LogCapture log;
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    EXPECT_TRUE(log.Contains("boom", LogLevel::Error));
    calls.clear();
    b->Click();
    // The second click adds another listener that pushes 9, but that one waits too, so 9 appears
    // once.
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 9}));
    b->onClick.RemoveAllListeners();
    calls.clear();
    // True means the click was accepted, not that any listener ran.
    EXPECT_TRUE(b->Click());
    EXPECT_TRUE(calls.empty());
}

TEST(ButtonTest, DisabledOrHiddenButtonsDoNotFire) {
    Application app;
    GameObject* panel = app.CreateObject("panel");
    auto* b = app.CreateObject("ok", &panel->transform())->AddComponent<Button>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    b->interactable = false;
    EXPECT_FALSE(b->Click());
    // Each obstacle is lifted before the next is set, so every refusal has a single cause.
    b->interactable = true;
    panel->SetActive(false);
    EXPECT_FALSE(b->Click());
    panel->SetActive(true);
    b->SetEnabled(false);
    EXPECT_FALSE(b->Click());
    b->SetEnabled(true);
    EXPECT_TRUE(b->Click());
    EXPECT_EQ(clicks, 1);
}

TEST(ButtonTest, ClickButtonFindsTheFirstActiveButtonByName) {
    Application app;
    GameObject* hidden = app.CreateObject("hidden");
    // Created first, so a search that ignored the inactive parent would find this one.
    auto* inactive = app.CreateObject("cancel_btn", &hidden->transform())->AddComponent<Button>();
    hidden->SetActive(false);
    GameObject* shown = app.CreateObject("shown");
    auto* first = app.CreateObject("cancel_btn", &shown->transform())->AddComponent<Button>();
    auto* second = app.CreateObject("cancel_btn", &shown->transform())->AddComponent<Button>();
    int a = 0, b = 0, c = 0;
    inactive->onClick.AddListener([&] { ++a; });
    first->onClick.AddListener([&] { ++b; });
    second->onClick.AddListener([&] { ++c; });
    EXPECT_EQ(FindButton(app, "cancel_btn"), first);
    EXPECT_TRUE(ClickButton(app, "cancel_btn"));
    EXPECT_EQ((std::vector<int>{a, b, c}), (std::vector<int>{0, 1, 0}));
    EXPECT_FALSE(ClickButton(app, "no_such_btn"));
    first->interactable = false;
    // The search does not move on to the second button, although that one could be clicked.
    EXPECT_FALSE(ClickButton(app, "cancel_btn"));  // found, but greyed out
}

TEST(ButtonTest, CopiesKeepSettingsButNotListeners) {
    Application app;
    GameObject* g = app.CreateObject("buy_btn");
    auto* b = g->AddComponent<Button>();
    b->interactable = false;
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    GameObject* copy = app.Instantiate(g);
    ASSERT_NE(copy, nullptr);
    auto* cb = copy->GetComponent<Button>();
    ASSERT_NE(cb, nullptr);
    EXPECT_FALSE(cb->interactable);
    // Listeners are not carried over, so whoever makes a copy has to add its own.
    EXPECT_EQ(cb->onClick.listenerCount(), 0u);
}

}  // namespace

namespace {

TEST(ButtonTest, AClickFromAnInputHookMayBringUpTheEventSystem) {
    // The windowed loop clicks buttons from its Input hook; a listener that is the first to use
    // the event system adds another Input hook while the first one runs.
    Application app;
    auto* b = app.CreateObject("start_btn")->AddComponent<Button>();
    b->onClick.AddListener([&] { EventSystem::Get(app); });
    int after = 0;
    // A small closure, kept inside the hook list itself: it must still be there after the click.
    app.AddHook(Phase::Input, [&app, &after] {
        ClickButton(app, "start_btn");
        // This uses a captured reference after the click. If adding a hook moved or freed the
        // running closure, the reference would be read from dead storage.
        ++after;
    });
    app.Step(0.02);
    // The second step shows that the hook is still registered after the list has grown.
    app.Step(0.02);
    EXPECT_EQ(after, 2);
}

}  // namespace

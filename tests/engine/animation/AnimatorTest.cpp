#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

using namespace eng;
using Mode = AnimatorConditionMode;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The character's behaviour that animation events call, recording when they arrive.
struct EventLog : Behaviour {
    std::vector<std::pair<std::string, float>> calls;
    void Awake() override {
        for (const char* name : {"AttackEvent", "BeginAttackEvent", "StepEvent", "Boom"}) {
            SetMessageHandler(name, [this, name] {
                calls.emplace_back(name, gameObject()->app().time());
                if (std::string(name) == "Boom") throw std::runtime_error("boom");
            });
        }
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (auto& c : calls) n += c.first == name;
        return n;
    }
};

// A hunter-like controller: Idle <-> Run on Speed, Attack by trigger (with events at 0.1 and
// 0.5 of its 1 s), back to Idle at its end, Death from any state on a bool.
std::shared_ptr<AnimatorController> HunterController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("Speed").AddBool("Death").AddTrigger("Attack").AddInt("Combo", 2);
    c->AddState("Idle", 2.0f, true).AddState("Run", 0.5f, true).AddState("Attack", 1.0f);
    c->AddState("Death", 1.5f).AddState("Walk", 0.8f, true, 0.5f);
    c->AddTransition("Idle", "Run").When(Mode::Greater, "Speed", 0.1f);
    c->AddTransition("Run", "Idle").When(Mode::Less, "Speed", 0.1f);
    c->AddTransition("Idle", "Attack").When(Mode::If, "Attack");
    c->AddTransition("Run", "Attack").When(Mode::If, "Attack");
    c->AddTransition("Attack", "Idle").ExitTime(1.0f);
    c->AddAnyStateTransition("Death").When(Mode::If, "Death");
    c->AddEvent("Attack", 0.1f, "BeginAttackEvent").AddEvent("Attack", 0.5f, "AttackEvent");
    c->AddEvent("Run", 0.25f, "StepEvent", false);  // at 0.25 s of each 0.5 s loop
    return c;
}

struct AnimatorTest : ::testing::Test {
    Application app;
    GameObject* hunter = nullptr;
    Animator* animator = nullptr;
    EventLog* log = nullptr;
    void SetUp() override {
        hunter = app.CreateObject("Enemy");
        log = hunter->AddComponent<EventLog>();
        animator = hunter->AddComponent<Animator>();
        animator->controller = HunterController();
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) app.Step(kFrame);
    }
};

TEST_F(AnimatorTest, StartsInTheDefaultStateWithParameterDefaults) {
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_EQ(animator->GetInteger("Combo"), 2);
    EXPECT_FALSE(animator->GetBool("Attack"));
    EXPECT_TRUE(animator->HasParameter("Speed"));
    EXPECT_FALSE(animator->HasParameter("speed")) << "names are exact";
    animator->controller->SetDefaultState("Run");
    auto other = std::make_shared<AnimatorController>(*animator->controller);
    animator->controller = other;  // a new controller starts over from its own defaults
    EXPECT_EQ(animator->CurrentStateName(), "Run");
}

TEST_F(AnimatorTest, TransitionsFollowTheParameters) {
    struct Step {
        const char* what;
        std::function<void()> set;
        const char* expect;
    } steps[] = {
        {"speed up", [&] { animator->SetFloat("Speed", 3.0f); }, "Run"},
        {"slow down", [&] { animator->SetFloat("Speed", 0.0f); }, "Idle"},
        {"exactly the threshold is not greater", [&] { animator->SetFloat("Speed", 0.1f); },
         "Idle"},
        {"a whole number sets a number parameter", [&] { animator->SetInteger("Speed", 2); },
         "Run"},
        {"and takes it back", [&] { animator->SetInteger("Speed", 0); }, "Idle"},
        {"unknown names change nothing", [&] { animator->SetFloat("Sped", 9.0f); }, "Idle"},
        {"wrong type is skipped", [&] { animator->SetBool("Speed", true); }, "Idle"},
        {"death from any state, before the state's own way on",
         [&] {
             animator->SetFloat("Speed", 3.0f);
             animator->SetBool("Death", true);
         },
         "Death"},
    };
    for (const Step& s : steps) {
        s.set();
        app.Step(kFrame);
        EXPECT_EQ(animator->CurrentStateName(), s.expect) << s.what;
    }
    // Death does not restart itself every frame while the bool stays set.
    Run(0.5);
    EXPECT_EQ(animator->CurrentStateName(), "Death");
    EXPECT_NEAR(animator->StateTime(), 0.5f + kFrame, 0.02f);
}

// What a playing animator reads of its controller follows later edits of that controller: a
// state, a transition, a condition added to it after it was read, and an event.
TEST_F(AnimatorTest, EditsOfAPlayingControllerTakeEffect) {
    Run(0.1);
    AnimatorController& c = *animator->controller;
    c.AddState("Wave", 0.4f).AddBool("Greet");
    AnimatorTransition& wave = c.AddTransition("Idle", "Wave").When(Mode::If, "Greet");
    c.AddEvent("Wave", 0.5f, "StepEvent");
    Run(0.1);  // read with one condition
    wave.When(Mode::Greater, "Speed", 1.0f);
    animator->SetBool("Greet", true);
    Run(0.1);
    EXPECT_EQ(animator->CurrentStateName(), "Idle") << "the second condition holds it back";
    animator->SetFloat("Speed", 0.5f);
    wave.from = "Run";   // a hand edit is not seen...
    c.AddInt("Unused");  // ...until the next edit through the builders
    app.Step(kFrame);
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    animator->SetFloat("Speed", 2.0f);
    const int steps = log->Count("StepEvent");
    app.Step(kFrame);
    ASSERT_EQ(animator->CurrentStateName(), "Wave");
    Run(0.3);
    EXPECT_EQ(log->Count("StepEvent"), steps + 1);  // the new state's event, at 0.2 s
}

// A name is found by its text, whatever buffer holds it and whichever controller is bound.
TEST_F(AnimatorTest, ParametersAreFoundByTextNotByWhereTheNameLives) {
    std::string name = "Speed";
    animator->SetFloat(name, 3.0f);
    name = "Combo";  // the same buffer, same length, another parameter
    animator->SetInteger(name, 7);
    EXPECT_EQ(animator->GetFloat("Speed"), 3.0f);
    EXPECT_EQ(animator->GetInteger("Combo"), 7);
    name = "Sp";
    animator->SetFloat(name, 9.0f);  // no such parameter: nothing changes
    name = "Speed";
    EXPECT_EQ(animator->GetFloat(name), 3.0f);

    // The same names at other places in a new controller.
    auto swapped = std::make_shared<AnimatorController>();
    swapped->AddInt("Combo", 4).AddBool("Death").AddFloat("Speed", 1.5f).AddState("Idle", 1.0f);
    swapped->AddFloat("MotionSpeedA", 1.0f).AddFloat("MotionSpeedB", 2.0f);  // alike up front
    animator->controller = swapped;
    EXPECT_EQ(animator->GetFloat("MotionSpeedB"), 2.0f);
    EXPECT_FALSE(animator->HasParameter("MotionSpeedC"));
    EXPECT_FALSE(animator->HasParameter("MotionSpe"));
    EXPECT_EQ(animator->GetFloat(name), 1.5f);
    EXPECT_EQ(animator->GetInteger("Combo"), 4);
    animator->SetFloat(name, 2.5f);
    EXPECT_EQ(animator->GetFloat("Speed"), 2.5f);
    EXPECT_EQ(animator->GetInteger("Combo"), 4);
}

TEST_F(AnimatorTest, TriggerFiresOnceAndIsConsumed) {
    animator->SetTrigger("Attack");
    EXPECT_TRUE(animator->GetBool("Attack"));
    app.Step(kFrame);
    EXPECT_EQ(animator->CurrentStateName(), "Attack");
    EXPECT_FALSE(animator->GetBool("Attack")) << "the transition used the trigger up";
    // The attack plays to its end and goes back to Idle, and does not attack again.
    Run(1.1);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    Run(1.0);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_EQ(log->Count("AttackEvent"), 1);

    // A trigger reset before the frame never fires; one set while no transition uses it waits.
    animator->SetTrigger("Attack");
    animator->ResetTrigger("Attack");
    app.Step(kFrame);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    animator->SetBool("Death", true);
    app.Step(kFrame);
    animator->SetTrigger("Attack");
    Run(0.5);
    EXPECT_EQ(animator->CurrentStateName(), "Death");
    EXPECT_TRUE(animator->GetBool("Attack")) << "no transition out of Death consumed it";
}

TEST_F(AnimatorTest, EventsFireOncePerPlayAtTheirTime) {
    animator->Play("Attack");
    Run(0.05);
    EXPECT_EQ(log->Count("BeginAttackEvent"), 0);
    Run(0.1);
    EXPECT_EQ(log->Count("BeginAttackEvent"), 1);
    EXPECT_NEAR(log->calls.back().second, 0.1f, kFrame + 1e-4);
    Run(0.5);
    EXPECT_EQ(log->Count("AttackEvent"), 1);
    Run(1.0);  // the state is over: no repeats while it holds or after it left
    EXPECT_EQ(log->Count("AttackEvent"), 1);
    EXPECT_EQ(log->Count("BeginAttackEvent"), 1);

    // A second play fires them again; restarting half-way fires only what lies ahead.
    animator->Play("Attack");
    Run(1.0);
    EXPECT_EQ(log->Count("AttackEvent"), 2);
    animator->Play("Attack", 0.3f);
    Run(0.5);
    EXPECT_EQ(log->Count("BeginAttackEvent"), 2);
    EXPECT_EQ(log->Count("AttackEvent"), 3);
}

TEST_F(AnimatorTest, LoopingStateFiresOncePerLoop) {
    animator->Play("Run");
    animator->SetFloat("Speed", 5.0f);
    Run(2.0);  // four 0.5 s loops, the event at 0.25 s of each
    EXPECT_EQ(log->Count("StepEvent"), 4);
    EXPECT_NEAR(animator->NormalizedTime(), 4.0f, 0.05f);
    // A frame longer than several loops still fires each loop's event once.
    app.Step(0.3);  // long frames: 2.0 -> 2.3 -> 2.6 s
    app.Step(0.3);
    EXPECT_EQ(log->Count("StepEvent"), 5);
    animator->speed = 4.0f;  // 4 x faster: 2 loops in 0.25 s
    app.Step(0.25);
    EXPECT_EQ(log->Count("StepEvent"), 7);
}

TEST_F(AnimatorTest, PlayAtOnceKeepsARunningStateAndStateSpeedCounts) {
    animator->SetFloat("Speed", 5.0f);  // keeps Run from falling back to Idle
    animator->Play("Run");
    Run(0.2);
    float t = animator->StateTime();
    animator->Play("Run");  // already playing: keeps going
    app.Step(kFrame);
    EXPECT_GT(animator->StateTime(), t);
    animator->Play("Run", 0.0f);  // explicit restart
    EXPECT_EQ(animator->StateTime(), 0.0f);
    EXPECT_TRUE(animator->IsInState("Run"));
    animator->Play("NoSuchState");
    EXPECT_TRUE(animator->IsInState("Run"));

    animator->Play("Walk");  // state speed 0.5
    Run(0.4);
    EXPECT_NEAR(animator->NormalizedTime(), 0.25f, 0.03f);
    // Paused game time pauses animation unless the animator runs on unscaled time.
    app.SetTimeScale(0);
    Run(0.4);
    EXPECT_NEAR(animator->NormalizedTime(), 0.25f, 0.03f);
    animator->useUnscaledTime = true;
    Run(0.4);
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 0.03f);
}

TEST_F(AnimatorTest, ExitTimeInALoopWaitsForTheNextPass) {
    auto c = std::make_shared<AnimatorController>();
    c->AddBool("Go").AddState("Loop", 1.0f, true).AddState("Next", 1.0f);
    c->AddTransition("Loop", "Next").When(Mode::If, "Go").ExitTime(0.5f);
    animator->controller = c;
    Run(0.7);  // passed 0.5 with Go unset
    animator->SetBool("Go", true);
    Run(0.5);  // at 1.2: not yet at the next pass
    EXPECT_TRUE(animator->IsInState("Loop"));
    Run(0.4);  // 1.6: passed 1.5
    EXPECT_TRUE(animator->IsInState("Next"));
}

TEST_F(AnimatorTest, NoControllerSkipsEverythingSilently) {
    GameObject* prop = app.CreateObject("prop");
    auto* bare = prop->AddComponent<Animator>();
    LogCapture capture(LogLevel::Info);
    bare->SetFloat("Speed", 3);
    bare->SetBool("Death", true);
    bare->SetTrigger("Attack");
    bare->SetInteger("Combo", 1);
    bare->ResetTrigger("Attack");
    bare->Play("Attack");
    bare->Play("Attack", 0.5f);
    app.Step(kFrame);
    EXPECT_EQ(bare->GetFloat("Speed"), 0.0f);
    EXPECT_FALSE(bare->GetBool("Death"));
    EXPECT_EQ(bare->GetInteger("Combo"), 0);
    EXPECT_FALSE(bare->HasParameter("Speed"));
    EXPECT_EQ(bare->CurrentStateName(), "");
    EXPECT_FALSE(bare->IsInState("Attack"));
    EXPECT_EQ(bare->NormalizedTime(), 0.0f);
    EXPECT_TRUE(capture.Lines().empty());
    // The controller chosen later takes over from its defaults.
    bare->controller = HunterController();
    EXPECT_EQ(bare->CurrentStateName(), "Idle");
    EXPECT_FALSE(bare->GetBool("Death"));
}

TEST_F(AnimatorTest, HandlersThatThrowOrSwitchStateAreContained) {
    auto c = HunterController();
    c->AddEvent("Attack", 0.2f, "Boom");
    c->AddState("Jump", 1.0f).AddEvent("Jump", 0.0f, "StepEvent").AddEvent("Jump", 0.0f, "Boom");
    animator->controller = c;
    LogCapture capture(LogLevel::Error);
    animator->Play("Attack");
    Run(1.0);
    EXPECT_EQ(log->Count("Boom"), 1);
    EXPECT_EQ(log->Count("AttackEvent"), 1) << "a throwing handler ends only itself";
    EXPECT_GE(capture.Count(LogLevel::Error), 1);

    // Events at time 0 fire in the frame the state starts, in their order.
    log->calls.clear();
    animator->Play("Jump");
    app.Step(kFrame);
    ASSERT_EQ(log->calls.size(), 2u);
    EXPECT_EQ(log->calls[0].first, "StepEvent");
    EXPECT_EQ(log->calls[1].first, "Boom");

    // A handler that switches the state stops the rest of the old state's events at once.
    log->calls.clear();
    log->SetMessageHandler("StepEvent", [&] {
        log->calls.emplace_back("StepEvent", 0.0f);
        animator->Play("Idle");
    });
    animator->Play("Jump", 0.0f);
    app.Step(kFrame);
    ASSERT_EQ(log->calls.size(), 1u);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, InactiveObjectsPauseAndReturnToTheDefaultState) {
    animator->SetFloat("Speed", 4.0f);
    app.Step(kFrame);
    ASSERT_TRUE(animator->IsInState("Run"));
    hunter->SetActive(false);
    Run(0.5);
    hunter->SetActive(true);
    EXPECT_EQ(animator->GetFloat("Speed"), 4.0f) << "values are kept";
    app.Step(kFrame);
    // Back in Idle first, and the kept speed takes it on to Run in the same frame.
    EXPECT_TRUE(animator->IsInState("Run"));
    EXPECT_LT(animator->StateTime(), 2 * kFrame);

    // Copies share the controller, not the state.
    GameObject* solo = app.CreateObject("solo");
    auto* original = solo->AddComponent<Animator>();
    original->controller = animator->controller;
    original->SetBool("Death", true);
    app.Step(kFrame);
    ASSERT_TRUE(original->IsInState("Death"));
    GameObject* copy = app.Instantiate(solo);
    ASSERT_NE(copy, nullptr);
    auto* twin = copy->GetComponent<Animator>();
    EXPECT_EQ(twin->controller, original->controller);
    EXPECT_TRUE(twin->IsInState("Idle"));
    EXPECT_FALSE(twin->GetBool("Death"));
}

TEST(AnimatorControllerTest, BadDefinitionsDoNotCrash) {
    Application app;
    auto* a = app.CreateObject("x")->AddComponent<Animator>();
    auto c = std::make_shared<AnimatorController>();
    c->AddFloat("F").AddFloat("F", 3.0f);  // redefinition replaces
    c->AddTransition("Nowhere", "Nothing").When(Mode::If, "Missing");
    a->controller = c;
    app.Step(kFrame);
    EXPECT_EQ(c->parameters().size(), 1u);
    EXPECT_EQ(a->GetFloat("F"), 3.0f);
    EXPECT_EQ(a->CurrentStateName(), "") << "no states yet";
    c->AddState("Zero", 0.0f, true).AddEvent("Zero", 0.5f, "Tick");
    c->AddState("Nan", std::numeric_limits<float>::quiet_NaN());
    c->AddTransition("Zero", "Nan").ExitTime(std::numeric_limits<float>::infinity());
    for (int i = 0; i < 10; ++i) app.Step(kFrame);
    EXPECT_EQ(a->CurrentStateName(), "Zero");
    a->Play("Nan");
    a->speed = std::numeric_limits<float>::quiet_NaN();
    app.Step(kFrame);
    EXPECT_TRUE(std::isfinite(a->NormalizedTime()));
}

}  // namespace

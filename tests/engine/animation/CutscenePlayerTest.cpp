/*
 * Steps an Application frame by frame and checks how a CutscenePlayer moves its clock, drives the
 * objects bound to its tracks and reports through callbacks. The fixture supplies two animated
 * figures and a backdrop, and four of the tests play the same three-second intro built on a holder
 * object. Results are read from the outside: animator states, the backdrop's active flag, and
 * counters or lists filled by callbacks. The remaining tests, on signals and on copying, build a
 * smaller player of their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/CutscenePlayer.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

using namespace eng;

namespace {

// 1/60 has no exact binary value, so times summed from it are compared with a tolerance; exact
// comparisons are kept for the reset value 0.
constexpr double kFrame = 1.0 / 60.0;

// Each call builds a new controller, so the two figures share none. "Walk" and "Roar" must match
// the clip payloads in MakeIntro, and a figure that no track drives is expected to rest in "Idle".
std::shared_ptr<AnimatorController> FigureController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle", 1.0f, true).AddState("Walk", 1.0f, true).AddState("Roar", 1.5f);
    return c;
}

// Casts the chosen hunter into the intro: rebinds the "Enemy" track when it is created.
struct Caster : Behaviour {
    GameObject* chosen = nullptr;
    // Needs the player and its tracks to be on the same object already, because the lookup result
    // is used without a null check.
    void Awake() override {
        auto* player = gameObject()->GetComponent<CutscenePlayer>();
        // Taken by reference: a copy of the track would take the new binding and leave the player
        // unchanged.
        for (CutsceneTrack& t : player->tracks()) {
            if (t.name == "Enemy" && t.kind == CutsceneTrackKind::Animation && !t.clips.empty()) {
                t.binding = chosen;
            }
        }
    }
};

struct CutsceneTest : ::testing::Test {
    Application app;
    GameObject* figureA = nullptr;
    GameObject* figureB = nullptr;
    GameObject* backdrop = nullptr;

    void SetUp() override {
        figureA = app.CreateObject("EnemyA");
        figureA->AddComponent<Animator>()->controller = FigureController();
        figureB = app.CreateObject("EnemyB");
        figureB->AddComponent<Animator>()->controller = FigureController();
        backdrop = app.CreateObject("tranferBg");
    }
    // The intro: 3 s; the figure walks at 0 and roars at 2; the backdrop shows from 1 to 2.5.
    CutscenePlayer* MakeIntro(GameObject* holder, GameObject* chosen = nullptr) {
        // The Caster's Awake reads chosen, which is assigned only after AddComponent has returned.
        // Building between BeginBuild and EndBuild holds Awake back until the tracks, the bindings
        // and chosen are all in place.
        app.BeginBuild();
        auto* p = holder->AddComponent<CutscenePlayer>();
        p->duration = 3.0f;
        p->AddTrack("Enemy", CutsceneTrackKind::Animation)
            .AddClip(0, 2, "Walk")
            .AddClip(2, 1, "Roar");
        p->AddTrack("Backdrop", CutsceneTrackKind::Activation).AddClip(1, 1.5f);
        // Has neither clips nor a binding, so tests can check that such a track reads as unbound
        // and does not disturb playback.
        p->AddTrack("Empty", CutsceneTrackKind::Animation);
        // The authored binding. When chosen is given, the Caster replaces it as the build ends.
        p->SetBinding("Enemy", figureA);
        p->SetBinding("Backdrop", backdrop);
        if (chosen) holder->AddComponent<Caster>()->chosen = chosen;
        app.EndBuild();
        return p;
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame. Run(1.5) means 90 steps, and plain
        // truncation would give 89 if the division came out just below 90.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) app.Step(kFrame);
    }
};

TEST_F(CutsceneTest, PlaysFromTheFirstFrameEndsStoppedAtZeroAndCallsStoppedOnce) {
    GameObject* holder = app.CreateObject("timeline");
    CutscenePlayer* p = MakeIntro(holder);
    int stops = 0;
    // The checks inside the callback fix the order at the end of playback: state and time are
    // already reset when listeners are told.
    p->stopped.push_back([&](CutscenePlayer& who) {
        ++stops;
        EXPECT_EQ(&who, p);
        EXPECT_EQ(who.state(), CutsceneState::Stopped);
        EXPECT_EQ(who.time(), 0.0f);
    });
    EXPECT_TRUE(p->isPlaying()) << "playing before the first frame";
    app.Step(kFrame);
    EXPECT_TRUE(figureA->GetComponent<Animator>()->IsInState("Walk")) << "clip at 0, first frame";
    Run(1.5);
    EXPECT_TRUE(p->isPlaying());
    // One single step plus 90 more makes 91 frames, about 1.517 s.
    EXPECT_NEAR(p->time(), 1.5f + kFrame, 0.01f);
    // Brings the total to 181 frames, about 3.017 s, just past the 3 s duration.
    Run(1.5);
    EXPECT_EQ(p->state(), CutsceneState::Stopped);
    EXPECT_EQ(p->time(), 0.0f);
    EXPECT_EQ(stops, 1);
    // Stopping rewinds the clock but leaves the figure in the state its last clip started.
    EXPECT_TRUE(figureA->GetComponent<Animator>()->IsInState("Roar"));
    Run(1.0);
    EXPECT_EQ(stops, 1) << "a stopped player stays stopped";
    EXPECT_EQ(p->time(), 0.0f);
    // Stopping a player that is already stopped must not notify the listeners again.
    p->Stop();
    EXPECT_EQ(stops, 1);
}

TEST_F(CutsceneTest, ActivationTrackShowsItsObjectDuringClipsThenReverts) {
    // Sets the state to be restored later. It also makes the first check meaningful, since the
    // track has to hide an object that was showing.
    backdrop->SetActive(true);
    CutscenePlayer* p = MakeIntro(app.CreateObject("timeline"));
    // The times are absolute, so the loop runs only the difference from the previous one. With the
    // clip lasting from 1 to 2.5 s, 0.5 and 2.8 fall outside it and 1.2 and 2.4 inside.
    struct Check {
        double until;
        bool active;
    } checks[] = {{0.5, false}, {1.2, true}, {2.4, true}, {2.8, false}};
    double now = 0;
    for (const Check& c : checks) {
        Run(c.until - now);
        now = c.until;
        EXPECT_EQ(backdrop->activeSelf(), c.active) << "at " << c.until;
    }
    Run(0.5);
    EXPECT_EQ(p->state(), CutsceneState::Stopped);
    EXPECT_TRUE(backdrop->activeSelf()) << "back to how it was before playback";

    // Other endings on request.
    p->FindTrack("Backdrop")->postPlayback = ActivationPostPlayback::Inactive;
    // The backdrop is active again at this point, so ending inactive shows that the track's
    // setting wins over the earlier state.
    p->Play();
    Run(3.1);
    EXPECT_FALSE(backdrop->activeSelf());
}

TEST_F(CutsceneTest, ReboundTrackDrivesTheChosenFigure) {
    GameObject* holder = app.CreateObject("timeline");
    CutscenePlayer* p = MakeIntro(holder, figureB);
    // No frame has run yet: the Caster has already rebound the track by the end of the build.
    EXPECT_EQ(p->GetBinding("Enemy"), figureB);
    EXPECT_EQ(p->GetBinding("Backdrop"), backdrop);
    EXPECT_EQ(p->GetBinding("Empty"), nullptr);
    EXPECT_EQ(p->GetBinding("NoSuchTrack"), nullptr);
    app.Step(kFrame);
    EXPECT_TRUE(figureB->GetComponent<Animator>()->IsInState("Walk"));
    EXPECT_TRUE(figureA->GetComponent<Animator>()->IsInState("Idle")) << "the authored one rests";
    // The result counts the tracks that were rebound; one track has this name.
    EXPECT_EQ(p->SetBinding("Enemy", figureA), 1);
    EXPECT_EQ(p->GetBinding("Enemy"), figureA);
    // A destroyed binding reads as none, and its clips do nothing.
    app.Destroy(figureA);
    app.Step(kFrame);
    EXPECT_EQ(p->GetBinding("Enemy"), nullptr);
    // The clock has to reach the end even though the "Enemy" track no longer has a target.
    Run(3.0);
    EXPECT_EQ(p->state(), CutsceneState::Stopped);
}

TEST_F(CutsceneTest, PauseResumeStopAndPausedAtZero) {
    GameObject* holder = app.CreateObject("timeline");
    CutscenePlayer* p = MakeIntro(holder);
    int stops = 0;
    p->stopped.push_back([&](CutscenePlayer&) { ++stops; });
    // Paused before anything played: not playing and at exactly 0 (what ends our intro early).
    p->Pause();
    Run(0.5);
    EXPECT_EQ(p->state(), CutsceneState::Paused);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->time(), 0.0f);
    p->Resume();
    Run(1.0);
    EXPECT_NEAR(p->time(), 1.0f, 0.02f);
    p->Pause();
    Run(1.0);
    EXPECT_NEAR(p->time(), 1.0f, 0.02f);
    // Play continues a paused player, while on a stopped one it starts from the beginning.
    p->Play();  // resumes a paused player
    EXPECT_TRUE(p->isPlaying());
    p->Stop();
    EXPECT_EQ(p->state(), CutsceneState::Stopped);
    EXPECT_EQ(p->time(), 0.0f);
    // Pausing and resuming do not count as stopping; only the Stop call reached the listener.
    EXPECT_EQ(stops, 1);
    // Played again from the start; its object going inactive ends it too.
    p->Play();
    Run(0.5);
    // Deactivation stops the player within the call itself, as no frame runs before the checks.
    holder->SetActive(false);
    EXPECT_EQ(p->state(), CutsceneState::Stopped);
    EXPECT_EQ(stops, 2);
    holder->SetActive(true);
    Run(0.5);
    EXPECT_EQ(p->state(), CutsceneState::Stopped) << "no replay on re-activation";
    // Torn down with the scene: no callback.
    p->Play();
    // Destroyed while playing, unlike the deactivation above, which did notify the listener.
    app.Destroy(holder);
    app.Step(kFrame);
    EXPECT_EQ(stops, 2);
}

TEST_F(CutsceneTest, SignalsAndClipCallbacks) {
    struct Receiver : Behaviour {
        int ends = 0;
        void Awake() override {
            // A signal clip's payload is the name of the message sent to the bound object, so this
            // name must equal the one in the track.
            SetMessageHandler("EndCG", [this] { ++ends; });
        }
    };
    GameObject* sys = app.CreateObject("GameSys");
    auto* receiver = sys->AddComponent<Receiver>();
    // Neither duration nor Play is set here: the player starts by itself and takes its length from
    // its clips.
    auto* p = app.CreateObject("timeline")->AddComponent<CutscenePlayer>();
    p->AddTrack("Signals", CutsceneTrackKind::Signal)
        .AddClip(0.5f, 0, "EndCG")
        .AddClip(0.8f, 0, "");
    p->AddTrack("Music", CutsceneTrackKind::Audio).AddClip(0.2f, 0.5f, "bgm");
    p->SetBinding("Signals", sys);
    std::vector<std::string> started;
    p->clipStarted.push_back([&](const CutsceneTrack& t, const CutsceneClip& c) {
        started.push_back(t.name + ":" + c.payload);
    });
    p->stopped.push_back([&](CutscenePlayer&) { started.push_back("stopped"); });
    Run(1.0);
    EXPECT_EQ(receiver->ends, 1);
    // Clips are reported in order of start time, not of track creation: "Music" was added second
    // but starts at 0.2 s. The audio track is reported without having a binding, and a clip lying
    // exactly on the end still comes before the stop.
    EXPECT_EQ(started,
              (std::vector<std::string>{"Music:bgm", "Signals:EndCG", "Signals:", "stopped"}))
        << "length defaults to the end of the last clip (0.8 s)";
}

TEST_F(CutsceneTest, CopiesRebindInsideTheirHierarchy) {
    GameObject* holder = app.CreateObject("timeline");
    // A child of the holder, so it is copied along with it. The backdrop lies outside that
    // hierarchy and stays shared by both players.
    GameObject* inner = app.CreateObject("figure", &holder->transform());
    auto* p = holder->AddComponent<CutscenePlayer>();
    // Keeps the copy from starting too, which the last check relies on.
    p->playOnAwake = false;
    p->AddTrack("Inner", CutsceneTrackKind::Activation).AddClip(0, 1);
    p->AddTrack("Outer", CutsceneTrackKind::Activation).AddClip(0, 1);
    p->SetBinding("Inner", inner);
    p->SetBinding("Outer", backdrop);
    p->stopped.push_back([](CutscenePlayer&) {});
    GameObject* copy = app.Instantiate(holder);
    ASSERT_NE(copy, nullptr);
    auto* q = copy->GetComponent<CutscenePlayer>();
    EXPECT_EQ(q->GetBinding("Inner"), copy->transform().GetChild(0)->gameObject());
    EXPECT_EQ(q->GetBinding("Outer"), backdrop);
    EXPECT_TRUE(q->stopped.empty()) << "callbacks belong to the original's owner";
    EXPECT_EQ(q->state(), CutsceneState::Stopped);
}

}  // namespace

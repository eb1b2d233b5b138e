#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"

using namespace eng;

namespace {

// Null except between SetUp and TearDown, so a Recorder that is called outside a running test
// writes nothing.
std::vector<std::string>* g_events = nullptr;

struct Recorder : Behaviour {
    std::string id;
    explicit Recorder(std::string i = "r") : id(std::move(i)) {}
    void Log(const char* what) {
        if (g_events) g_events->push_back(id + "." + what);
    }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
};

struct LifecycleTest : ::testing::Test {
    std::vector<std::string> events;
    // Declared after events and so destroyed before it. By then TearDown has cleared g_events, and
    // callbacks during the application's teardown go unrecorded.
    Application app;
    void SetUp() override { g_events = &events; }
    void TearDown() override { g_events = nullptr; }
};

TEST_F(LifecycleTest, AwakeEnableStartUpdateInOrder) {
    GameObject* g = app.CreateObject("a");
    g->AddComponent<Recorder>("a");
    // Both callbacks run inside AddComponent, before any frame. Start has to wait for the first
    // Step.
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    app.Step(1.0 / 60);
    app.Step(1.0 / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                                "a.Update"}));
}

TEST_F(LifecycleTest, AwakeWaitsForFirstActivationAndOnEnableRunsEveryTime) {
    GameObject* parent = app.CreateObject("p");
    GameObject* child = app.CreateObject("c", &parent->transform());
    parent->SetActive(false);
    // The child's own active flag is still set; only the parent is off. That alone must hold back
    // Awake.
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(events.empty());
    app.Step(1.0 / 60);
    EXPECT_TRUE(events.empty()) << "an inactive object neither wakes nor updates";
    // On, off, on gives one Awake but two OnEnable calls with one OnDisable between them.
    parent->SetActive(true);
    parent->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(events,
              (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.OnDisable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, FrameCallbacksReachEveryOverriderInCreationOrder) {
    // Behaviours without frame callbacks sit between those with them; one with them waits on
    // an inactive object, one is made in the middle of play, one quiet one is destroyed.
    struct Quiet : Behaviour {};
    struct Full : Recorder {
        using Recorder::Recorder;
        void FixedUpdate() override { Log("Fixed"); }
        void LateUpdate() override { Log("Late"); }
    };
    const double dt = 0.02;  // one fixed step a frame
    app.CreateObject("a")->AddComponent<Recorder>("a");
    GameObject* quiet = app.CreateObject("q1");
    quiet->AddComponent<Quiet>();
    GameObject* sleeper = app.CreateObject("b");
    sleeper->SetActive(false);
    sleeper->AddComponent<Full>("b");
    app.CreateObject("q2")->AddComponent<Quiet>();
    app.CreateObject("c")->AddComponent<Full>("c");
    app.Step(dt);
    app.Step(dt);
    events.clear();
    app.Step(dt);
    EXPECT_EQ(events, (std::vector<std::string>{"c.Fixed", "a.Update", "c.Update", "c.Late"}));

    events.clear();
    app.Destroy(quiet);
    sleeper->SetActive(true);
    app.CreateObject("d")->AddComponent<Full>("d");
    app.Step(dt);
    EXPECT_EQ(events,
              (std::vector<std::string>{"b.Awake", "b.OnEnable", "d.Awake", "d.OnEnable", "c.Fixed",
                                        "b.Start", "d.Start", "a.Update", "b.Update", "c.Update",
                                        "d.Update", "b.Late", "c.Late", "d.Late"}));
    events.clear();
    app.Step(dt);
    EXPECT_EQ(events,
              (std::vector<std::string>{"b.Fixed", "c.Fixed", "d.Fixed", "a.Update", "b.Update",
                                        "c.Update", "d.Update", "b.Late", "c.Late", "d.Late"}));
}

TEST_F(LifecycleTest, BuildScopeDefersAwakeUntilFieldsAreSet) {
    struct Reads : Behaviour {
        int value = 0;
        // Starts at -1 so that an Awake that ran too early, which would store the default 0, can
        // be told from one that has not run.
        int seenInAwake = -1;
        void Awake() override { seenInAwake = value; }
    };
    app.BeginBuild();
    GameObject* g = app.CreateObject("g");
    auto* r = g->AddComponent<Reads>();
    r->value = 7;
    EXPECT_EQ(r->seenInAwake, -1);
    // Closing the scope runs the postponed Awake, which now reads 7. Without the scope,
    // AddComponent would have called it before the caller could set the field.
    app.EndBuild();
    EXPECT_EQ(r->seenInAwake, 7);
}

TEST_F(LifecycleTest, ThrowingUpdateEndsOnlyItsOwnCallback) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    LogCapture capture;
    app.CreateObject("bad")->AddComponent<Thrower>();
    app.CreateObject("good")->AddComponent<Recorder>("good");
    // Both objects update within this one Step, so the exception must be caught and logged per
    // callback for "good" to get its turn.
    app.Step(1.0 / 60);
    EXPECT_NE(std::find(events.begin(), events.end(), "good.Update"), events.end());
    EXPECT_TRUE(capture.Contains("boom", LogLevel::Error));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrame) {
    struct Killer : Behaviour {
        GameObject* victim = nullptr;
        bool victimAliveAfterDestroy = false;
        void Update() override {
            // The pointer is cleared after the first kill, so later frames neither destroy the
            // object twice nor touch freed memory.
            if (!victim) return;
            gameObject()->app().Destroy(victim);
            // Reading the name straight after Destroy works only because the object lives until
            // the frame ends.
            victimAliveAfterDestroy = victim->name() == "victim";
            victim = nullptr;
        }
    };
    GameObject* victim = app.CreateObject("victim");
    victim->AddComponent<Recorder>("v");
    // The raw victim pointer dangles once the Step below returns. The Ref turns false instead, so
    // it can still be asked.
    Ref<GameObject> ref(victim);
    auto* k = app.CreateObject("k")->AddComponent<Killer>();
    k->victim = victim;
    app.Step(1.0 / 60);
    EXPECT_TRUE(k->victimAliveAfterDestroy);
    EXPECT_FALSE(ref) << "freed at the end of the frame";
    EXPECT_EQ(events.back(), "v.OnDestroy");
    EXPECT_EQ(app.Find("victim"), nullptr);
}

TEST_F(LifecycleTest, LookupsByNameTagAndTypeRespectActivity) {
    GameObject* root = app.CreateObject("root");
    GameObject* hidden = app.CreateObject("hidden", &root->transform());
    hidden->SetTag("Player");
    hidden->AddComponent<Recorder>("h");
    hidden->SetActive(false);
    // Plain lookups skip inactive objects. Passing true, or searching through the transform, still
    // finds them.
    EXPECT_EQ(app.Find("hidden"), nullptr);
    EXPECT_EQ(app.FindWithTag("Player"), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_NE(root->GetComponentInChildren<Recorder>(true), nullptr);
    EXPECT_EQ(root->transform().Find("hidden"), &hidden->transform());
    EXPECT_EQ(app.FindObjectOfType<Recorder>(true), hidden->GetComponent<Recorder>());
    hidden->SetActive(true);
    EXPECT_EQ(app.Find("root/hidden"), hidden);
    EXPECT_EQ(app.FindWithTag("Player"), hidden);
}

TEST_F(LifecycleTest, SiblingOrderAndReparenting) {
    GameObject* p = app.CreateObject("p");
    GameObject* a = app.CreateObject("a", &p->transform());
    GameObject* b = app.CreateObject("b", &p->transform());
    EXPECT_EQ(p->transform().GetChild(1), &b->transform());
    // The order goes from a, b to b, a, so a moves from index 0 to index 1.
    a->transform().SetAsLastSibling();
    EXPECT_EQ(p->transform().GetChild(1), &a->transform());
    EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
    p->transform().SetPosition({1, 0, 0});
    p->transform().SetRotation(Quat::Euler(0, 90, 0));
    b->transform().SetLocalPosition({0, 0, 1});
    // The parent's 90 degree yaw turns local +z into world +x, so (0, 0, 1) becomes (1, 0, 0), and
    // adding the parent's position gives (2, 0, 0).
    Vec3 w = b->transform().position();
    EXPECT_NEAR(w.x, 2.0f, 1e-5f);
    EXPECT_NEAR(w.z, 0.0f, 1e-5f);
    b->transform().SetParent(nullptr);  // keeps its world pose
    EXPECT_NEAR(b->transform().position().x, 2.0f, 1e-5f);
    EXPECT_NEAR(b->transform().eulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(LifecycleTest, DeepCopyKeepsHierarchyAndRemapsReferences) {
    struct Linker : ClonableComponent<Linker, Behaviour> {
        GameObject* partner = nullptr;
        // Swaps a pointer into the source tree for its counterpart in the copy. Without it the
        // copied partner would still point at the original c.
        void RemapReferences(const CloneMap& map) override { partner = map.Map(partner); }
    };
    struct Stubborn : Behaviour {};
    GameObject* a = app.CreateObject("a");
    GameObject* c = app.CreateObject("c", &a->transform());
    c->SetTag("Object");
    c->SetActive(false);
    a->AddComponent<Linker>()->partner = c;
    GameObject* copy = app.Instantiate(a);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "a (Clone)");
    ASSERT_EQ(copy->transform().childCount(), 1);
    GameObject* cc = copy->transform().GetChild(0)->gameObject();
    EXPECT_EQ(cc->tag(), "Object");
    EXPECT_FALSE(cc->activeSelf());
    EXPECT_EQ(copy->GetComponent<Linker>()->partner, cc);

    // Counted after the first copy, so an equal count later shows that the refused copy left no
    // half-built objects behind. The component that refuses sits on the child, yet the whole tree
    // is turned down.
    size_t before = app.objectCount();
    c->AddComponent<Stubborn>();
    EXPECT_EQ(app.Instantiate(a), nullptr) << "a component that cannot be copied refuses the copy";
    EXPECT_EQ(app.objectCount(), before);
}

TEST_F(LifecycleTest, MessagesReachNamedHandlers) {
    struct Listener : Behaviour {
        int hits = 0;
        Listener() {
            SetMessageHandler("AttackEvent", [this] { ++hits; });
        }
    };
    GameObject* g = app.CreateObject("g");
    auto* l = g->AddComponent<Listener>();
    // The result is the number of handlers reached, so an unknown name gives 0 and is no error.
    EXPECT_EQ(g->SendMessage("AttackEvent"), 1);
    EXPECT_EQ(g->SendMessage("Unknown"), 0);
    EXPECT_EQ(l->hits, 1);
}

}  // namespace

#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/ParentComponentMemo.h"
#include "engine/core/Transform.h"

using namespace eng;

namespace {

struct Counter : Behaviour {
    static inline int starts = 0;
    static inline bool hookBeforeStart = false;
    static inline bool hookRan = false;
    void Start() override {
        ++starts;
        // Only the first Start is judged, and it counts only if the hook had already run by then.
        if (hookRan && starts == 1) hookBeforeStart = true;
    }
};

TEST(SceneTest, AsyncLoadReplacesObjectsReportsProgressAndCompletesOnce) {
    Application app;
    app.RegisterScene("A", [](Application& a) { a.CreateObject("inA"); });
    app.RegisterScene("B", [](Application& a) { a.CreateObject("inB"); });
    app.LoadScene("A");
    GameObject* keeper = app.CreateObject("keeper");
    // Only the root is marked; its child has to survive the load along with it.
    keeper->DontDestroyOnLoad();
    GameObject* child = app.CreateObject("keeperChild", &keeper->transform());
    ASSERT_NE(app.Find("inA"), nullptr);

    auto op = app.LoadSceneAsync("B");
    int completions = 0;
    op->completed = [&] { ++completions; };
    int framesBelowOne = 0;
    // The cap of ten frames turns a load that never finishes into a failed check instead of a
    // hang.
    for (int i = 0; i < 10 && !op->isDone; ++i) {
        app.Step(1.0 / 60);
        if (op->progress < 1.0f) ++framesBelowOne;
    }
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->progress, 1.0f);
    EXPECT_GE(framesBelowOne, 1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(app.Find("inA"), nullptr);
    EXPECT_NE(app.Find("inB"), nullptr);
    EXPECT_EQ(app.Find("keeper"), keeper);
    EXPECT_EQ(app.Find("keeper/keeperChild"), child);
    EXPECT_EQ(app.activeSceneName(), "B");
    // Extra frames show that the callback is not fired again for a finished load.
    for (int i = 0; i < 5; ++i) app.Step(1.0 / 60);
    EXPECT_EQ(completions, 1);
}

TEST(SceneTest, ZeroLoadFramesActivatesInTheFirstFrame) {
    Application app;
    app.RegisterScene("A", [](Application& a) { a.CreateObject("inA"); });
    // With no frames to spread the load over, a single Step must both build and activate the
    // scene.
    app.SetSceneLoadFrames(0);
    auto op = app.LoadSceneAsync("A");
    app.Step(1.0 / 60);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->progress, 1.0f);
}

TEST(SceneTest, StartupHookRunsOnceAfterObjectsExistAndBeforeStart) {
    Application app;
    Counter::starts = 0;
    Counter::hookBeforeStart = false;
    Counter::hookRan = false;
    int hookRuns = 0;
    bool sawObject = false;
    app.RegisterScene("Main",
                      [](Application& a) { a.CreateObject("menu")->AddComponent<Counter>(); });
    app.SetStartupHook([&] {
        ++hookRuns;
        sawObject = app.Find("menu") != nullptr;
        Counter::hookRan = true;
    });
    app.LoadScene("Main");
    app.Step(1.0 / 60);
    // The second load builds a new menu object whose Counter starts again, giving two starts,
    // while the hook stays at one run.
    app.LoadScene("Main");
    app.Step(1.0 / 60);
    EXPECT_EQ(hookRuns, 1);
    EXPECT_TRUE(sawObject);
    EXPECT_TRUE(Counter::hookBeforeStart);
    EXPECT_EQ(Counter::starts, 2);
}

TEST(SceneTest, TemplatesInstantiateUnderParent) {
    Application app;
    // The builder receives the parent and returns the root of what it made, which is what
    // Instantiate hands back.
    app.RegisterTemplate("Effect/Smoke", [](Transform* parent) {
        GameObject* g = GameObject::Create("Smoke", parent);
        GameObject::Create("Puff", &g->transform());
        return g;
    });
    GameObject* holder = app.CreateObject("EffectPoint");
    GameObject* smoke = app.Instantiate("Effect/Smoke", &holder->transform());
    ASSERT_NE(smoke, nullptr);
    EXPECT_EQ(smoke->transform().parent(), &holder->transform());
    EXPECT_NE(smoke->transform().Find("Puff"), nullptr);
    EXPECT_EQ(app.Instantiate("Effect/None"), nullptr);
}

}  // namespace

TEST(TransformChangesTest, ListsEachChangedWatchedTransformOnceAndDropsDestroyedOnes) {
    Application app;
    Transform& a = app.CreateObject("a")->transform();
    Transform& b = app.CreateObject("b")->transform();
    Transform& unwatched = app.CreateObject("c")->transform();
    auto changes = std::make_shared<TransformChanges>();
    a.MarkWatched(changes);
    b.MarkWatched(changes);
    using List = std::vector<const Transform*>;
    EXPECT_EQ(changes->Take(), List{});

    a.SetPosition({1, 0, 0});
    unwatched.SetPosition({1, 0, 0});
    b.SetLocalScale({2, 2, 2});
    a.SetLocalRotation(Quat::Euler(0, 90, 0));
    EXPECT_EQ(changes->Take(), (List{&a, &b}));
    EXPECT_EQ(changes->Take(), List{});
    b.SetPosition({2, 0, 0});  // listed again once taken
    EXPECT_EQ(changes->Take(), List{&b});

    // A changed transform destroyed before the list is taken leaves it.
    a.SetPosition({3, 0, 0});
    b.SetPosition({3, 0, 0});
    app.Destroy(a.gameObject());
    app.Step(1.0 / 60);
    EXPECT_EQ(changes->Take(), List{&b});

    // Watched by another list, b reports there only, even if it waited on the first one.
    b.SetPosition({4, 0, 0});
    auto other = std::make_shared<TransformChanges>();
    b.MarkWatched(other);
    b.SetPosition({5, 0, 0});
    EXPECT_EQ(changes->Take(), List{});
    EXPECT_EQ(other->Take(), List{&b});
    // The watcher gone, changes go nowhere harmful.
    other.reset();
    b.SetPosition({6, 0, 0});
}

namespace {

struct Owner : Component {};

// The memo answers as the walk up the hierarchy does, through every kind of change that
// would make a kept answer wrong: a new parent, a component added or removed, an object freed
// (whose address a new object may take).
TEST(ParentComponentMemoTest, AnswersAsTheHierarchyWalkThroughChanges) {
    Application app;
    GameObject* character = app.CreateObject("character");
    Owner* owner = character->AddComponent<Owner>();
    GameObject* body = app.CreateObject("body", &character->transform());
    GameObject* stray = app.CreateObject("stray");
    ParentComponentMemo<Owner, 2> memo;
    auto agrees = [&](const char* step) {
        for (const GameObject* g : {body, stray, character}) {
            EXPECT_EQ(memo.Find(g), g->GetComponentInParent<Owner>()) << step << " " << g->name();
        }
    };
    EXPECT_EQ(memo.Find(body), owner);
    EXPECT_EQ(memo.Find(nullptr), nullptr);
    agrees("built");
    body->transform().SetParent(&stray->transform());
    agrees("moved under another parent");
    EXPECT_EQ(memo.Find(body), nullptr);
    Owner* own = stray->AddComponent<Owner>();
    agrees("component added");
    EXPECT_EQ(memo.Find(body), own);
    app.Destroy(own);
    app.Step(0.02);
    agrees("component removed");
    app.DestroyImmediate(body);
    body = app.CreateObject("new body", &character->transform());
    agrees("freed and made again");
    EXPECT_EQ(memo.Find(body), owner);
}

// Component lookups by type: a component is found as what it is and as every base it has, an
// interface it carries is found too, and the answers hold with more component types on one
// object than the lookup keeps answers for (every second kind is a Family).
struct Family : Component {};
struct Mark {
    virtual ~Mark() = default;
};
template <int N>
struct Kind : std::conditional_t<N % 2 == 0, Family, Component> {};
struct MarkedFamily : Family, Mark {};

template <int... N>
void AddKinds(GameObject* g, std::integer_sequence<int, N...>) {
    (g->AddComponent<Kind<N>>(), ...);
}

TEST(SceneTest, ComponentLookupsAnswerByWhatEachComponentIs) {
    Application app;
    GameObject* g = app.CreateObject("many");
    AddKinds(g, std::make_integer_sequence<int, 40>{});
    auto* marked = g->AddComponent<MarkedFamily>();
    GameObject* child = app.CreateObject("child", &g->transform());
    child->AddComponent<Kind<1>>();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(g->GetComponents<Family>().size(), 21u);
        EXPECT_EQ(g->GetComponents<Component>().size(), 41u);
        EXPECT_EQ(g->GetComponent<Family>(), g->GetComponent<Kind<0>>());
        EXPECT_EQ(static_cast<Component*>(g->GetComponent<Kind<37>>()), g->components()[37].get());
        EXPECT_EQ(g->GetComponent<Mark>(), static_cast<Mark*>(marked));
        EXPECT_EQ(g->GetComponent<MarkedFamily>(), marked);
        EXPECT_EQ(child->GetComponent<Family>(), nullptr);
        EXPECT_EQ(child->GetComponent<Mark>(), nullptr);
        EXPECT_EQ(child->GetComponentInParent<Kind<2>>(), g->GetComponent<Kind<2>>());
        EXPECT_EQ(g->GetComponentsInChildren<Kind<1>>().size(), 2u);
    }
}

}  // namespace

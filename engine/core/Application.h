// The application: owner of every scene object, the frame loop (the game loop pattern), time,
// delayed calls, timed sequences, scenes and their loading, templates, assets, the preference
// store, the random generator, the input state and the engine services (physics, navigation,
// UI, audio, render), which hook themselves into the phases of a frame.
//
// One frame, Step(dt):
//   1. scene-load progress; Input hooks (input state, UI pointer events, buttons)
//   2. fixed steps of 0.02 s of scaled time: FixedUpdate, then Physics hooks (step, triggers)
//   3. Start for behaviours not started yet, then Update, in creation order
//   4. due delayed calls in due order, then timed sequences
//   5. Tween hooks, then Navigation hooks
//   6. LateUpdate
//   7. Render hooks (windowed only); objects destroyed during the frame are freed
// Costs: a frame is linear in the behaviours that override a frame callback (those that do
// not are called once, then dropped from its list) and those not started yet, plus pending
// delayed calls and sequences; lookups by name or tag are linear in the number of objects.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Sequence.h"

namespace eng {

class Behaviour;
class CloneMap;
class Component;

// Per-application state of an engine subsystem, created on first use by GetService<T>().
class Service {
  public:
    virtual ~Service() = default;
};

enum class Phase { Input, Physics, Tweens, Navigation, Render, Count };

// Progress of an asynchronous scene load. `progress` moves from 0 towards 0.9 while loading and
// becomes exactly 1 in the frame the new scene is activated.
struct AsyncOperation {
    float progress = 0.0f;
    bool isDone = false;
    std::function<void()> completed;  // called once, right after activation
};

struct AppConfig {
    uint64_t seed = 1;
    std::string dataDir;  // "" keeps preferences in memory only (tests)
};

class Application {
  public:
    explicit Application(AppConfig config = {});
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application that game code talks to (the most recently created one still alive).
    static Application& Current();
    static Application* CurrentOrNull();

    // Runs one frame of `dt` unscaled seconds.
    void Step(double dt);

    // ---- time (seconds unless named in microseconds)
    // Scaled frame time; fixedDeltaTime inside FixedUpdate.
    float deltaTime() const {
        return inFixedStep_ ? fixedDeltaTime() : static_cast<float>(dtUs_) * 1e-6f;
    }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDtUs_) * 1e-6f; }
    float time() const { return static_cast<float>(static_cast<double>(timeUs_) * 1e-6); }
    float unscaledTime() const {
        return static_cast<float>(static_cast<double>(unscaledUs_) * 1e-6);
    }
    float fixedDeltaTime() const { return static_cast<float>(kFixedStepUs) * 1e-6f; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    int64_t timeMicros() const { return timeUs_; }
    int64_t unscaledTimeMicros() const { return unscaledUs_; }
    uint64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }
    static constexpr int64_t kFixedStepUs = 20000;
    static constexpr int64_t kMaxDeltaUs = 333333;

    // ---- objects
    GameObject* CreateObject(std::string name = "GameObject", Transform* parent = nullptr);
    // Deferred to the end of the frame (or `delaySeconds` later).
    void Destroy(GameObject* object, float delaySeconds = 0.0f);
    void Destroy(Component* component);
    // Destroys now; never call it on an object whose callbacks are running.
    void DestroyImmediate(GameObject* object);
    // First active object with this name ("a/b" walks children from a root named "a").
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (auto& o : objects_) {
            if (o->destroying_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            if (auto* c = o->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (auto& o : objects_) {
            if (o->destroying_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            for (auto* c : o->GetComponents<T>()) out.push_back(c);
        }
        return out;
    }
    std::vector<GameObject*> RootObjects() const;
    // The first root object (in RootObjects' order) for which `pred` answers true, without
    // making the list; `pred` must not create or destroy objects.
    template <class Pred>
    GameObject* FindRoot(Pred&& pred) const {
        for (auto& o : objects_) {
            if (!o->transform().parent() && pred(o.get())) return o.get();
        }
        return nullptr;
    }
    size_t objectCount() const { return objects_.size(); }

    // While a build scope is open (scene and template builders), Awake and OnEnable wait until
    // the outermost scope closes, so builders can set fields after AddComponent.
    void BeginBuild();
    void EndBuild();

    // ---- templates and assets
    using TemplateBuilder = std::function<GameObject*(Transform* parent)>;
    void RegisterTemplate(const std::string& path, TemplateBuilder builder);
    bool HasTemplate(const std::string& path) const;
    // Builds the template under `parent`; nullptr for an unknown path.
    GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
    // Deep copy of a live object's hierarchy (name gets " (Clone)"); nullptr when a component
    // refuses to be copied.
    GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
    template <class T>
    void RegisterAsset(const std::string& path, std::shared_ptr<T> asset) {
        assets_[AssetKey(typeid(T), path)] = std::move(asset);
    }
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& path) const {
        auto it = assets_.find(AssetKey(typeid(T), path));
        return it == assets_.end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }

    // ---- scenes
    using SceneBuilder = std::function<void(Application&)>;
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    // Loads at once (the first scene of the application is loaded this way).
    void LoadScene(const std::string& name);
    // Loads over the next frames; replaces a load still pending.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    const std::string& activeSceneName() const { return sceneName_; }
    // Frames that an asynchronous load spends before activation (default 2; 0: activates in the
    // first frame after the call).
    void SetSceneLoadFrames(int frames) { loadFrames_ = frames < 0 ? 0 : frames; }
    // Runs once, after the first scene's objects exist and before their Start.
    void SetStartupHook(std::function<void()> hook) { startupHook_ = std::move(hook); }
    // Runs after every scene load, once the new objects are awake (navigation bakes here).
    void AddSceneLoadedHook(std::function<void(const std::string&)> hook);

    // ---- frame hooks and services
    void AddHook(Phase phase, std::function<void()> hook);
    template <class T>
    T& GetService() {
        const size_t slot = ServiceSlot<T>();
        if (slot < services_.size() && services_[slot]) return static_cast<T&>(*services_[slot]);
        // Made before it is stored: its constructor may make other services, which can move
        // the list (and finds none of this type meanwhile).
        auto made = std::make_unique<T>(*this);
        T& service = *made;
        if (slot >= services_.size()) services_.resize(slot + 1);
        services_[slot] = std::move(made);
        serviceOrder_.push_back(&service);
        return service;
    }
    template <class T>
    T* FindService() const {
        const size_t slot = ServiceSlot<T>();
        return slot < services_.size() ? static_cast<T*>(services_[slot].get()) : nullptr;
    }

    // ---- the rest of the platform
    Random& random() { return random_; }
    Preferences& prefs() { return prefs_; }
    InputState& input() { return input_; }
    const std::string& dataDir() const { return config_.dataDir; }

    // Runs `fn`, logging and swallowing an exception so that only this callback ends. A
    // template, so a capturing lambda is called directly (no std::function made per call).
    template <class Fn>
    void Guard(const char* what, const Object* who, Fn&& fn) {
        try {
            fn();
        } catch (...) {
            LogCallbackError(what, who);
        }
    }
    // Logs the exception being handled as the error of callback `what` of `who`.
    static void LogCallbackError(const char* what, const Object* who);

  private:
    friend class GameObject;
    friend class Component;
    friend class Behaviour;
    friend uint64_t detail::CurrentFrame();

    struct DelayedCall {
        Behaviour* owner;
        std::string name;
        int64_t due;
        int64_t repeat;  // 0: once
        uint64_t order;
        std::function<void()> fn;
        bool dead = false;
    };
    struct DueCall {
        uint64_t order;
        int64_t due;
    };
    struct RunningSequence {
        Behaviour* owner;
        std::string name;
        Sequence::Handle handle;
        bool dead = false;
    };

    // Each service type's place in `services_`, the same in every application, handed out on
    // first use.
    static size_t NextServiceSlot();
    template <class T>
    static size_t ServiceSlot() {
        static const size_t slot = NextServiceSlot();
        return slot;
    }
    static std::string AssetKey(const std::type_info& t, const std::string& path) {
        return std::string(t.name()) + '|' + path;
    }
    void RegisterComponent(Component* c);
    void SyncComponent(Component* c);
    void SyncHierarchy(GameObject* g);
    void QueueSync(Component* c);
    void RunHooks(Phase p);
    void ProcessSceneLoad();
    void ActivateScene(const std::string& name);
    void RunStartsAndUpdates();
    void RunDelayedCalls();
    void RunSequences();
    void ResumeSequence(RunningSequence& s);
    void FlushDestroyed();
    void DestroyNow(GameObject* g);
    void MarkDestroying(GameObject* g);
    void ReleaseComponent(Component* c);
    void CancelOwned(Behaviour* b);
    GameObject* CloneRecursive(GameObject* src, Transform* parent, CloneMap& map, bool& ok);
    int64_t ScheduleNow() const { return scheduleNow_ >= 0 ? scheduleNow_ : timeUs_; }

    AppConfig config_;
    Application* previous_ = nullptr;
    Random random_;
    Preferences prefs_;
    InputState input_;

    int64_t timeUs_ = 0, unscaledUs_ = 0, dtUs_ = 0, unscaledDtUs_ = 0, fixedAccUs_ = 0;
    int64_t scheduleNow_ = -1;
    float timeScale_ = 1.0f;
    uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;

    std::vector<std::unique_ptr<GameObject>> objects_;
    // The behaviours each frame callback goes to, in creation order: those not started yet
    // (an entry leaves once Start has run), and the started ones for FixedUpdate, Update and
    // LateUpdate (joining when they start, so a behaviour on an object never active costs
    // those nothing; an entry leaves once the behaviour is found not to override the
    // callback). Null once released or left; the holes are closed at the end of the frame.
    enum Callees { kToStart, kToFixedUpdate, kToUpdate, kToLateUpdate, kCalleeLists };
    std::vector<Behaviour*> callees_[kCalleeLists];
    static constexpr size_t kCalleeRoom = 256;
    bool calleeHoles_ = false;
    uint64_t behaviourOrder_ = 0;  // creation order of the next behaviour
    // Calls `callback` on each behaviour of list `which` that is live and started, by index up
    // to the count at the start (behaviours made meanwhile wait for the next frame); drops
    // those whose callback is Behaviour's empty one (`emptyBit`).
    template <class Callback>
    void CallEach(Callees which, unsigned char emptyBit, const char* what, Callback callback);
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    std::vector<std::pair<int64_t, Ref<GameObject>>> timedDestroy_;
    int buildDepth_ = 0;
    std::vector<Ref<Component>> pendingSync_;

    std::vector<DelayedCall> delayed_;
    uint64_t delayedOrder_ = 0;
    std::vector<DueCall> dueScratch_;
    // Stacks of the lists that nested callers copy before running callbacks (scratch).
    std::vector<Component*> syncComponents_;
    std::vector<Transform*> syncChildren_;
    std::vector<Behaviour*> messageTargets_;
    static constexpr size_t kMessageTargetRoom = 64;
    std::vector<std::unique_ptr<RunningSequence>> sequences_;
    std::vector<std::unique_ptr<RunningSequence>> spareSequences_;  // ended, for reuse

    std::map<std::string, SceneBuilder> scenes_;
    std::string sceneName_;
    std::shared_ptr<AsyncOperation> pendingLoad_;
    std::string pendingSceneName_;
    int pendingFrames_ = 0;
    int loadFrames_ = 2;
    std::function<void()> startupHook_;
    bool startupDone_ = false;
    std::vector<std::function<void(const std::string&)>> sceneLoadedHooks_;

    std::map<std::string, TemplateBuilder> templates_;
    std::unordered_map<std::string, std::shared_ptr<void>> assets_;

    // Each hook in a block of its own: a hook may add hooks (a service made on first use),
    // which may move the list but not the hook that is running.
    std::vector<std::unique_ptr<std::function<void()>>> hooks_[static_cast<int>(Phase::Count)];
    std::vector<std::unique_ptr<Service>> services_;  // by ServiceSlot; null: not made
    std::vector<Service*> serviceOrder_;
};

// Time as game code reads it, from the current application.
struct Time {
    static float deltaTime() { return Application::Current().deltaTime(); }
    static float unscaledDeltaTime() { return Application::Current().unscaledDeltaTime(); }
    static float time() { return Application::Current().time(); }
    static float unscaledTime() { return Application::Current().unscaledTime(); }
    static float fixedDeltaTime() { return Application::Current().fixedDeltaTime(); }
    static float timeScale() { return Application::Current().timeScale(); }
    static void SetTimeScale(float s) { Application::Current().SetTimeScale(s); }
    static uint64_t frameCount() { return Application::Current().frameCount(); }
};

}  // namespace eng

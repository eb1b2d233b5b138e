#include "engine/core/Application.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "engine/core/BlockPool.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace eng {

namespace {
Application* g_current = nullptr;
}

namespace detail {
uint64_t CurrentFrame() {
    return g_current ? g_current->frameCount_ : 0;
}
}  // namespace detail

void* Sequence::promise_type::operator new(std::size_t size) {
    return BlockPool::Take(size);
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    BlockPool::Give(frame, size);
}

namespace {
constexpr size_t kSequenceRoom = 128;
constexpr int kSpareSequences = 24;
}  // namespace

Application::Application(AppConfig config) : config_(std::move(config)), random_(config_.seed) {
    previous_ = g_current;
    g_current = this;
    if (!config_.dataDir.empty()) prefs_.Open(config_.dataDir + "/prefs.json");
    // Room for a match's running sequences and a few spare records made up front, so the
    // first sequences started in play reuse them instead of allocating.
    sequences_.reserve(kSequenceRoom);
    // Room for the message targets of a few nested sends, so the first animation event that
    // reaches an object with many behaviours grows no list.
    messageTargets_.reserve(kMessageTargetRoom);
    for (auto& list : callees_) list.reserve(kCalleeRoom);
    spareSequences_.reserve(kSequenceRoom);
    for (int i = 0; i < kSpareSequences; ++i)
        spareSequences_.push_back(std::make_unique<RunningSequence>());
}

Application::~Application() {
    Application* saved = g_current;
    g_current = this;
    // Objects first (their OnDisable/OnDestroy may talk to services), then services.
    std::vector<GameObject*> roots = RootObjects();
    for (auto* r : roots) DestroyNow(r);
    objects_.clear();
    for (auto& s : sequences_) {
        if (s->handle) s->handle.destroy();
    }
    sequences_.clear();
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) {
        for (auto& v : services_) {
            if (v.get() == *it) {
                v.reset();
                break;
            }
        }
    }
    services_.clear();
    g_current = saved == this ? previous_ : saved;
}

size_t Application::NextServiceSlot() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1);
}

Application& Application::Current() {
    if (!g_current) throw std::logic_error("no application is running");
    return *g_current;
}

Application* Application::CurrentOrNull() {
    return g_current;
}

// Must be called from inside a catch block: the bare throw raises the exception being handled
// again so that its type can be told apart, and without one it would end the program.
void Application::LogCallbackError(const char* what, const Object* who) {
    try {
        throw;
    } catch (const std::exception& e) {
        const GameObject* g = dynamic_cast<const GameObject*>(who);
        if (!g) {
            if (auto* c = dynamic_cast<const Component*>(who)) g = c->gameObject();
        }
        LOG_ERROR("{} of {} threw: {}", what, g ? g->name() : std::string("?"), e.what());
    } catch (...) {
        LOG_ERROR("{} threw an unknown exception", what);
    }
}

// ---------------------------------------------------------------- objects

GameObject* Application::CreateObject(std::string name, Transform* parent) {
    objects_.push_back(std::unique_ptr<GameObject>(new GameObject(this, std::move(name))));
    GameObject* g = objects_.back().get();
    if (parent) g->transform_.SetParent(parent, false);
    return g;
}

std::vector<GameObject*> Application::RootObjects() const {
    std::vector<GameObject*> out;
    for (auto& o : objects_) {
        if (!o->transform_.parent()) out.push_back(o.get());
    }
    return out;
}

void Application::RegisterComponent(Component* c) {
    if (auto* b = detail::ComponentCast<Behaviour>::Of(c)) {
        b->order_ = behaviourOrder_++;
        callees_[kToStart].push_back(b);
    }
    if (buildDepth_ > 0) {
        QueueSync(c);
    } else {
        SyncComponent(c);
    }
}

void Application::QueueSync(Component* c) {
    pendingSync_.emplace_back(c);
}

void Application::BeginBuild() {
    ++buildDepth_;
}

// Builds nest, for instance when a scene builder instantiates a template; the outermost end runs
// the callbacks.
void Application::EndBuild() {
    if (buildDepth_ == 0) return;
    if (--buildDepth_ > 0) return;
    // Awake/OnEnable in the order the components were added.
    auto pending = std::move(pendingSync_);
    // The list is moved out first because Awake may open a build of its own and queue more.
    pendingSync_.clear();
    for (auto& r : pending) {
        if (Component* c = r.get()) SyncComponent(c);
    }
}

void Application::SyncComponent(Component* c) {
    if (buildDepth_ > 0) {
        QueueSync(c);
        return;
    }
    GameObject* g = c->owner_;
    if (!g || c->destroyed_) return;
    bool objectActive = g->activeInHierarchy_ && !c->destroying_;
    if (objectActive && !c->awoken_) {
        c->awoken_ = true;
        Guard("Awake", c, [c] { c->Awake(); });
        // Awake may have changed the state; re-read it.
        objectActive = g->activeInHierarchy_ && !c->destroying_;
    }
    bool shouldLive = objectActive && c->enabled_ && c->awoken_;
    if (shouldLive && !c->live_) {
        c->live_ = true;
        Guard("OnEnable", c, [c] { c->OnEnable(); });
    } else if (!shouldLive && c->live_) {
        c->live_ = false;
        Guard("OnDisable", c, [c] { c->OnDisable(); });
    }
    if (!g->activeInHierarchy_) {
        if (auto* b = detail::ComponentCast<Behaviour>::Of(c)) CancelOwned(b);
    }
}

void Application::SyncHierarchy(GameObject* g) {
    // Copy: callbacks may add components or children. The copies go on shared stacks (this
    // call nests through RefreshActive), read by index and popped at the end.
    const size_t compBase = syncComponents_.size();
    for (auto& c : g->components_) syncComponents_.push_back(c.get());
    const size_t compEnd = syncComponents_.size();
    for (size_t i = compBase; i < compEnd; ++i) SyncComponent(syncComponents_[i]);
    syncComponents_.resize(compBase);
    const size_t kidBase = syncChildren_.size();
    const auto& children = g->transform_.children();
    syncChildren_.insert(syncChildren_.end(), children.begin(), children.end());
    const size_t kidEnd = syncChildren_.size();
    for (size_t i = kidBase; i < kidEnd; ++i) syncChildren_[i]->gameObject()->RefreshActive();
    syncChildren_.resize(kidBase);
}

void Application::CancelOwned(Behaviour* b) {
    for (auto& d : delayed_) {
        // Marked and not erased, because this can run from inside the loops over these lists;
        // RunDelayedCalls and RunSequences remove the dead.
        if (d.owner == b) d.dead = true;
    }
    for (auto& s : sequences_) {
        if (s->owner == b) s->dead = true;
    }
}

// Flags the whole subtree at once, so Find and the tag searches skip it and a second Destroy is
// ignored while it waits for FlushDestroyed.
void Application::MarkDestroying(GameObject* g) {
    g->destroying_ = true;
    for (Transform* t : g->transform_.children()) MarkDestroying(t->gameObject());
}

void Application::Destroy(GameObject* object, float delaySeconds) {
    if (!object || object->destroying_) return;
    if (delaySeconds > 0) {
        // Due on the scaled clock, rounded to the microsecond: 0.25 s at time 1,000,000 gives
        // 1,250,000. The object stays unmarked and usable until then, and the Ref turns null if it
        // is destroyed earlier.
        int64_t due = timeUs_ + static_cast<int64_t>(static_cast<double>(delaySeconds) * 1e6 + 0.5);
        timedDestroy_.emplace_back(due, Ref<GameObject>(object));
        return;
    }
    MarkDestroying(object);
    pendingDestroy_.push_back(object);
}

void Application::Destroy(Component* component) {
    if (!component || component->destroying_) return;
    component->destroying_ = true;
    pendingComponentDestroy_.push_back(component);
}

void Application::DestroyImmediate(GameObject* object) {
    if (!object) return;
    DestroyNow(object);
}

void Application::ReleaseComponent(Component* c) {
    if (c->destroyed_) return;
    c->destroyed_ = true;
    if (c->live_) {
        c->live_ = false;
        Guard("OnDisable", c, [c] { c->OnDisable(); });
    }
    if (c->awoken_) Guard("OnDestroy", c, [c] { c->OnDestroy(); });
    if (auto* b = detail::ComponentCast<Behaviour>::Of(c)) {
        CancelOwned(b);
        for (auto& list : callees_) {
            std::replace(list.begin(), list.end(), b, static_cast<Behaviour*>(nullptr));
        }
        calleeHoles_ = true;
    }
}

void Application::DestroyNow(GameObject* g) {
    GameObject::StructureChanged();
    // The whole hierarchy, parents before children.
    std::vector<GameObject*> doomed;
    std::vector<GameObject*> stack{g};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->destroyedNow_) continue;
        o->destroyedNow_ = true;
        o->destroying_ = true;
        doomed.push_back(o);
        const auto& kids = o->transform_.children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    // Every OnDisable runs before any OnDestroy, and nothing is freed before both have run on
    // the whole hierarchy: a parent's OnDisable may still read its children.
    for (GameObject* o : doomed) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->live_) {
                c->live_ = false;
                Guard("OnDisable", c, [c] { c->OnDisable(); });
            }
        }
    }
    bool releasedBehaviour = false;
    for (GameObject* o : doomed) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            if (c->awoken_) Guard("OnDestroy", c, [c] { c->OnDestroy(); });
            if (auto* b = detail::ComponentCast<Behaviour>::Of(c)) {
                CancelOwned(b);
                releasedBehaviour = true;
            }
        }
    }
    if (releasedBehaviour) {
        for (auto& list : callees_) {
            for (Behaviour*& b : list) {
                if (b && b->destroyed_) b = nullptr;
            }
        }
        calleeHoles_ = true;
    }
    g->transform_.Detach();
    for (GameObject* o : doomed) {
        for (Transform* t : o->transform_.children_) t->parent_ = nullptr;
        o->transform_.children_.clear();
    }
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(),
                       [](const std::unique_ptr<GameObject>& o) { return o->destroyedNow_; }),
        objects_.end());
}

void Application::FlushDestroyed() {
    for (size_t i = 0; i < timedDestroy_.size();) {
        if (!timedDestroy_[i].second) {
            timedDestroy_.erase(timedDestroy_.begin() + static_cast<long>(i));
        } else if (timedDestroy_[i].first <= timeUs_) {
            GameObject* g = timedDestroy_[i].second.get();
            timedDestroy_.erase(timedDestroy_.begin() + static_cast<long>(i));
            Destroy(g);
        } else {
            ++i;
        }
    }
    while (!pendingComponentDestroy_.empty()) {
        auto list = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (Component* c : list) {
            GameObject* g = c->owner_;
            ReleaseComponent(c);
            auto& cs = g->components_;
            GameObject::StructureChanged();
            cs.erase(
                std::remove_if(cs.begin(), cs.end(),
                               [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                cs.end());
        }
    }
    while (!pendingDestroy_.empty()) {
        auto list = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (GameObject* g : list) {
            // Skip objects already freed with an ancestor.
            bool alive =
                std::any_of(objects_.begin(), objects_.end(),
                            [g](const std::unique_ptr<GameObject>& o) { return o.get() == g; });
            if (alive) DestroyNow(g);
        }
    }
    if (calleeHoles_) {
        calleeHoles_ = false;
        for (auto& list : callees_)
            list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    }
}

// Searches active objects in list order. With "Menu/Play" an object named Menu is looked for and
// Play is passed to its transform; if that fails, the next Menu is tried.
GameObject* Application::Find(std::string_view name) const {
    size_t slash = name.find('/');
    std::string_view first = name.substr(0, slash);
    for (auto& o : objects_) {
        if (o->destroying_ || !o->activeInHierarchy_ || o->name_ != first) continue;
        if (slash == std::string_view::npos) return o.get();
        Transform* t = o->transform_.Find(name.substr(slash + 1));
        if (t && t->gameObject()->activeInHierarchy_) return t->gameObject();
    }
    return nullptr;
}

GameObject* Application::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_) {
        if (!o->destroying_ && o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> Application::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_) {
        if (!o->destroying_ && o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    }
    return out;
}

// ---------------------------------------------------------------- templates

void Application::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
    templates_[path] = std::move(builder);
}

bool Application::HasTemplate(const std::string& path) const {
    return templates_.count(path) > 0;
}

// The build stays open while the builder runs, so components wake once the tree is under its
// parent. A builder that throws a standard exception yields null, and EndBuild still runs.
GameObject* Application::Instantiate(const std::string& path, Transform* parent) {
    auto it = templates_.find(path);
    if (it == templates_.end()) {
        LOG_WARN("no template at {}", path);
        return nullptr;
    }
    BeginBuild();
    GameObject* g = nullptr;
    try {
        g = it->second(parent);
    } catch (const std::exception& e) {
        LOG_ERROR("template {} failed to build: {}", path, e.what());
    }
    if (g && parent && g->transform_.parent() != parent) g->transform_.SetParent(parent, false);
    EndBuild();
    return g;
}

// Copies one object, then its children, writing the fields directly and entering each original
// with its copy in map. When a component refuses to be copied, ok turns false and every level
// returns; the root copy then holds a partial tree for the caller to discard.
GameObject* Application::CloneRecursive(GameObject* src, Transform* parent, CloneMap& map,
                                        bool& ok) {
    GameObject* copy = CreateObject(src->name_, nullptr);
    copy->tag_ = src->tag_;
    copy->layer_ = src->layer_;
    copy->activeSelf_ = src->activeSelf_;
    copy->transform_.localPosition_ = src->transform_.localPosition_;
    copy->transform_.localRotation_ = src->transform_.localRotation_;
    copy->transform_.localScale_ = src->transform_.localScale_;
    if (parent) {
        copy->transform_.parent_ = parent;
        parent->children_.push_back(&copy->transform_);
    }
    copy->activeInHierarchy_ =
        copy->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    map.Add(src, copy);
    for (auto& c : src->components_) {
        if (c->destroying_) continue;
        auto clone = c->CloneComponent();
        if (!clone) {
            ok = false;
            LOG_WARN("{} cannot be copied: a component refuses", src->name_);
            return copy;
        }
        Component* raw = copy->AttachComponent(std::move(clone));
        map.Add(c.get(), raw);
    }
    for (Transform* t : src->transform_.children()) {
        CloneRecursive(t->gameObject(), &copy->transform_, map, ok);
        if (!ok) return copy;
    }
    return copy;
}

GameObject* Application::Instantiate(GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    BeginBuild();
    CloneMap map;
    bool ok = true;
    Vec3 pos = original->transform_.position();
    Quat rot = original->transform_.rotation();
    GameObject* copy = CloneRecursive(original, parent, map, ok);
    if (!ok) {
        // Drop the half-made copy without any callback having run on it.
        pendingSync_.clear();
        DestroyNow(copy);
        EndBuild();
        return nullptr;
    }
    copy->name_ += " (Clone)";
    // Under a parent the copy keeps its local values; without one it takes the original's world
    // pose, which can differ from them when the original has a parent.
    if (!parent) copy->transform_.SetPositionAndRotation(pos, rot);
    // Runs after the whole tree is copied, because a component may refer to an object cloned
    // later, and before EndBuild, so Awake finds references into the copy.
    for (auto& o : objects_) {
        if (!o->transform_.IsChildOf(&copy->transform_)) continue;
        for (auto& c : o->components_) c->RemapReferences(map);
    }
    EndBuild();
    return copy;
}

// ---------------------------------------------------------------- scenes

void Application::RegisterScene(const std::string& name, SceneBuilder builder) {
    scenes_[name] = std::move(builder);
}

bool Application::HasScene(const std::string& name) const {
    return scenes_.count(name) > 0;
}

void Application::AddSceneLoadedHook(std::function<void(const std::string&)> hook) {
    sceneLoadedHooks_.push_back(std::move(hook));
}

// Replaces the running scene in place: old roots are destroyed with their callbacks before the new
// builder runs. An unknown name leaves the current scene untouched.
void Application::ActivateScene(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        LOG_ERROR("no scene named {}", name);
        return;
    }
    // Replace every object that is not marked to survive.
    for (GameObject* r : RootObjects()) {
        if (!r->dontDestroyOnLoad_) DestroyNow(r);
    }
    sceneName_ = name;
    BeginBuild();
    try {
        it->second(*this);
    } catch (const std::exception& e) {
        LOG_ERROR("scene {} failed to build: {}", name, e.what());
    }
    EndBuild();
    for (auto& h : sceneLoadedHooks_) Guard("scene loaded hook", nullptr, [&] { h(name); });
    if (!startupDone_) {
        startupDone_ = true;
        if (startupHook_) Guard("start-up hook", nullptr, startupHook_);
    }
}

void Application::LoadScene(const std::string& name) {
    ActivateScene(name);
}

std::shared_ptr<AsyncOperation> Application::LoadSceneAsync(const std::string& name) {
    pendingLoad_ = std::make_shared<AsyncOperation>();
    pendingSceneName_ = name;
    pendingFrames_ = 0;
    return pendingLoad_;
}

void Application::ProcessSceneLoad() {
    if (!pendingLoad_) return;
    auto op = pendingLoad_;
    ++pendingFrames_;
    if (pendingFrames_ <= loadFrames_) {
        // With loadFrames_ at 2 the progress reads 0.3 and 0.6, and the third frame loads the
        // scene and sets 1.
        op->progress =
            0.9f * static_cast<float>(pendingFrames_) / static_cast<float>(loadFrames_ + 1);
        return;
    }
    // Cleared before the scene is built, so a load requested by the builder is kept for the next
    // frames.
    pendingLoad_.reset();
    ActivateScene(pendingSceneName_);
    op->progress = 1.0f;
    op->isDone = true;
    if (op->completed) Guard("scene load completion", nullptr, op->completed);
}

// ---------------------------------------------------------------- the frame

void Application::AddHook(Phase phase, std::function<void()> hook) {
    hooks_[static_cast<int>(phase)].push_back(
        std::make_unique<std::function<void()>>(std::move(hook)));
}

void Application::RunHooks(Phase p) {
    auto& list = hooks_[static_cast<int>(p)];
    // By index: a hook may add hooks, which join the list without moving this one.
    for (size_t i = 0; i < list.size(); ++i) {
        std::function<void()>& hook = *list[i];
        Guard("engine hook", nullptr, hook);
    }
}

template <class Callback>
void Application::CallEach(Callees which, unsigned char emptyBit, const char* what,
                           Callback callback) {
    std::vector<Behaviour*>& list = callees_[which];
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (!b) continue;
        if (b->emptyCallbacks_ & emptyBit) {
            list[i] = nullptr;
            calleeHoles_ = true;
            continue;
        }
        if (b->live_ && b->started_) Guard(what, b, [&] { callback(b); });
    }
}

void Application::Step(double dt) {
    Application* saved = g_current;
    g_current = this;
    ++frameCount_;
    unscaledDtUs_ = static_cast<int64_t>(dt * 1e6 + 0.5);
    if (unscaledDtUs_ < 0) unscaledDtUs_ = 0;
    unscaledUs_ += unscaledDtUs_;
    int64_t clamped = std::min(unscaledDtUs_, kMaxDeltaUs);
    dtUs_ = static_cast<int64_t>(static_cast<double>(clamped) * timeScale_ + 0.5);
    timeUs_ += dtUs_;

    ProcessSceneLoad();
    RunHooks(Phase::Input);

    fixedAccUs_ += dtUs_;
    while (fixedAccUs_ >= kFixedStepUs) {
        fixedAccUs_ -= kFixedStepUs;
        inFixedStep_ = true;
        CallEach(kToFixedUpdate, Behaviour::kEmptyFixedUpdate, "FixedUpdate",
                 [](Behaviour* b) { b->FixedUpdate(); });
        RunHooks(Phase::Physics);
        inFixedStep_ = false;
    }

    RunStartsAndUpdates();
    RunDelayedCalls();
    RunSequences();
    RunHooks(Phase::Tweens);
    RunHooks(Phase::Navigation);
    CallEach(kToLateUpdate, Behaviour::kEmptyLateUpdate, "LateUpdate",
             [](Behaviour* b) { b->LateUpdate(); });
    RunHooks(Phase::Render);
    FlushDestroyed();
    g_current = saved ? saved : this;
}

void Application::RunStartsAndUpdates() {
    std::vector<Behaviour*>& toStart = callees_[kToStart];
    const size_t n = toStart.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = toStart[i];
        if (b && b->live_) {
            toStart[i] = nullptr;
            calleeHoles_ = true;
            b->started_ = true;
            // Into the callbacks' lists at its place in creation order: usually the end, as
            // behaviours mostly start in the order they were made.
            for (int which : {kToFixedUpdate, kToUpdate, kToLateUpdate}) {
                std::vector<Behaviour*>& list = callees_[which];
                size_t at = list.size();
                while (at > 0 && (!list[at - 1] || list[at - 1]->order_ > b->order_)) --at;
                list.insert(list.begin() + static_cast<long>(at), b);
            }
            Guard("Start", b, [b] { b->Start(); });
        }
    }
    CallEach(kToUpdate, Behaviour::kEmptyUpdate, "Update", [](Behaviour* b) { b->Update(); });
}

void Application::RunDelayedCalls() {
    // The due calls in due order, copied out as (order, due): running one may schedule more,
    // which can move the list. The scratch list keeps its capacity from frame to frame.
    std::vector<DueCall>& runs = dueScratch_;
    runs.clear();
    for (const DelayedCall& d : delayed_) {
        if (!d.dead && d.due <= timeUs_) runs.push_back({d.order, d.due});
    }
    if (runs.empty()) return;
    std::sort(runs.begin(), runs.end(), [](const DueCall& a, const DueCall& b) {
        if (a.due != b.due) return a.due < b.due;
        return a.order < b.order;
    });
    for (const DueCall& r : runs) {
        // Looked up again by order, since an earlier call may have moved or cancelled entries.
        auto it = std::find_if(delayed_.begin(), delayed_.end(),
                               [&](const DelayedCall& d) { return d.order == r.order; });
        if (it == delayed_.end() || it->dead) continue;
        Behaviour* owner = it->owner;
        // A one-shot call is spent: its function moves out (no copy); a repeating one stays.
        std::function<void()> fn;
        if (it->repeat > 0) {
            // Counted from the due time and not from now, so it does not drift: due at 1.0 s and
            // run at 1.02 s with a 0.5 s repeat, it is next due at 1.5 s. It runs at most once a
            // frame.
            it->due += it->repeat;
            // A copy, because the call may append to delayed_ and move the entry it came from.
            fn = it->fn;
        } else {
            it->dead = true;
            fn = std::move(it->fn);
        }
        scheduleNow_ = r.due;
        Guard("delayed call", owner, fn);
        scheduleNow_ = -1;
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [](const DelayedCall& d) { return d.dead; }),
                   delayed_.end());
}

void Application::ResumeSequence(RunningSequence& s) {
    auto& p = s.handle.promise();
    int64_t savedNow = scheduleNow_;
    scheduleNow_ = p.nowScaled;
    p.wake = Sequence::promise_type::Wake::Now;
    s.handle.resume();
    scheduleNow_ = savedNow;
    // The promise holds what the coroutine threw; it is rethrown here to be logged, and the
    // sequence ends.
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            LOG_ERROR("sequence {} of {} threw: {}", s.name,
                      s.owner && s.owner->gameObject() ? s.owner->gameObject()->name() : "?",
                      e.what());
        } catch (...) {
            LOG_ERROR("sequence {} threw an unknown exception", s.name);
        }
        p.error = nullptr;
        s.dead = true;
    }
    if (s.handle.done()) s.dead = true;
}

void Application::RunSequences() {
    size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        RunningSequence* s = sequences_[i].get();
        if (s->dead) continue;
        auto& p = s->handle.promise();
        using W = Sequence::promise_type::Wake;
        bool ready = false;
        switch (p.wake) {
            case W::Now:
                ready = true;
                break;
            case W::Scaled:
                if (timeUs_ >= p.wakeAt) {
                    ready = true;
                    p.nowScaled = p.wakeAt;
                    p.nowUnscaled = unscaledUs_;
                }
                break;
            case W::Unscaled:
                if (unscaledUs_ >= p.wakeAt) {
                    ready = true;
                    p.nowUnscaled = p.wakeAt;
                    p.nowScaled = timeUs_;
                }
                break;
            case W::NextFrame:
                ready = frameCount_ > p.suspendFrame;
                break;
            case W::Until: {
                if (frameCount_ > p.suspendFrame) {
                    bool r = false;
                    Guard("sequence condition", s->owner, [&] { r = p.until && p.until(); });
                    ready = r;
                }
                break;
            }
        }
        if (!ready) continue;
        if (p.wake == W::NextFrame || p.wake == W::Until || p.wake == W::Now) {
            p.nowScaled = timeUs_;
            p.nowUnscaled = unscaledUs_;
        }
        ResumeSequence(*s);
    }
    for (auto& s : sequences_) {
        if (s->dead && s->handle) {
            s->handle.destroy();
            s->handle = {};
        }
    }
    // Ended sequences go to the spares, for StartSequence to reuse; the rest keep their order.
    size_t kept = 0;
    for (size_t i = 0; i < sequences_.size(); ++i) {
        if (sequences_[i]->dead) {
            spareSequences_.push_back(std::move(sequences_[i]));
        } else {
            if (kept != i) sequences_[kept] = std::move(sequences_[i]);
            ++kept;
        }
    }
    sequences_.resize(kept);
}

}  // namespace eng

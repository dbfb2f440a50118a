/*
 * Runs the frame loop of a game engine and drives the life of its scenes, components and routines.
 * Tick calls modules, pending starts, hook passes and waiting routines in a set order, and leaves
 * queued destroys and scene changes to the end of the frame. Enabling a component puts it in the
 * sorted hook lists and, until it has started, in the start queue; disabling it takes it out of
 * the lists. Loading builds the new scene first and tears the old one down only once that has
 * worked.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <map>

#include "engine/core/Assets.h"
#include "engine/core/ComponentsByType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneDataCache.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Device.h"
#include "engine/platform/KeyValueStore.h"

namespace engine {
namespace {
Engine* g_current = nullptr;

// Built on first use, so a registration made during static initialisation finds the map
// constructed. Factories with equal order keep their registration order.
std::multimap<int, Engine::ModuleFactory>& Factories() {
    static std::multimap<int, Engine::ModuleFactory> f;
    return f;
}
}  // namespace

// _options is declared before _random, so the seed is read from the options already moved into the
// member.
Engine::Engine(EngineOptions options) : _byType(std::make_unique<ComponentsByType>()), _options(std::move(options)), _random(_options.seed) {
    // Engines nest: the one that was current is remembered here, and the destructor makes it
    // current again.
    _previous = g_current;
    g_current = this;
    if (_options.contentDir.empty()) _options.contentDir = std::filesystem::path(CW_SOURCE_DIR) / "content";
    std::string err;
    auto buildFile = _options.contentDir / "build.json";
    // A missing build.json is no error; one that does not load is logged and the engine carries
    // on.
    if (std::filesystem::exists(buildFile) && !BuildSettings::Load(buildFile, _build, err)) LogError(err);
    if (_build.layers.empty()) _build.layers.push_back("Default");
    if (_options.dataDir.empty()) {
        _store = KeyValueStore::OpenInMemory();
    } else {
        std::error_code ec;
        std::filesystem::create_directories(_options.dataDir, ec);
        _store = KeyValueStore::Open((_options.dataDir / "save.db").string());
    }
    _assets = std::make_unique<Assets>(_options.contentDir);
    _sceneData = std::make_unique<SceneDataCache>();
    _device = std::make_unique<DesktopDevice>(_options.headless);
    if (_options.analytics && !_options.dataDir.empty()) {
        _analytics = std::make_unique<JsonLinesAnalytics>((_options.dataDir / JsonLinesAnalytics::kGameFileName).string());
        _engineAnalytics = std::make_unique<JsonLinesAnalytics>((_options.dataDir / JsonLinesAnalytics::kEngineFileName).string());
    }
    _scene = std::make_unique<Scene>("", -1);
    _scene->live = true;
    _persistent = std::make_unique<Scene>("KeptAcrossScenes", -1);
    _persistent->live = true;
    // Runs last, so a factory gets an engine whose store, assets, device and scenes already exist.
    // A factory that returns null adds no module.
    for (auto& [order, f] : Factories())
        if (auto m = f(*this)) _modules.push_back(std::move(m));
}

Engine::~Engine() {
    // Both scenes go down while modules, assets and store still exist, because OnDestroy hooks run
    // here and may use them. The analytics flush follows, so events sent by those hooks are
    // written too.
    DestroyScene(*_scene);
    DestroyScene(*_persistent);
    FlushDestroys();
    ReapTasks();
    _modules.clear();
    if (_analytics) _analytics->Flush();
    if (_engineAnalytics) _engineAnalytics->Flush();
    _scene.reset();
    _persistent.reset();
    _tasks.clear();
    g_current = _previous;
}

void Engine::SetDevice(std::unique_ptr<Device> d) {
    // Null is ignored, which keeps device() valid to dereference.
    if (d) _device = std::move(d);
}

void Engine::SetAnalytics(std::unique_ptr<Analytics> game, std::unique_ptr<Analytics> engineOwn) {
    _analytics = std::move(game);
    _engineAnalytics = std::move(engineOwn);
}

// Needs a current engine, as the pointer is not checked; Current() returns null when there is
// none.
Engine& Engine::Get() { return *g_current; }
Engine* Engine::Current() { return g_current; }

void Engine::RegisterModuleFactory(int order, ModuleFactory f) { Factories().emplace(order, std::move(f)); }

void Engine::DispatchModules(FramePoint p) {
    for (std::size_t i = 0; i < _modules.size(); ++i) _modules[i]->OnFramePoint(p);
}

// ---- components -------------------------------------------------------------------------------

void Engine::ForgetComponent(Component* c) {
    StopRoutinesOf(c);
    LeaveHookLists(*c);
    // The slot is nulled, not erased, so the queue keeps its positions; RunPendingStarts and
    // DestroyScene drop the nulls.
    if (c->state().startQueued) std::replace(_startQueue.begin(), _startQueue.end(), c, static_cast<Component*>(nullptr));
    if (c->state().destroyQueued)
        _destroyComponents.erase(std::remove(_destroyComponents.begin(), _destroyComponents.end(), c), _destroyComponents.end());
}

namespace {
// Sorts by execution order, then by creation number. The number differs per component, so a key
// finds one exact place in a list.
bool EntryBefore(const auto& e, const std::pair<int, std::uint64_t>& key) {
    return e.order != key.first ? e.order < key.first : e.seq < key.second;
}
}  // namespace

void Engine::JoinHookLists(Component& c) {
    // A component without type information joins all three lists, since its hooks are unknown.
    const unsigned hooks = c.state().type ? c.state().type->hooks : ~0u;
    const std::pair<int, std::uint64_t> key{c.state().order, c.state().seq};
    auto join = [&](HookList& list, unsigned bit) {
        if (!(hooks & bit)) return;
        auto it = std::lower_bound(list.entries.begin(), list.entries.end(), key, EntryBefore<HookEntry>);
        if (it != list.entries.end() && it->order == key.first && it->seq == key.second) {
            it->component = &c;  // left earlier in this pass: back in its place
            return;
        }
        const auto at = static_cast<std::size_t>(it - list.entries.begin());
        list.entries.insert(it, HookEntry{key.first, key.second, &c});
        // Inserting at or before the cursor moves the running entry up by one, so the cursor
        // follows it. With the cursor at 2 and an insert at 1, the running entry is now at 3;
        // without the step it would run twice. The new entry waits for the next pass.
        if (list.inPass && at <= list.cursor) ++list.cursor;
    };
    join(_fixedUpdates, kHookFixedUpdate);
    join(_updates, kHookUpdate);
    join(_lateUpdates, kHookLateUpdate);
}

void Engine::LeaveHookLists(Component& c) {
    const std::pair<int, std::uint64_t> key{c.state().order, c.state().seq};
    for (HookList* list : {&_fixedUpdates, &_updates, &_lateUpdates}) {
        auto it = std::lower_bound(list->entries.begin(), list->entries.end(), key, EntryBefore<HookEntry>);
        // The pointer check makes this a no-op for a component that is not in the list, so
        // CallDisable and ForgetComponent can both call it.
        if (it == list->entries.end() || it->component != &c) continue;
        if (list->inPass) {
            // Erasing would shift the entries under the running pass. The hole keeps its order and
            // seq, so binary search still works and a component that rejoins gets its place back.
            it->component = nullptr;
            list->holes = true;
        } else {
            list->entries.erase(it);
        }
    }
}

template <class Fn>
void Engine::RunHookPass(HookList& list, Fn&& fn) {
    if (list.inPass) return;  // a hook that ticks the engine again does not rerun the pass
    list.inPass = true;
    // The size is read again at each step because hooks can insert entries while the pass runs.
    for (list.cursor = 0; list.cursor < list.entries.size(); ++list.cursor) {
        Component* c = list.entries[list.cursor].component;
        // A component joins the lists on enable, before its Start has run, so unstarted ones are
        // passed over here.
        if (!c || c->state().destroyed || !c->state().started || !c->isActiveAndEnabled()) continue;
        fn(*c);
    }
    list.inPass = false;
    if (list.holes) {
        std::erase_if(list.entries, [](const HookEntry& e) { return e.component == nullptr; });
        list.holes = false;
    }
}

void Engine::CallAwake(Component& c) {
    auto& s = c.stateMutable();
    if (s.awoken || s.destroyed) return;
    // Set before the hook, so an Awake that leads back here does not run twice.
    s.awoken = true;
    c.Awake();
}

void Engine::CallEnable(Component& c) {
    auto& s = c.stateMutable();
    if (s.enabledCalled || s.destroyed || !c.isActiveAndEnabled()) return;
    s.enabledCalled = true;
    // Joins before OnEnable, so a component that disables itself in that hook is taken out again
    // by CallDisable. It may still be queued for Start, but RunPendingStarts checks that it is
    // active.
    JoinHookLists(c);
    c.OnEnable();
    if (!s.started) QueueStart(&c);
}

void Engine::CallDisable(Component& c) {
    auto& s = c.stateMutable();
    // Only a component that got OnEnable gets OnDisable, so the two stay paired.
    if (!s.enabledCalled) return;
    s.enabledCalled = false;
    LeaveHookLists(c);
    c.OnDisable();
}

void Engine::QueueStart(Component* c) {
    if (c->state().startQueued || c->state().started) return;
    c->stateMutable().startQueued = true;
    _startQueue.push_back(c);
}

void Engine::RunPendingStarts() {
    // Repeats until the queue stays empty: a component enabled by another's Start is started in
    // this same call.
    while (!_startQueue.empty()) {
        std::vector<Component*> batch;
        batch.swap(_startQueue);
        batch.erase(std::remove(batch.begin(), batch.end(), nullptr), batch.end());
        std::stable_sort(batch.begin(), batch.end(), [](Component* a, Component* b) {
            if (a->state().order != b->state().order) return a->state().order < b->state().order;
            return a->state().seq < b->state().seq;
        });
        // Cleared before any Start runs. If A's Start disables B, B is skipped below, and its next
        // enable can queue it again.
        for (Component* c : batch) c->stateMutable().startQueued = false;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            Component* c = batch[i];
            if (c->state().started || c->state().destroyed || !c->isActiveAndEnabled()) continue;
            // Set before the hook, so Start runs once even if it disables and enables its own
            // component.
            c->stateMutable().started = true;
            c->Start();
        }
    }
}

void Engine::AwakeAndEnable(const std::vector<GameObject*>& roots) {
    // Every component of the active objects, depth first in scene order, lower execution orders
    // first; a component whose object a hook deactivated meanwhile is skipped.
    std::vector<Component*> list;
    // The list is collected before any hook runs, so hooks may change the hierarchy without
    // disturbing the walk.
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (auto& c : o.components()) list.push_back(c.get());
        for (auto& ch : o.children()) walk(*ch);
    };
    for (GameObject* r : roots) walk(*r);
    // Stable, so equal orders keep the walk's order: A, B, C with orders 0, -10, 0 run as B, A, C.
    std::stable_sort(list.begin(), list.end(), [](Component* a, Component* b) { return a->state().order < b->state().order; });
    for (Component* c : list) {
        if (!c->gameObject().activeInHierarchy()) continue;
        // Awake also runs on a disabled component, while OnEnable needs it enabled. Each component
        // gets both before the next one's Awake.
        CallAwake(*c);
        if (c->enabled()) CallEnable(*c);
    }
}

void Engine::QueueDestroy(GameObject* obj) {
    // The mark keeps an object from being queued twice, which would have FlushDestroys handle it
    // again after it was freed.
    if (obj->destroyQueued()) return;
    obj->MarkDestroyQueued();
    _destroyObjects.push_back(obj);
}

void Engine::QueueDestroy(Component* c) {
    if (c->state().destroyQueued) return;
    c->stateMutable().destroyQueued = true;
    _destroyComponents.push_back(c);
}

void Engine::DestroyComponentNow(Component* c) {
    if (c->state().destroyed) return;
    // OnDisable comes before OnDestroy, and OnDestroy only goes to components that were awoken.
    // The memory stays; the caller frees it.
    CallDisable(*c);
    StopRoutinesOf(c);
    if (c->state().awoken) c->OnDestroy();
    c->stateMutable().destroyed = true;
}

void Engine::DestroyNow(GameObject* obj, bool forgetPaths) {
    // Hooks first, for the whole subtree, while every object still exists.
    // A queued destroy of anything freed here must not run later (a scene torn down at once).
    std::function<void(GameObject&)> hooks = [&](GameObject& o) {
        for (auto& c : o.components()) {
            DestroyComponentNow(c.get());
            if (!_destroyComponents.empty())
                _destroyComponents.erase(std::remove(_destroyComponents.begin(), _destroyComponents.end(), c.get()), _destroyComponents.end());
        }
        if (!_destroyObjects.empty()) _destroyObjects.erase(std::remove(_destroyObjects.begin(), _destroyObjects.end(), &o), _destroyObjects.end());
        for (auto& ch : o.children()) hooks(*ch);
    };
    hooks(*obj);
    // Removes the subtree from the scene's lookup while its objects are still attached.
    // DestroyScene skips this and clears the whole path index once.
    std::function<void(GameObject&)> forget = [&](GameObject& o) {
        if (Scene* s = o.scene()) s->ForgetObject(&o);
        for (auto& ch : o.children()) forget(*ch);
    };
    if (forgetPaths) forget(*obj);
    // Takes ownership out of the parent or scene, so the reset below frees the whole subtree.
    std::unique_ptr<GameObject> holder = obj->DetachFromParent();
    holder.reset();
}

void Engine::FlushDestroys() {
    // Hooks run here can queue further destroys, so both queues are drained until nothing new
    // appears.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        std::vector<Component*> comps;
        comps.swap(_destroyComponents);
        for (Component* c : comps) {
            GameObject& o = c->gameObject();
            DestroyComponentNow(c);
            // The component is owned by this vector, so erasing its entry is what frees it;
            // components() only gives const access.
            auto& list = const_cast<std::vector<std::unique_ptr<Component>>&>(o.components());
            auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
        std::vector<GameObject*> objs;
        objs.swap(_destroyObjects);
        // Objects whose ancestor is also queued go with that ancestor.
        for (GameObject* o : objs) {
            // If P and its child C are both queued, DestroyNow on P frees C as well, so a separate
            // call for C would touch freed memory.
            bool ancestorQueued = false;
            for (GameObject* p = o->parent(); p; p = p->parent())
                if (std::find(objs.begin(), objs.end(), p) != objs.end()) ancestorQueued = true;
            if (!ancestorQueued) DestroyNow(o);
        }
    }
}

void Engine::DestroyScene(Scene& s) {
    // Each DestroyNow takes its object out of the roots, so the loop reads the list afresh and
    // works from the back instead of iterating.
    while (!s.roots().empty()) {
        GameObject* r = s.roots().back().get();
        // Marked first, so a hook that asks to destroy this root again is turned away by
        // QueueDestroy.
        r->MarkDestroyQueued();
        DestroyNow(r, false);
    }
    s.pathIndex.clear();
    _startQueue.erase(std::remove(_startQueue.begin(), _startQueue.end(), nullptr), _startQueue.end());
}

void Engine::KeepAcrossScenes(GameObject* obj) {
    if (!obj || obj->parent()) {
        LogWarning("KeepAcrossScenes only works for root objects");
        return;
    }
    if (obj->scene() == _persistent.get()) return;
    // The object moves with its ownership to the persistent scene, which SwapInScene does not tear
    // down. Its old path entry goes too, so the loaded scene no longer finds it.
    if (auto holder = _scene->RemoveRoot(obj)) {
        _scene->ForgetObject(obj);
        _persistent->AddRoot(std::move(holder));
    }
}

// ---- routines ---------------------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Component* owner, Routine r) {
    if (!r.valid()) return {};
    if (!owner || !owner->gameObject().activeInHierarchy() || owner->state().destroyed) {
        LogWarning("a routine cannot start on an inactive or destroyed object" +
                   (owner ? " ('" + owner->gameObject().name + "')" : std::string()));
        return {};
    }
    auto task = std::make_unique<RoutineTask>();
    task->id = ++_nextTaskId;
    task->owner = owner;
    // The task now owns the coroutine frame and must destroy it, in ResumeTask or StopRoutine.
    task->root = r.release();
    task->root.promise().task = task.get();
    task->current = task->root;
    // The plain pointer stays good when _tasks grows, because the vector holds owning pointers,
    // not the tasks.
    RoutineTask* t = task.get();
    _tasks.push_back(std::move(task));
    // Runs the routine up to its first wait before returning, so a short routine may already be
    // finished when the caller gets the handle.
    ResumeTask(*t);
    return {t->id};
}

void Engine::ResumeTask(RoutineTask& t) {
    if (t.finished || !t.root) return;
    // The old wait is cleared before resuming, so the next one the routine sets is not
    // overwritten.
    t.wait = WaitKind::None;
    t.predicate = nullptr;
    t.running = true;
    t.current.resume();
    t.running = false;
    // A stop asked for while the routine ran is carried out here, once it has suspended and its
    // frame can be destroyed.
    if (t.finished || t.stopRequested) {
        t.root.destroy();
        t.root = {};
        t.finished = true;
    }
}

void Engine::StopRoutine(RoutineHandle h) {
    if (!h) return;
    for (auto& t : _tasks) {
        if (t->id != h.id || t->finished) continue;
        if (t->running) {
            // A routine that stops itself is still on the call stack, and destroying a running
            // coroutine is undefined, so ResumeTask does it afterwards.
            t->stopRequested = true;
        } else {
            // Marked finished and emptied before the frame is destroyed, so destructors in the
            // frame that call back here find nothing left to stop. The task itself stays until
            // ReapTasks.
            t->finished = true;
            auto root = t->root;
            t->root = {};
            if (root) root.destroy();
        }
        return;
    }
}

void Engine::StopRoutinesOf(Component* owner) {
    // Walks by index, as a destructor run by a stopped routine could add tasks and move the
    // vector's storage.
    for (std::size_t i = 0; i < _tasks.size(); ++i) {
        RoutineTask& t = *_tasks[i];
        if (t.owner == owner && !t.finished) StopRoutine({t.id});
    }
}

std::size_t Engine::runningRoutineCount() const {
    std::size_t n = 0;
    for (auto& t : _tasks) n += !t->finished;
    return n;
}

void Engine::ResumeTasks(WaitKind kinds[], int count) {
    // The tasks that exist now; those started during the pass wait for the next one. Tasks are
    // only removed by ReapTasks, so indices hold while the vector grows.
    const std::size_t count_now = _tasks.size();
    const auto frame = static_cast<std::uint64_t>(_time.frameCount);
    for (std::size_t i = 0; i < count_now && i < _tasks.size(); ++i) {
        RoutineTask* t = _tasks[i].get();
        if (t->finished || t->running) continue;
        bool match = false;
        for (int k = 0; k < count; ++k) match |= t->wait == kinds[k];
        if (!match) continue;
        bool ready = false;
        switch (t->wait) {
            // A wait stamped in frame 7 is not ready in frame 7, since 7 > 7 is false, but is in
            // frame 8.
            case WaitKind::NextFrame: ready = frame > t->stamp; break;
            // The small margin keeps rounding in the summed time from delaying the wait by a whole
            // frame.
            case WaitKind::Seconds: ready = frame > t->stamp && _time.time + 1e-6 >= t->until; break;
            case WaitKind::RealSeconds: ready = frame > t->stamp && _time.unscaledTime + 1e-6 >= t->until; break;
            // The stamp is tested first, so the predicate is not called in the frame that set it.
            // Without a predicate, Until stays waiting and While ends.
            case WaitKind::Until: ready = frame > t->stamp && t->predicate && t->predicate(); break;
            case WaitKind::While: ready = frame > t->stamp && !(t->predicate && t->predicate()); break;
            // Tick raises physicsSteps just before this pass, so a wait stamped 3 during
            // FixedUpdate resumes after that same step, when the count is 4.
            case WaitKind::FixedStep: ready = _time.physicsSteps > t->stamp; break;
            case WaitKind::EndOfFrame: ready = _time.endOfFramePasses > t->stamp; break;
            default: break;
        }
        if (ready) ResumeTask(*t);
    }
}

void Engine::ReapTasks() {
    // A running task is kept even when finished, because its ResumeTask call still uses it.
    _tasks.erase(std::remove_if(_tasks.begin(), _tasks.end(), [](auto& t) { return t->finished && !t->running; }), _tasks.end());
}

// ---- the frame --------------------------------------------------------------------------------

void Engine::Tick(double realSeconds) {
    g_current = this;
    if (realSeconds < 0) realSeconds = 0;
    TimeState& ts = _time;
    ts.frameCount++;
    ts.unscaledDeltaTime = static_cast<float>(realSeconds);
    ts.unscaledTime += realSeconds;
    // The cap applies after scaling: 0.5 real seconds at timeScale 2 with a maximum of 0.3 gives
    // min(1.0, 0.3) = 0.3. Unscaled time still gets the full 0.5.
    double scaled = std::min(realSeconds * ts.timeScale, static_cast<double>(ts.maximumDeltaTime));
    ts.deltaTime = static_cast<float>(scaled);

    // 1. Input.
    DispatchModules(FramePoint::Input);

    // 2. Fixed steps.
    ts.fixedAccumulator += scaled;
    const double step = ts.fixedDeltaTime;
    // The margin keeps a quotient such as 4.9999999 from being cut to 4. A maximum of 0.1 with
    // steps of 0.02 allows 5.
    const int maxSteps = static_cast<int>(ts.maximumDeltaTime / ts.fixedDeltaTime + 1e-6);
    static WaitKind fixedKinds[] = {WaitKind::FixedStep};
    int steps = 0;
    // The rest carries over: 0.05 accumulated with steps of 0.02 runs two steps and leaves about
    // 0.01 for the next frame.
    while (ts.fixedAccumulator + 1e-9 >= step) {
        if (steps == maxSteps) {
            // At the step limit the backlog is cut to just under one step, so a slow frame does
            // not load extra steps onto later ones.
            ts.fixedAccumulator = std::min(ts.fixedAccumulator, step * 0.999);
            break;
        }
        ++steps;
        ts.fixedAccumulator -= step;
        ts.fixedTime += step;
        ts.inFixedStep = true;
        RunPendingStarts();
        RunHookPass(_fixedUpdates, [](Component& c) { c.FixedUpdate(); });
        ts.physicsSteps++;
        DispatchModules(FramePoint::PhysicsStep);
        ResumeTasks(fixedKinds, 1);
        ts.inFixedStep = false;
    }
    // The loop's margin can take slightly more than was there, so a tiny negative rest is set to
    // zero.
    if (ts.fixedAccumulator < 0) ts.fixedAccumulator = 0;

    // 3. Frame updates.
    ts.time += scaled;
    // Needed again here: a frame may run no fixed step, and the steps may have queued new
    // components.
    RunPendingStarts();
    RunHookPass(_updates, [](Component& c) { c.Update(); });
    static WaitKind frameKinds[] = {WaitKind::NextFrame, WaitKind::Seconds, WaitKind::RealSeconds, WaitKind::Until, WaitKind::While};
    ResumeTasks(frameKinds, 5);
    DispatchModules(FramePoint::Tweens);
    DispatchModules(FramePoint::Animators);
    DispatchModules(FramePoint::Typewriters);
    // Runs after routines, tweens and animators, so LateUpdate sees what they changed this frame.
    RunHookPass(_lateUpdates, [](Component& c) { c.LateUpdate(); });

    // 4. Rendering, end of frame, destroys, scene change.
    DispatchModules(FramePoint::Render);
    ts.endOfFramePasses++;
    static WaitKind eofKinds[] = {WaitKind::EndOfFrame};
    ResumeTasks(eofKinds, 1);
    // Destroys stop routines, so reaping follows them. The load comes last, once the old scene's
    // frame is complete.
    FlushDestroys();
    ReapTasks();
    DoPendingLoad();
    // The frame's events reach the files now, so a kill loses at most this frame's.
    if (_analytics) _analytics->Flush();
    if (_engineAnalytics) _engineAnalytics->Flush();
}

// ---- scenes -----------------------------------------------------------------------------------

void Engine::RequestLoad(const std::string& sceneName) { _pendingLoad = sceneName; }

void Engine::RequestLoad(int buildIndex) {
    // An index out of range is logged and leaves an earlier pending request in place.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(_build.scenes.size())) {
        LogError("no scene with build index " + std::to_string(buildIndex));
        return;
    }
    _pendingLoad = _build.scenes[buildIndex];
}

void Engine::DoPendingLoad() {
    if (!_pendingLoad) return;
    // Copied and cleared before loading, so a request made by the new scene's hooks survives for
    // the next frame.
    std::string name = *_pendingLoad;
    _pendingLoad.reset();
    std::vector<std::string> errors;
    if (!LoadNow(name, &errors))
        for (auto& e : errors) LogError(e);
}

bool Engine::LoadNow(const std::string& sceneName, std::vector<std::string>* errorsOut) {
    std::vector<std::string> errors;
    std::unique_ptr<Scene> next;
    if (!_build.HasScene(sceneName))
        errors.push_back("scene '" + sceneName + "' is not in the build order (content/build.json)");
    else
        next = SceneLoader::LoadFolder(*this, sceneName, _build.IndexOf(sceneName), errors);
    // Success depends only on whether a scene came back; messages are passed on in both cases.
    const bool ok = next != nullptr;
    if (ok) SwapInScene(std::move(next));
    _lastLoadErrors = errors;
    if (errorsOut) *errorsOut = errors;
    return ok;
}

bool Engine::LoadFromText(const std::string& sceneName, const std::string& json, std::vector<std::string>* errorsOut) {
    std::vector<std::string> errors;
    // Unlike LoadNow, this does not require the name to be in the build order.
    auto next = SceneLoader::LoadText(*this, sceneName, json, _options.contentDir, errors, _build.IndexOf(sceneName));
    const bool ok = next != nullptr;
    if (ok) SwapInScene(std::move(next));
    _lastLoadErrors = errors;
    if (errorsOut) *errorsOut = errors;
    return ok;
}

void Engine::SwapInScene(std::unique_ptr<Scene> next) {
    // Modules hear of the unload while the old scene's objects still exist.
    for (auto& m : _modules) m->OnSceneUnloading(*_scene);
    DestroyScene(*_scene);
    // Clears destroys queued earlier or by the teardown hooks, including those on persistent
    // objects, before the new scene wakes.
    FlushDestroys();
    ReapTasks();
    _assets->ReleaseReplacedFileSprites();
    _scene = std::move(next);
    _scene->live = true;
    for (auto& r : _scene->roots()) r->RefreshActive(false);
    // A copy of the root pointers, so hooks that add or remove roots do not disturb a loop over
    // the scene's own list.
    std::vector<GameObject*> roots;
    for (auto& r : _scene->roots()) roots.push_back(r.get());
    AwakeAndEnable(roots);
    // Modules are told after Awake and OnEnable; Start waits for the next RunPendingStarts.
    for (auto& m : _modules) m->OnSceneLoaded(*_scene);
}

// These only record a request on the current engine, so one must exist.
void SceneManager::LoadScene(const std::string& name) { Engine::Get().RequestLoad(name); }
void SceneManager::LoadScene(int buildIndex) { Engine::Get().RequestLoad(buildIndex); }
Scene& SceneManager::GetActiveScene() { return Engine::Get().scene(); }

}  // namespace engine

#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/BuildSettings.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class Analytics;
class Assets;
class Component;
class ComponentsByType;
class Device;
class GameObject;
class KeyValueStore;
class Scene;
class SceneDataCache;

// Frame points at which engine modules (physics, input, tweens, rendering...) run.
enum class FramePoint {
    Input,          // step 1: queued input events
    PhysicsStep,    // step 2: after FixedUpdate, once per fixed step (simulation and callbacks)
    Tweens,         // step 3: after Update and the frame/seconds waits
    Animators,
    Typewriters,
    Render,         // step 4
};

// A piece of the engine that runs at frame points: physics, input, tweens, audio, the renderer.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void OnFramePoint(FramePoint point) {}
    virtual void OnSceneUnloading(Scene& scene) {}
    virtual void OnSceneLoaded(Scene& scene) {}
};

struct EngineOptions {
    std::filesystem::path contentDir;   // holds build.json, scenes/, sprites/, assets/, audio/
    std::filesystem::path dataDir;      // the persistent data folder; empty: an in-memory store
    std::uint32_t seed = 1;
    bool headless = true;
    bool analytics = true;              // false: the analytics service is absent
};

// The running engine: the frame loop, the loaded scene, the persistent root and the singletons
// (time, random, store, scene manager, assets). One engine is current at a time.
class Engine {
public:
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static Engine* Current();

    // Runs one frame of realSeconds.
    void Tick(double realSeconds);

    Scene& scene() { return *_scene; }
    Scene& persistentRoot() { return *_persistent; }
    TimeState& time() { return _time; }
    Random& random() { return _random; }
    KeyValueStore& store() { return *_store; }
    Assets& assets() { return *_assets; }
    SceneDataCache& sceneData() { return *_sceneData; }
    // Every component added under this engine and not yet freed, by type.
    const ComponentsByType& byType() const { return *_byType; }
    const BuildSettings& build() const { return _build; }
    BuildSettings& build() { return _build; }
    const EngineOptions& options() const { return _options; }

    // Platform services. The device is always there; analytics may be absent (nullptr).
    Device& device() { return *_device; }
    void SetDevice(std::unique_ptr<Device> d);
    Analytics* analytics() { return _analytics.get(); }
    Analytics* engineAnalytics() { return _engineAnalytics.get(); }
    void SetAnalytics(std::unique_ptr<Analytics> game, std::unique_ptr<Analytics> engineOwn);

    // Scene changes requested during a frame happen at its end; the last request wins.
    void RequestLoad(const std::string& sceneName);
    void RequestLoad(int buildIndex);
    bool loadPending() const { return _pendingLoad.has_value(); }
    // Loads at once (outside a frame). Returns false and fills errors when the scene does not
    // load; the current scene stays.
    bool LoadNow(const std::string& sceneName, std::vector<std::string>* errors = nullptr);
    bool LoadFromText(const std::string& sceneName, const std::string& json, std::vector<std::string>* errors = nullptr);
    const std::vector<std::string>& lastLoadErrors() const { return _lastLoadErrors; }

    void KeepAcrossScenes(GameObject* obj);

    // Modules.
    template <class M> M* GetModule() const {
        for (auto& m : _modules)
            if (auto* t = dynamic_cast<M*>(m.get())) return t;
        return nullptr;
    }
    // Called once per engine for every module factory registered with RegisterModuleFactory.
    using ModuleFactory = std::function<std::unique_ptr<EngineModule>(Engine&)>;
    static void RegisterModuleFactory(int order, ModuleFactory f);

    // Routines.
    RoutineHandle StartRoutine(Component* owner, Routine r);
    void StopRoutine(RoutineHandle h);
    void StopRoutinesOf(Component* owner);
    std::size_t runningRoutineCount() const;

private:
    friend class Component;
    friend class GameObject;

    // Component lifecycle plumbing.
    void QueueStart(Component* c);
    void QueueDestroy(GameObject* obj);
    void QueueDestroy(Component* c);
    void AwakeAndEnable(const std::vector<GameObject*>& roots);
    void CallAwake(Component& c);
    void CallEnable(Component& c);
    void CallDisable(Component& c);
    void ForgetComponent(Component* c);
    std::uint64_t nextSeq() { return ++_seq; }

    void RunPendingStarts();
    // The per-hook lists: the enabled components whose type defines the hook, sorted by
    // execution order then creation. A pass walks its list in place; a component that leaves
    // during the pass is nulled and swept afterwards, one that joins after the cursor is visited.
    struct HookEntry {
        int order;
        std::uint64_t seq;
        Component* component;
    };
    struct HookList {
        std::vector<HookEntry> entries;
        std::size_t cursor = 0;
        bool inPass = false;
        bool holes = false;
    };
    void JoinHookLists(Component& c);
    void LeaveHookLists(Component& c);
    template <class Fn> void RunHookPass(HookList& list, Fn&& fn);
    void ResumeTasks(WaitKind kinds[], int count);
    void ResumeTask(RoutineTask& t);
    void ReapTasks();
    void FlushDestroys();
    void DestroyNow(GameObject* obj, bool forgetPaths = true);
    void DestroyComponentNow(Component* c);
    void DestroyScene(Scene& s);
    void SwapInScene(std::unique_ptr<Scene> next);
    void DoPendingLoad();
    void DispatchModules(FramePoint p);

    std::unique_ptr<ComponentsByType> _byType;
    EngineOptions _options;
    TimeState _time;
    Random _random;
    BuildSettings _build;
    std::unique_ptr<KeyValueStore> _store;
    std::unique_ptr<Assets> _assets;
    std::unique_ptr<SceneDataCache> _sceneData;
    std::unique_ptr<Device> _device;
    std::unique_ptr<Analytics> _analytics;
    std::unique_ptr<Analytics> _engineAnalytics;
    std::unique_ptr<Scene> _scene;
    std::unique_ptr<Scene> _persistent;
    std::vector<std::unique_ptr<EngineModule>> _modules;

    HookList _fixedUpdates, _updates, _lateUpdates;
    std::vector<Component*> _startQueue;
    std::vector<GameObject*> _destroyObjects;
    std::vector<Component*> _destroyComponents;
    std::vector<std::unique_ptr<RoutineTask>> _tasks;
    std::uint64_t _nextTaskId = 0;
    std::uint64_t _seq = 0;
    std::optional<std::string> _pendingLoad;
    std::vector<std::string> _lastLoadErrors;
    Engine* _previous = nullptr;
};

// Scene loading by name or build index, applied at the end of the frame.
class SceneManager {
public:
    static void LoadScene(const std::string& name);
    static void LoadScene(int buildIndex);
    static Scene& GetActiveScene();
};

}  // namespace engine

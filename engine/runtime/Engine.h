// The engine: owns the scene tree, the clocks and every runner, and runs one frame per tick().
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DeviceClock.h"
#include "engine/core/GameTime.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/input/Keyboard.h"
#include "engine/input/PointerEvent.h"
#include "engine/prefs/PrefOpenOptions.h"
#include "engine/routine/RoutineRunner.h"
#include "engine/runtime/FrameWalk.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/Template.h"
#include "engine/ui/Screen.h"
#include "engine/ui/TapRouter.h"

namespace engine {

class PreferenceStore;
class TweenRunner;
class WebClient;

struct EngineOptions {
    std::filesystem::path prefsFile;              // empty: memory only
    std::vector<PrefKeySet> prefsKeptTogether;    // key sets a damaged preference file gives back all or none
    std::optional<std::uint64_t> seed;            // none: seeded from the device
    std::optional<LocalTime> simulatedClockStart;  // set: the device clock is simulated from there
    std::filesystem::path resourcesDir;           // where resources are loaded from
    Vec2 referenceResolution{1080, 1920};
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process (the last one constructed and still alive).
    static Engine& current();
    static bool exists();

    // One frame: input → posted work → starts → updates → invocations and routines → tweens
    // → late updates → destruction → scene load → preference commit. The front end renders after it.
    void tick(double dt);
    // Runs the quit hooks and flushes the preferences; false when they could not all be saved.
    bool quit();
    void setPaused(bool paused); // application pause hooks
    bool quitRequested() const { return _quitRequested; }
    void requestQuit() { _quitRequested = true; }

    // Scenes
    SceneRegistry& scenes() { return _scenes; }
    void loadScene(int buildIndex);  // takes effect at the scene-load point of the frame
    int currentSceneIndex() const { return _currentScene; }
    const std::string& currentSceneName() const { return _currentSceneName; }
    SceneObject& sceneRoot() { return *_sceneRoot; }
    SceneObject& persistentRoot() { return *_persistentRoot; }
    std::vector<SceneObject*> roots() { return {_sceneRoot.get(), _persistentRoot.get()}; }
    void keepAcrossScenes(SceneObject& object);

    // Objects
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    SceneObject& instantiate(const Template& prototype, SceneObject& parent);
    void destroy(SceneObject& object, double delay = 0);
    void destroy(Component& component);
    SceneObject* find(std::string_view path);
    template <class T>
    T* findComponent(bool includeInactive = false);

    // Input
    void pointer(PointerEvent event) { _pointerEvents.push_back(event); }
    void backKey() { _backPressed = true; }
    bool backPressedThisFrame() const { return _backThisFrame; }
    Keyboard& keyboard() { return _keyboard; }
    TapResult tapWorld(Vec2 world);
    // A mouse wheel turned by `steps` over `world` (up is positive): true when a list there scrolled.
    bool wheelWorld(Vec2 world, float steps);

    // Run-long objects, created on first use and destroyed with the engine, newest first.
    template <class T>
    T& singleton();
    // The same, constructed from arguments when it does not exist yet.
    template <class T, class... Args>
    T& emplaceSingleton(Args&&... args);

    GameTime& time() { return _time; }
    Scheduler& scheduler() { return _scheduler; }
    MainThreadQueue& mainThread() { return _mainThread; }
    RoutineRunner& routines() { return _routines; }
    Lifecycle& lifecycle() { return _lifecycle; }
    Random& random() { return _random; }
    DeviceClock& deviceClock() { return *_deviceClock; }
    SimulatedDeviceClock* simulatedClock() { return _simulatedClock; }
    PreferenceStore& prefs() { return *_prefs; }
    WebClient& web() { return *_web; }
    TweenRunner& tweens() { return *_tweens; }
    Screen& screen() { return _screen; }
    FrameWalk& frameWalk() { return _frameWalk; }
    const std::filesystem::path& resourcesDir() const { return _options.resourcesDir; }

private:
    template <class Visit>
    void forEachActiveComponent(FrameWalk::Stage stage, Visit&& visit);
    void dispatchInput();
    void updateComponents(bool late, double dt);
    void destroyPending();
    void applySceneLoad();

    EngineOptions _options;
    GameTime _time;
    Scheduler _scheduler;
    MainThreadQueue _mainThread;
    RoutineRunner _routines{_time};
    Lifecycle _lifecycle{_routines, _scheduler};
    Random _random;
    std::unique_ptr<DeviceClock> _deviceClock;
    SimulatedDeviceClock* _simulatedClock = nullptr;
    std::unique_ptr<PreferenceStore> _prefs;
    std::unique_ptr<WebClient> _web;
    std::unique_ptr<TweenRunner> _tweens;
    Screen _screen;
    SceneRegistry _scenes;
    FrameWalk _frameWalk;

    std::shared_ptr<SceneObject> _sceneRoot;
    std::shared_ptr<SceneObject> _persistentRoot;
    int _currentScene = -1;
    std::string _currentSceneName;
    std::optional<int> _pendingScene;
    std::vector<std::weak_ptr<SceneObject>> _destroyQueue;
    std::vector<std::weak_ptr<Component>> _componentDestroyQueue;

    std::vector<PointerEvent> _pointerEvents;
    std::weak_ptr<SceneObject> _pressed;
    Keyboard _keyboard;
    bool _backPressed = false;
    bool _backThisFrame = false;
    bool _quitRequested = false;
    bool _quitDone = false;
    bool _quitSaved = true;

    // A number per run-long type, drawn the first time any engine asks for that type: finding one is an index.
    static std::size_t nextSingletonSlot();
    template <class T>
    static std::size_t singletonSlot() {
        static const std::size_t slot = nextSingletonSlot();
        return slot;
    }
    std::vector<std::pair<std::size_t, std::shared_ptr<void>>> _singletons;  // by slot, in creation order
    std::vector<void*> _singletonAt;                                          // indexed by slot

    Engine* _previous = nullptr;
};

template <class T>
T* Engine::findComponent(bool includeInactive) {
    for (SceneObject* root : roots())
        if (auto* found = root->componentInChildren<T>(includeInactive)) return found;
    return nullptr;
}

template <class T>
T& Engine::singleton() {
    return emplaceSingleton<T>();
}

template <class T, class... Args>
T& Engine::emplaceSingleton(Args&&... args) {
    const std::size_t slot = singletonSlot<T>();
    if (slot < _singletonAt.size() && _singletonAt[slot]) return *static_cast<T*>(_singletonAt[slot]);
    // The constructor may ask for other run-long objects, so the table grows only once it is done.
    auto instance = std::make_shared<T>(std::forward<Args>(args)...);
    T& result = *instance;
    _singletons.emplace_back(slot, std::move(instance));
    if (slot >= _singletonAt.size()) _singletonAt.resize(slot + 1, nullptr);
    _singletonAt[slot] = &result;
    return result;
}

}  // namespace engine

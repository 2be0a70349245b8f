// The frame loop. Every stage runs at one fixed point of the frame so tests can rely on the order.
#include "engine/runtime/Engine.h"

#include <atomic>
#include <chrono>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/scene/ObjectPath.h"
#include "engine/tween/TweenRunner.h"
#include "engine/ui/InputField.h"
#include "engine/web/WebClient.h"

namespace engine {
namespace {

// Drives a whole game: it owns the two object trees, the clocks and the services, and advances
// them in a fixed order once per tick. Scene loads and object destruction are only requested
// during a frame and carried out near its end, so code running in the middle of a frame does not
// lose the tree under it. Exceptions derived from std::exception that components or builders throw
// are logged, and the frame goes on. The newest engine is the current one, and each remembers the
// engine it replaced.
Engine* g_current = nullptr;

const Logger& log() {
    static const Logger logger{"Engine"};
    return logger;
}

std::uint64_t deviceSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

Engine::Engine(EngineOptions options)
    : _options(std::move(options)),
      _random(_options.seed.value_or(deviceSeed())),
      _prefs(std::make_unique<PreferenceStore>(_options.prefsFile, PrefOpenOptions{.keptTogether = _options.prefsKeptTogether})),
      _web(std::make_unique<WebClient>()),
      _tweens(std::make_unique<TweenRunner>()),
      _screen(_options.referenceResolution) {
    if (_options.simulatedClockStart) {
        auto simulated = std::make_unique<SimulatedDeviceClock>(*_options.simulatedClockStart);
        // A plain pointer kept for access to the simulated type; _deviceClock owns the object.
        _simulatedClock = simulated.get();
        _deviceClock = std::move(simulated);
    } else {
        _deviceClock = std::make_unique<SystemDeviceClock>();
    }
    _sceneRoot = std::make_shared<SceneObject>(*this, "Scene");
    _persistentRoot = std::make_shared<SceneObject>(*this, "Persistent");
    for (auto* root : {_sceneRoot.get(), _persistentRoot.get()}) {
        root->rect().size = _options.referenceResolution;
        root->rect().pivot = {0, 0};
    }
    // Remembered so that the destructor can make the outer engine current again when engines are
    // nested.
    _previous = g_current;
    g_current = this;
}

Engine::~Engine() {
    // Routines go first, while the components and objects their frames may refer to still exist.
    _routines.stopAll();
    _lifecycle.tearDown(*_sceneRoot);
    _lifecycle.tearDown(*_persistentRoot);
    // Newest first; one being destroyed is no longer found.
    while (!_singletons.empty()) {
        // Moved out and unlisted before it is destroyed, so its destructor can use the remaining
        // older singletons while the list is consistent.
        auto [slot, instance] = std::move(_singletons.back());
        _singletons.pop_back();
        _singletonAt[slot] = nullptr;
        instance.reset();
    }
    _sceneRoot.reset();
    _persistentRoot.reset();
    if (g_current == this) g_current = _previous;
}

Engine& Engine::current() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

bool Engine::exists() { return g_current != nullptr; }

// The counter is shared by all engines, so a slot number means the same in each of them; being
// atomic, it never hands one number to two threads.
std::size_t Engine::nextSingletonSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

void Engine::tick(double dt) {
    // A negative step would make the game clocks run backwards.
    if (dt < 0) dt = 0;
    _time.unscaledDeltaTime = dt;
    // With a time scale of 0.5, a 0.02 second frame advances game time by 0.01; unscaled time and
    // the device clock still get 0.02.
    _time.deltaTime = dt * _time.timeScale;
    _time.unscaledTime += dt;
    _time.time += _time.deltaTime;
    ++_time.frameCount;
    _deviceClock->onFrame(dt);

    dispatchInput();
    _mainThread.drain();
    _web->poll();
    // Starts run before the updates because updateComponents() skips a component that has not
    // started.
    _lifecycle.runPendingStarts();
    updateComponents(false, _time.deltaTime);
    _scheduler.advance(_time.deltaTime);
    _routines.resumeDue();
    _tweens->advance(_time.deltaTime);
    // Late updates come after the scheduler, routines and tweens, so they see the results of all
    // three for this frame.
    updateComponents(true, _time.deltaTime);
    // Removal waits until all component code of the frame has run, and precedes the scene load so
    // that requests against the old scene are settled first.
    destroyPending();
    applySceneLoad();
    _prefs->commitFrame();
}

bool Engine::quit() {
    if (_quitDone) return _quitSaved;
    // Set before the hooks run, so a component that calls quit() from its own hook returns at once
    // instead of recursing.
    _quitDone = true;
    forEachActiveComponent(FrameWalk::Stage::Any, [](Component& component) { component.onApplicationQuit(); });
    // Flushed after the hooks, so preferences they write are included; later calls return this
    // same result.
    _quitSaved = _prefs->flush();
    Log::flush();
    return _quitSaved;
}

void Engine::setPaused(bool paused) {
    forEachActiveComponent(FrameWalk::Stage::Any, [paused](Component& component) { component.onApplicationPause(paused); });
    // Saved on pausing only, after the components have had their chance to store state.
    if (paused) _prefs->flush();
}

template <class Visit>
void Engine::forEachActiveComponent(FrameWalk::Stage stage, Visit&& visit) {
    // The try block sits inside the visit, so one failing component does not keep the others from
    // their turn.
    _frameWalk.forEach(stage, *_sceneRoot, *_persistentRoot, [&](Component& component) {
        try {
            visit(component);
        } catch (const std::exception& e) {
            log().line("a component of '", component.object().name(), "' failed: ", e.what());
        }
    });
}

void Engine::updateComponents(bool late, double dt) {
    forEachActiveComponent(late ? FrameWalk::Stage::LateUpdate : FrameWalk::Stage::Update, [late, dt](Component& component) {
        if (!component._started) return;
        if (late) component.onLateUpdate(dt);
        else component.onUpdate(dt);
    });
}

void Engine::dispatchInput() {
    // Moves the back press into this frame and clears the request, so it is seen for one frame
    // only.
    _backThisFrame = std::exchange(_backPressed, false);
    _keyboard.beginFrame();
    InputField::RouteKeyboard(_keyboard);
    // Taken out of the member first: events queued by a tap handler wait for the next frame
    // instead of changing the list being walked.
    auto events = std::move(_pointerEvents);
    _pointerEvents.clear();
    for (const auto& event : events) {
        const Vec2 world = _screen.screenToWorld(event.screen);
        if (event.kind == PointerEvent::Kind::Down) {
            SceneObject* hit = TapRouter::topmostAt(roots(), world);
            // Held weakly and kept between frames, since the release may come later and the object
            // may be destroyed by then.
            _pressed = hit ? hit->weak_from_this() : std::weak_ptr<SceneObject>{};
        } else if (event.kind == PointerEvent::Kind::Up) {
            // A tap is a press and a release on the same element.
            auto pressed = _pressed.lock();
            _pressed.reset();
            if (pressed && !pressed->isDestroyed() && TapRouter::topmostAt(roots(), world) == pressed.get())
                TapRouter::tapObject(*pressed);
        }
    }
}

TapResult Engine::tapWorld(Vec2 world) { return TapRouter::tapAt(roots(), world); }

bool Engine::wheelWorld(Vec2 world, float steps) { return TapRouter::wheelAt(roots(), world, steps); }

// Only the last request of a frame counts: asking for 2 and then 3 loads 3.
void Engine::loadScene(int buildIndex) { _pendingScene = buildIndex; }

void Engine::applySceneLoad() {
    if (!_pendingScene) return;
    // Cleared before the build, so a scene that requests another load while being built has it
    // carried out at the end of the next frame.
    const int index = *std::exchange(_pendingScene, std::nullopt);
    const SceneDefinition* definition = _scenes.find(index);
    // An unknown index leaves the current scene untouched, because nothing has been torn down yet.
    if (!definition) {
        log().line("no scene is registered at build index ", index);
        return;
    }
    _lifecycle.tearDown(*_sceneRoot);
    _sceneRoot = std::make_shared<SceneObject>(*this, "Scene");
    _frameWalk.treeChanged();
    _sceneRoot->rect().size = _options.referenceResolution;
    _sceneRoot->rect().pivot = {0, 0};
    // Set before the build, so the index and name already describe the new scene while its objects
    // are made.
    _currentScene = index;
    _currentSceneName = definition->name;
    _lifecycle.beginBatch();
    try {
        definition->build(*_sceneRoot);
    } catch (const std::exception& e) {
        log().line("building scene '", definition->name, "' failed: ", e.what());
    }
    // Reached even when the build threw, so whatever was built is activated and the batch is
    // always closed after such an error.
    _lifecycle.activate(*_sceneRoot);
    _lifecycle.endBatch();
}

// Scene loads tear down only the scene root, so moving the object under the persistent root is
// what preserves it. Repeated calls change nothing.
void Engine::keepAcrossScenes(SceneObject& object) {
    if (object.isDescendantOf(*_persistentRoot)) return;
    object.setParent(*_persistentRoot, true);
}

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
    SceneObject& object = (parent ? *parent : *_sceneRoot).createChild(std::move(name));
    return object;
}

// Activation waits until the build is over. A failed build still returns the object with the parts
// made so far, and a template without a build function gives a bare object.
SceneObject& Engine::instantiate(const Template& prototype, SceneObject& parent) {
    _lifecycle.beginBatch();
    SceneObject& object = parent.createChild(prototype.name);
    try {
        if (prototype.build) prototype.build(object);
    } catch (const std::exception& e) {
        log().line("building template '", prototype.name, "' failed: ", e.what());
    }
    _lifecycle.activate(object);
    _lifecycle.endBatch();
    return object;
}

void Engine::destroy(SceneObject& object, double delay) {
    if (object.isDestroyed()) return;
    std::weak_ptr<SceneObject> weak = object.weak_from_this();
    if (delay > 0) {
        // Captures the weak pointer, so a pending delay neither keeps the object alive nor touches
        // one destroyed earlier.
        _scheduler.after(delay, [this, weak] {
            if (auto target = weak.lock()) destroy(*target);
        }, weak);
        return;
    }
    // Flagged at once, although the object stays in the tree until destroyPending() runs.
    object._destroyPending = true;
    _destroyQueue.push_back(std::move(weak));
}

void Engine::destroy(Component& component) {
    if (component.isDestroyed()) return;
    _componentDestroyQueue.push_back(component.weak_from_this());
}

void Engine::destroyPending() {
    // Tearing down may queue further destructions, so rounds repeat until both queues are empty.
    // Each round works on lists moved out of the members, which new requests can then fill freely.
    while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
        auto components = std::move(_componentDestroyQueue);
        _componentDestroyQueue.clear();
        for (auto& weak : components) {
            auto component = weak.lock();
            // Something queued twice, or already gone with its parent, is skipped here.
            if (!component || component->isDestroyed()) continue;
            _lifecycle.tearDown(*component);
            auto& list = component->object()._components;
            // The local shared pointer keeps the component alive past its removal from the list,
            // so it can still be asked whether the frame walk is affected.
            std::erase(list, component);
            if (component->mayBeWalked()) _frameWalk.treeChanged();
        }
        auto objects = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (auto& weak : objects) {
            auto object = weak.lock();
            if (!object || object->isDestroyed()) continue;
            _lifecycle.tearDown(*object);
            object->detachFromParent();
        }
    }
}

SceneObject* Engine::find(std::string_view path) { return findByPath(roots(), path); }

}  // namespace engine

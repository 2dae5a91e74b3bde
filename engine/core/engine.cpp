#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <iterator>

#include "engine/platform/log.h"
#include "engine/scene/asset_library.h"
#include "engine/scene/async_scene_load.h"
#include "engine/scene/load_error.h"
#include "engine/scene/prefab_template.h"
#include "engine/scene/reflection.h"
#include "engine/scene/scene_builder.h"

namespace tc {

namespace {

// A scene prepared in the background is read on a thread of its own. Emscripten 3.1.6's runtime
// without threads accepts a new thread and never runs it (the wait for it never ends), so the
// browser build reads the file when the load is activated instead.
#ifdef __EMSCRIPTEN__
constexpr std::launch kSceneReadPolicy = std::launch::deferred;
#else
constexpr std::launch kSceneReadPolicy = std::launch::async;
#endif

// Sums of frame times drift by a few ulps; a due time this close counts as reached.
constexpr double kTimeTolerance = 1e-7;
// Objects of an unloaded scene freed at the end of each frame: a fraction of a millisecond, so
// the biggest level is gone within half a second.
constexpr size_t kUnloadedFreedPerFrame = 256;

template <class T>
void EraseDead(std::vector<T*>& list) {
  std::erase_if(list, [](T* entry) { return !entry || !entry->Alive(); });
}

}  // namespace

Engine::Engine(Services services, EngineOptions options)
    : _services(services),
      _options(std::move(options)),
      _random(services.seed),
      _assets(std::make_unique<AssetLibrary>(_options.assetsFolder)),
      _routines([this] { return _time.time; }, [this] { return _time.frameCount; },
                [this](const std::string& message) { Log().Error(message); }) {
  _time.fixedDeltaTime = _options.fixedDeltaTime;
}

Engine::~Engine() {
  _routines.StopAll();
  _asyncLoads.clear();
  for (GameObject* root : RootObjects()) DestroyNow(*root);
  SweepDestroyed();
  _unloaded.clear();
  _prefabTemplates.clear();
  _keptScene.reset();
  // Modules go before the objects' memory, but after every object has been told it is gone.
  _moduleIndex.clear();
  _modules.clear();
}

void Engine::Frame(float realSeconds) {
  if (InputTap* tap = _input.Tap()) tap->FrameStarted(realSeconds, _screen);
  _time.unscaledDeltaTime = realSeconds;
  _time.unscaledTime += realSeconds;
  _time.deltaTime = _paused ? 0 : realSeconds * _time.timeScale;
  _time.time += _time.deltaTime;
  ++_time.frameCount;

  _inFrame = true;
  _input.BeginFrame();
  // Modules by index: a hook (a contact handler, say) may be the first to ask for a new module.
  for (size_t i = 0; i < _modules.size(); ++i) _modules[i]->OnInput();
  if (_paused) {
    RunEndOfFrame();
    _inFrame = false;
    return;
  }
  RunStarts();
  RunPhysicsSteps();
  RunUpdates(_updaters, &Behaviour::Update);
  RunDelayedCalls();
  _routines.StepDue();
  for (size_t i = 0; i < _modules.size(); ++i) _modules[i]->OnNavigationStep(_time.deltaTime);
  RunUpdates(_lateUpdaters, &Behaviour::LateUpdate);
  RunEndOfFrame();
  _inFrame = false;
}

EngineMoment Engine::Moment() const {
  return EngineMoment{_time, _physicsBacklog, _paused, _random.GetState(), _input.State()};
}

void Engine::ResumeFrom(const EngineMoment& moment) {
  _time = moment.time;
  _physicsBacklog = moment.physicsBacklog;
  _paused = moment.paused;
  _random = Random::FromState(moment.random);
  _input.Restore(moment.pointer);
}

void Engine::RunStarts() {
  if (_awaitingStart.empty()) return;
  // Behaviours added during a Start wait for the next frame.
  std::vector<Behaviour*> pending;
  pending.swap(_awaitingStart);
  for (Behaviour* behaviour : pending) {
    if (!behaviour->Alive()) continue;
    behaviour->_awaitingStart = false;
    // Switched off again since it was enabled: its next OnEnable queues it once more.
    if (behaviour->_started || !behaviour->IsActiveAndEnabled()) continue;
    behaviour->_started = true;
    behaviour->Start();
  }
}

void Engine::RunPhysicsSteps() {
  float step = _time.fixedDeltaTime;
  if (step <= 0) return;
  _physicsBacklog += _time.deltaTime;
  float frameDelta = _time.deltaTime;
  int steps = 0;
  while (_physicsBacklog + kTimeTolerance >= step && steps < _options.maxPhysicsStepsPerFrame) {
    _time.deltaTime = step;
    RunUpdates(_fixedUpdaters, &Behaviour::FixedUpdate);
    for (size_t i = 0; i < _modules.size(); ++i) _modules[i]->OnPhysicsStep(step);
    _physicsBacklog -= step;
    ++steps;
  }
  // A long stall is not made up for with a burst of steps.
  if (_physicsBacklog >= step) _physicsBacklog = 0;
  if (_physicsBacklog < 0) _physicsBacklog = 0;
  _time.deltaTime = frameDelta;
}

void Engine::RunUpdates(std::vector<Behaviour*>& list, void (Behaviour::*hook)()) {
  // By index: a hook may add behaviours, which land at the end and run from the next frame.
  size_t count = list.size();
  for (size_t i = 0; i < count; ++i) {
    Behaviour* behaviour = list[i];
    if (!behaviour->_started || !behaviour->IsActiveAndEnabled()) continue;
    (behaviour->*hook)();
  }
}

void Engine::RunDelayedCalls() {
  // Calls scheduled while this phase runs wait for the next frame, even with no delay.
  std::uint64_t watermark = _nextCallSequence;
  while (!_delayedCalls.empty()) {
    const DelayedCall& next = _delayedCalls.front();
    if (next.due > _time.time + kTimeTolerance || next.sequence >= watermark) break;
    std::pop_heap(_delayedCalls.begin(), _delayedCalls.end(), std::greater<DelayedCall>());
    DelayedCall call = std::move(_delayedCalls.back());
    _delayedCalls.pop_back();
    if (call.target) RunDelayedCall(call);
  }
}

void Engine::RunDelayedCall(const DelayedCall& call) {
  // A failing call is reported by name, as a failing routine is, and the frame goes on.
  try {
    (call.target.Get()->*call.method)();
  } catch (const std::exception& error) {
    Log().Error("delayed call '" + *call.name + "' on '" + call.target->GetGameObject().Path() +
                "' failed: " + error.what());
  } catch (...) {
    Log().Error("delayed call '" + *call.name + "' on '" + call.target->GetGameObject().Path() + "' failed");
  }
}

void Engine::RunEndOfFrame() {
  DestroyMarked();
  FreeUnloadedSlice();
  ActivateAllowedLoads();
  SwitchToRequestedScene();
}

void Engine::FreeUnloadedSlice() {
  size_t count = std::min(_unloaded.size(), kUnloadedFreedPerFrame);
  _unloaded.resize(_unloaded.size() - count);
}

void Engine::DestroyMarked() {
  std::vector<GameObject*> queue;
  queue.swap(_destroyQueue);
  for (GameObject* object : queue) DestroyNow(*object);
  SweepDestroyed();
}

void Engine::ActivateAllowedLoads() {
  // By index: a scene switched to may start loads of its own, looked at in this same pass.
  for (size_t i = 0; i < _asyncLoads.size();) {
    std::shared_ptr<AsyncSceneLoad> load = _asyncLoads[i];
    if (!load->allowSceneActivation) {
      ++i;
      continue;
    }
    _asyncLoads.erase(_asyncLoads.begin() + static_cast<std::ptrdiff_t>(i));
    ActivateLoad(*load);
  }
}

void Engine::ActivateLoad(AsyncSceneLoad& load) {
  try {
    SceneRead read = load._read.get();
    SwitchScene(StageScene(load._file, std::move(read.text), &read.document), load._sceneName);
  } catch (const LoadError& error) {
    load._error = error.what();
    Log().Error(std::string("scene '") + load._sceneName + "' was not loaded: " + error.what());
  }
  load._done = true;
}

void Engine::SwitchToRequestedScene() {
  if (_pendingSceneName.empty()) return;
  std::string name = std::exchange(_pendingSceneName, {});
  std::string error;
  if (!SwitchToScene(name, &error)) Log().Error("scene '" + name + "' was not loaded: " + error);
}

GameObject& Engine::CreateObject(std::string name, Node* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& created = *object;
  created._live = true;
  _objects.push_back(std::move(object));
  if (parent) {
    created.GetNode().SetParent(parent, false);
  } else {
    created.RefreshActiveInHierarchy();
  }
  return created;
}

void Engine::Destroy(GameObject& object) {
  if (object._destroyRequested) return;
  object._destroyRequested = true;
  _destroyQueue.push_back(&object);
}

void Engine::DontDestroyOnLoad(GameObject& object) {
  if (object.GetNode().Parent()) object.GetNode().SetParent(nullptr, true);
  object._survivesLoads = true;
}

std::vector<GameObject*> Engine::RootObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& object : _objects) {
    if (!object->GetNode().Parent() && object->_life.Alive()) roots.push_back(object.get());
  }
  return roots;
}

GameObject* Engine::Find(std::string_view path) const {
  if (path.starts_with('/')) path.remove_prefix(1);
  return FindByPath(path, RootObjects());
}

void Engine::LoadScene(std::string_view name) { _pendingSceneName = std::string(name); }

bool Engine::LoadSceneNow(std::string_view name, std::string* error) {
  // Tearing the scene down under a running phase would pull its objects from under the loop.
  if (_inFrame) {
    if (error)
      *error = "scene '" + std::string(name) + "' cannot be switched inside a frame; LoadScene does it at its end";
    return false;
  }
  return SwitchToScene(name, error);
}

bool Engine::SwitchToScene(std::string_view name, std::string* error) {
  try {
    SceneSource source = _assets->FindScene(name);
    SwitchScene(StageScene(source.file, AssetLibrary::ReadSceneText(source.file), nullptr), source.name);
    return true;
  } catch (const LoadError& failure) {
    if (error) *error = failure.what();
    return false;
  }
}

std::shared_ptr<AsyncSceneLoad> Engine::LoadSceneAsync(std::string_view name) {
  SceneSource source{std::string(name), {}};
  std::future<SceneRead> read;
  try {
    source = _assets->FindScene(name);
    read = std::async(kSceneReadPolicy, [file = source.file] {
      SceneRead made{AssetLibrary::ReadSceneText(file), {}};
      made.document = AssetLibrary::TranslateSceneText(made.text, file);
      return made;
    });
  } catch (const LoadError& error) {
    // A bad name fails at activation like any other bad scene.
    std::promise<SceneRead> failed;
    failed.set_exception(std::make_exception_ptr(error));
    read = failed.get_future();
  }
  auto load = std::make_shared<AsyncSceneLoad>(source.name, source.file.string(), std::move(read));
  _asyncLoads.push_back(load);
  return load;
}

StagedObjects Engine::StageScene(const std::filesystem::path& file, std::string text,
                                 const nlohmann::json* translated) {
  std::string key = file.string();
  if (_keptScene && _keptScene->file == key && _keptScene->text == text) return _keptScene->objects->Stamp(nullptr);
  SceneBuilder builder(*this, *_assets);
  StagedObjects built =
      builder.BuildScene(translated ? *translated : AssetLibrary::TranslateSceneText(text, file), key);
  ForgetKeptScene();
  if (!PrefabTemplate::CanKeep(built)) return built;
  _keptScene = KeptScene{std::move(key), std::move(text), std::make_unique<PrefabTemplate>(std::move(built))};
  return _keptScene->objects->Stamp(nullptr);
}

void Engine::ForgetKeptScene() {
  if (!_keptScene) return;
  StagedObjects kept = _keptScene->objects->Release();
  _keptScene.reset();
  for (auto& object : kept.objects) CutLinks(*object);
  std::move(kept.objects.begin(), kept.objects.end(), std::back_inserter(_unloaded));
}

void Engine::CutLinks(GameObject& object) {
  Node& node = object.GetNode();
  node.DetachFromParent();
  for (Node* child : node._children) child->_parent = nullptr;
  node._children.clear();
}

void Engine::SwitchScene(StagedObjects staged, const std::string& name) {
  // Built in full before anything is torn down: a bad scene leaves the running one as it was.
  UnloadScene();
  // The new scene's objects awake from here: a recording's level begins at this moment.
  if (InputTap* tap = _input.Tap()) tap->SceneStarting(name);
  _activeSceneName = name;
  Activate(std::move(staged));
  for (size_t i = 0; i < _modules.size(); ++i) _modules[i]->OnSceneActivated();
}

GameObject* Engine::Instantiate(std::string_view prefab, Node* parent) {
  auto kept = _prefabTemplates.find(prefab);
  if (kept != _prefabTemplates.end()) return Activate(kept->second->Stamp(parent));
  try {
    SceneBuilder builder(*this, *_assets);
    StagedObjects built = builder.BuildPrefab(prefab, parent);
    if (!PrefabTemplate::CanKeep(built)) return Activate(std::move(built));
    auto& made = _prefabTemplates[std::string(prefab)];
    made = std::make_unique<PrefabTemplate>(std::move(built));
    return Activate(made->Stamp(parent));
  } catch (const LoadError& error) {
    Log().Error(std::string("prefab '") + std::string(prefab) + "' was not instantiated: " + error.what());
    return nullptr;
  }
}

GameObject* Engine::Activate(StagedObjects staged) {
  if (staged.roots.empty()) return nullptr;
  GameObject* firstRoot = staged.roots.front();
  // Parented while still staged, so that nothing is told of it yet.
  for (GameObject* root : staged.roots) {
    if (staged.parent) root->GetNode().SetParent(staged.parent, false);
  }
  std::vector<GameObject*> objects;
  objects.reserve(staged.objects.size());
  for (auto& object : staged.objects) {
    object->_live = true;
    objects.push_back(object.get());
    for (auto& component : object->_components) Register(*component, component->Type()->hooks);
    _objects.push_back(std::move(object));
  }
  // Parents come before children in file order, so each sees its parent's final state.
  for (GameObject* object : objects) {
    const Node* parent = object->GetNode().Parent();
    object->_activeInHierarchy = object->_activeSelf && (!parent || parent->GetGameObject()._activeInHierarchy);
  }
  for (GameObject* object : objects) {
    if (object->_life.Alive() && object->_activeInHierarchy) AwakeAndEnable(*object);
  }
  return firstRoot;
}

void Engine::AddLiveComponent(Component& component, HookMask hooks) {
  Register(component, hooks);
  GameObject& object = component.GetGameObject();
  if (!object._activeInHierarchy) return;
  AwakeOnce(component);
  if (component._enabled && object._activeInHierarchy) CallEnable(component);
}

const std::vector<Component*>& Engine::CandidatesOf(const std::type_info& type, bool (*isA)(Component*)) const {
  auto [entry, added] = _candidates.try_emplace(std::type_index(type));
  TypeCandidates& cached = entry->second;
  if (!added) return cached.components;
  cached.isA = isA;
  _candidateListsOf.clear();
  // The first search after a level loads meets thousands of components of a few dozen types:
  // each concrete type is cast once, the rest are found by the address of their type's record.
  std::unordered_map<const std::type_info*, bool> typeIsA;
  for (Component* component : _components) {
    if (!component) continue;
    auto [known, first] = typeIsA.try_emplace(&typeid(*component));
    if (first) known->second = isA(component);
    if (known->second) cached.components.push_back(component);
  }
  return cached.components;
}

void Engine::Register(Component& component, HookMask hooks) {
  component._creationId = _nextCreationId++;
  _components.push_back(&component);
  for (TypeCandidates* cached : CandidateListsOf(component)) cached->components.push_back(&component);
  if (hooks == kHookNone) return;
  auto* behaviour = component.AsBehaviour();
  if (!behaviour) return;
  if (hooks & kHookUpdate) _updaters.push_back(behaviour);
  if (hooks & kHookFixedUpdate) _fixedUpdaters.push_back(behaviour);
  if (hooks & kHookLateUpdate) _lateUpdaters.push_back(behaviour);
}

const std::vector<Engine::TypeCandidates*>& Engine::CandidateListsOf(Component& component) {
  auto [entry, added] = _candidateListsOf.try_emplace(&typeid(component));
  if (added) {
    for (auto& [type, cached] : _candidates) {
      if (cached.isA(&component)) entry->second.push_back(&cached);
    }
  }
  return entry->second;
}

void Engine::AwakeAndEnable(GameObject& object) {
  // By index: an Awake may add components to its own object.
  for (size_t i = 0; i < object._components.size(); ++i) {
    Component& component = *object._components[i];
    AwakeOnce(component);
    // An Awake may have switched the object (or this component) off again.
    if (!object._activeInHierarchy) return;
    if (component._enabled) CallEnable(component);
  }
}

void Engine::AwakeOnce(Component& component) {
  if (component._awoken) return;
  component._awoken = true;
  component.Awake();
}

void Engine::NotifyActivation(GameObject& object, bool active) {
  if (active) {
    AwakeAndEnable(object);
    return;
  }
  for (size_t i = 0; i < object._components.size(); ++i) {
    Component& component = *object._components[i];
    CallDisable(component);
    if (auto* behaviour = component.AsBehaviour()) _routines.StopAllOf(*behaviour);
  }
}

void Engine::CallEnable(Component& component) {
  if (component._enabledCalled) return;
  component._enabledCalled = true;
  component.OnEnable();
  // Only behaviours that are on wait for Start, so inactive ones cost a frame nothing.
  auto* behaviour = component.AsBehaviour();
  if (!behaviour || behaviour->_started || behaviour->_awaitingStart) return;
  behaviour->_awaitingStart = true;
  _awaitingStart.push_back(behaviour);
}

void Engine::CallDisable(Component& component) {
  if (!component._enabledCalled) return;
  component._enabledCalled = false;
  component.OnDisable();
}

void Engine::ScheduleCall(Behaviour& target, std::string_view name, float delay, Behaviour::Method method) {
  auto knownName = _callNames.find(name);
  if (knownName == _callNames.end()) knownName = _callNames.emplace(name).first;
  _delayedCalls.push_back(
      DelayedCall{_time.time + delay, _nextCallSequence++, Ref<Behaviour>(target), method, &*knownName});
  std::push_heap(_delayedCalls.begin(), _delayedCalls.end(), std::greater<DelayedCall>());
}

void Engine::DestroyNow(GameObject& object) {
  if (!object._life.Alive()) return;
  // Marked first: a routine that its own OnDisable or OnDestroy starts would outlive it.
  object._destroyRequested = true;
  // Children first, so that each is told before the parent it hangs from goes.
  std::vector<Node*> children = object.GetNode().Children();
  for (Node* child : children) DestroyNow(child->GetGameObject());
  for (auto& component : object._components) CallDisable(*component);
  for (auto& component : object._components) {
    if (component->_awoken) component->OnDestroy();
  }
  for (auto& component : object._components) {
    if (auto* behaviour = component->AsBehaviour()) _routines.StopAllOf(*behaviour);
    component->_life.End();
  }
  object._activeInHierarchy = false;
  object._life.End();
  _needsSweep = true;
}

void Engine::UnloadScene() {
  for (GameObject* root : RootObjects()) {
    if (!root->_survivesLoads) DestroyNow(*root);
  }
  SweepDestroyed(Freeing::Later);
}

void Engine::SweepDestroyed(Freeing freeing) {
  if (!_needsSweep) return;
  _needsSweep = false;
  EraseDead(_components);
  for (auto& [type, cached] : _candidates) EraseDead(cached.components);
  EraseDead(_updaters);
  EraseDead(_fixedUpdaters);
  EraseDead(_lateUpdaters);
  EraseDead(_awaitingStart);
  std::erase_if(_destroyQueue, [](GameObject* object) { return !object->_life.Alive(); });
  // Cut the links between dead objects and to the living first: they are freed in no set order.
  for (auto& object : _objects) {
    if (!object->_life.Alive()) CutLinks(*object);
  }
  auto dead = std::stable_partition(_objects.begin(), _objects.end(),
                                    [](const std::unique_ptr<GameObject>& object) { return object->_life.Alive(); });
  if (freeing == Freeing::Later) std::move(dead, _objects.end(), std::back_inserter(_unloaded));
  _objects.erase(dead, _objects.end());
}

}  // namespace tc

// Engine: owns the objects of the running scene, runs the frame, and loads scenes and prefabs.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/engine_module.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/routine.h"
#include "engine/core/services.h"
#include "engine/core/time.h"
#include "engine/platform/random.h"

namespace tc {

class AssetLibrary;
class AsyncSceneLoad;
class PrefabTemplate;
struct StagedObjects;

// What a frame carries over from the frames before it besides the objects: the clocks, the physics
// step's backlog, the pause, the random sequence and the pointer. A replay that begins at a level
// starts the engine from the moment its recording began.
struct EngineMoment {
  Time time;
  double physicsBacklog = 0;
  bool paused = false;
  Random::State random = Random(1).GetState();
  PointerState pointer;
};

struct EngineOptions {
  std::filesystem::path assetsFolder;
  float fixedDeltaTime = 0.02f;
  // A slow frame runs at most this many physics steps; the rest of the backlog is dropped.
  int maxPhysicsStepsPerFrame = 8;
};

class Engine {
 public:
  Engine(Services services, EngineOptions options);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // One frame of `realSeconds` of real time.
  void Frame(float realSeconds);

  const Time& GetTime() const { return _time; }
  void SetTimeScale(float scale) { _time.timeScale = scale; }
  void SetFixedDeltaTime(float seconds) { _time.fixedDeltaTime = seconds; }
  // A paused engine still reads input (the UI hears touches) and ends its frames (destroying,
  // switching scenes), but game time stands still and nothing updates, steps or moves.
  void SetPaused(bool paused) { _paused = paused; }
  bool Paused() const { return _paused; }
  Input& GetInput() { return _input; }
  const Screen& GetScreen() const { return _screen; }
  void SetScreen(Screen screen) { _screen = screen; }
  Random& GetRandom() { return _random; }
  // Between frames only (the first scene of a run may come after the resume).
  EngineMoment Moment() const;
  void ResumeFrom(const EngineMoment& moment);
  const Services& GetServices() const { return _services; }
  Logger& Log() const { return *_services.log; }
  KeyValueStore& Store() const { return *_services.store; }
  AssetLibrary& Assets() { return *_assets; }

  // Objects. A new object is active; with a parent it is placed at the parent's origin.
  GameObject& CreateObject(std::string name, Node* parent = nullptr);
  // Marks the object and its children; they go at the end of the frame.
  void Destroy(GameObject& object);
  void DontDestroyOnLoad(GameObject& object);
  // Root objects of the running scene and of the survivors, in creation order.
  std::vector<GameObject*> RootObjects() const;
  // An object by absolute path ("/HUD/Canvas"), active or not.
  GameObject* Find(std::string_view path) const;

  // Every active and enabled component of type T, in creation order.
  template <class T>
  std::vector<T*> FindAll() const {
    const std::vector<Component*>& candidates = CandidatesOf(typeid(T), &IsA<T>);
    // One allocation, not one per doubling: the renderer asks for a level's thousand renderers.
    std::vector<T*> found;
    found.reserve(candidates.size());
    for (Component* component : candidates) {
      if (component->IsActiveAndEnabled()) found.push_back(static_cast<T*>(component));
    }
    return found;
  }
  // The same components walked in place, with no list of their own: for queries made every frame.
  // The loop must not create components of type T.
  template <class T>
  class ActiveRange;
  template <class T>
  ActiveRange<T> EachActive() const {
    return ActiveRange<T>(CandidatesOf(typeid(T), &IsA<T>));
  }
  template <class T>
  T* FindFirst() const {
    for (Component* component : CandidatesOf(typeid(T), &IsA<T>)) {
      if (component->IsActiveAndEnabled()) return static_cast<T*>(component);
    }
    return nullptr;
  }

  // Scenes, by name (assets/scenes/<name>.json, assets/levels/<name>.level) or by the path of a
  // scene file; see AssetLibrary::FindScene.
  // Replaces the running scene at the end of this frame.
  void LoadScene(std::string_view name);
  // Loads now, outside any frame (the first scene of a run). False with a message on bad input,
  // or when called from inside a frame; the running scene then stays as it was.
  bool LoadSceneNow(std::string_view name, std::string* error);
  // Prepares the scene in the background; it replaces the running one at the end of the frame in
  // which its activation is allowed.
  std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(std::string_view name);
  const std::string& ActiveSceneName() const { return _activeSceneName; }

  // Prefabs, by name: assets/prefabs/<name>.json. Null (and a log line) on bad input.
  GameObject* Instantiate(std::string_view prefab, Node* parent = nullptr);

  // A subsystem, created the first time anyone asks for it.
  template <class T>
  T& Module() {
    auto found = _moduleIndex.find(std::type_index(typeid(T)));
    if (found != _moduleIndex.end()) return static_cast<T&>(*found->second);
    auto created = std::make_unique<T>(*this);
    T& module = *created;
    _moduleIndex.emplace(std::type_index(typeid(T)), created.get());
    _modules.push_back(std::move(created));
    return module;
  }
  template <class T>
  T* FindModule() const {
    auto found = _moduleIndex.find(std::type_index(typeid(T)));
    return found == _moduleIndex.end() ? nullptr : static_cast<T*>(found->second);
  }

  RoutineRunner& Routines() { return _routines; }
  size_t PendingDelayedCalls() const { return _delayedCalls.size(); }

 private:
  friend class GameObject;
  friend class Behaviour;
  friend class Component;
  friend class AsyncSceneLoad;

  // Every registered component that is a T, in creation order, active or not: worked out on the
  // first search for T and kept up to date as components come and go, so a search costs only its
  // own matches.
  const std::vector<Component*>& CandidatesOf(const std::type_info& type, bool (*isA)(Component*)) const;
  template <class T>
  static bool IsA(Component* component) {
    return dynamic_cast<T*>(component) != nullptr;
  }

  struct DelayedCall {
    double due = 0;
    std::uint64_t sequence = 0;
    Ref<Behaviour> target;
    Behaviour::Method method = nullptr;
    // One of _callNames.
    const std::string* name = nullptr;
    bool operator>(const DelayedCall& other) const {
      return due != other.due ? due > other.due : sequence > other.sequence;
    }
  };

  // Frame phases, in order.
  void RunStarts();
  void RunPhysicsSteps();
  void RunUpdates(std::vector<Behaviour*>& list, void (Behaviour::*hook)());
  void RunDelayedCalls();
  void RunDelayedCall(const DelayedCall& call);
  void RunEndOfFrame();
  // The end of frame's steps, in order.
  void DestroyMarked();
  void ActivateAllowedLoads();
  void ActivateLoad(AsyncSceneLoad& load);
  void SwitchToRequestedScene();

  // Lifecycle plumbing used by GameObject and Component.
  void AddLiveComponent(Component& component, HookMask hooks);
  void Register(Component& component, HookMask hooks);
  // Makes built objects live and awakes the active ones, in file order; returns the first root.
  GameObject* Activate(StagedObjects staged);
  bool SwitchToScene(std::string_view name, std::string* error);
  // The scene's objects, staged: copies of those built before from this very text of the file, else
  // built now, from `translated` when the text has been turned into scene JSON already.
  StagedObjects StageScene(const std::filesystem::path& file, std::string text, const nlohmann::json* translated);
  void SwitchScene(StagedObjects staged, const std::string& name);
  void NotifyActivation(GameObject& object, bool active);
  void AwakeAndEnable(GameObject& object);
  void AwakeOnce(Component& component);
  void CallEnable(Component& component);
  void CallDisable(Component& component);
  void ScheduleCall(Behaviour& target, std::string_view name, float delay, Behaviour::Method method);
  void DestroyNow(GameObject& object);
  void UnloadScene();
  // Dead objects leave the engine's lists; their memory is freed now, or a slice a frame (`Later`).
  enum class Freeing { Now, Later };
  void SweepDestroyed(Freeing freeing = Freeing::Now);
  void FreeUnloadedSlice();

  Services _services;
  EngineOptions _options;
  Time _time;
  Input _input;
  Screen _screen;
  Random _random;
  std::unique_ptr<AssetLibrary> _assets;
  RoutineRunner _routines;

  std::vector<std::unique_ptr<GameObject>> _objects;
  // The objects of the scene unloaded last, told they are gone and cut loose from everything, whose
  // memory is freed a slice a frame: freeing a big level's thousands at once stalled the first
  // frame of the next one.
  std::vector<std::unique_ptr<GameObject>> _unloaded;
  // Everything registered, in creation order; destroyed entries are null until the sweep.
  std::vector<Component*> _components;
  std::vector<Behaviour*> _updaters;
  std::vector<Behaviour*> _fixedUpdaters;
  std::vector<Behaviour*> _lateUpdaters;
  std::vector<Behaviour*> _awaitingStart;
  std::uint64_t _nextCreationId = 1;
  struct TypeCandidates {
    bool (*isA)(Component*) = nullptr;
    std::vector<Component*> components;
  };
  mutable std::unordered_map<std::type_index, TypeCandidates> _candidates;
  // For each concrete component type seen, the lists of _candidates it joins: a level registers
  // thousands of components of a few types, and asking each one every search type was a cast apiece.
  // Keyed by the type's record rather than its index, whose hash reads the type's whole name: a
  // type seen through two records only gets two equal entries.
  mutable std::unordered_map<const std::type_info*, std::vector<TypeCandidates*>> _candidateListsOf;
  const std::vector<TypeCandidates*>& CandidateListsOf(Component& component);
  bool _needsSweep = false;
  bool _inFrame = false;
  bool _paused = false;

  // A heap, earliest first (std::greater), from which the due call is moved out rather than copied.
  std::vector<DelayedCall> _delayedCalls;
  std::uint64_t _nextCallSequence = 0;
  // Every delayed call's name, kept once: a few names are scheduled again and again.
  std::set<std::string, std::less<>> _callNames;
  double _physicsBacklog = 0;

  std::vector<GameObject*> _destroyQueue;
  std::string _activeSceneName;
  std::string _pendingSceneName;
  std::vector<std::shared_ptr<AsyncSceneLoad>> _asyncLoads;
  // Prefabs instantiated before, kept built so that the next instances are copies.
  std::map<std::string, std::unique_ptr<PrefabTemplate>, std::less<>> _prefabTemplates;
  // The scene file loaded last, by its path, with the text it was built from and a copy of what it
  // built: a lost level loads again as a copy. One only, so memory does not grow over a cycle. The
  // engine reads each prefab once, so the text alone decides.
  struct KeptScene {
    std::string file;
    std::string text;
    std::unique_ptr<PrefabTemplate> objects;
  };
  std::optional<KeptScene> _keptScene;
  // The kept copy goes with the unloaded scene's objects, freed over the next frames.
  void ForgetKeptScene();
  // Unlinks an object from its parent and children, so that a set of them is freed in any order.
  static void CutLinks(GameObject& object);

  std::vector<std::unique_ptr<EngineModule>> _modules;
  std::unordered_map<std::type_index, EngineModule*> _moduleIndex;
};

template <class T>
class Engine::ActiveRange {
 public:
  explicit ActiveRange(const std::vector<Component*>& candidates) : _candidates(candidates) {}

  class Iterator {
   public:
    using Position = std::vector<Component*>::const_iterator;
    Iterator(Position at, Position end) : _at(at), _end(end) { SkipInactive(); }
    T* operator*() const { return static_cast<T*>(*_at); }
    Iterator& operator++() {
      ++_at;
      SkipInactive();
      return *this;
    }
    bool operator!=(const Iterator& other) const { return _at != other._at; }

   private:
    void SkipInactive() {
      while (_at != _end && !(*_at)->IsActiveAndEnabled()) ++_at;
    }
    Position _at;
    Position _end;
  };
  Iterator begin() const { return Iterator(_candidates.begin(), _candidates.end()); }
  Iterator end() const { return Iterator(_candidates.end(), _candidates.end()); }

 private:
  const std::vector<Component*>& _candidates;
};

}  // namespace tc

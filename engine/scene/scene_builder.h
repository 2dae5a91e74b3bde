// SceneBuilder: turns scene and prefab JSON into objects that are not yet running, resolving
// prefabs, overrides and references. Any fault stops the whole build with one LoadError.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/scene/field_codec.h"

namespace tc {

class AssetLibrary;
class Engine;

// Objects built but not yet running, depth first in file order.
struct StagedObjects {
  std::vector<std::unique_ptr<GameObject>> objects;
  std::vector<GameObject*> roots;
  // Where a prefab instance goes when it starts running.
  Node* parent = nullptr;
  // Whether any field refers to an object in a way a copy of these objects cannot repeat: a
  // prefab's references may reach into the running scene.
  bool holdsReferences = false;
  // A scene's fields that named objects of the scene, each with the objects it named in the order
  // it asked for them: a copy reads the field again and points it at the copies.
  struct ReferenceRead {
    const Component* component;
    std::string field;
    nlohmann::json value;
    std::vector<const GameObject*> targets;
  };
  std::vector<ReferenceRead> referenceReads;
};

class SceneBuilder {
 public:
  SceneBuilder(Engine& engine, AssetLibrary& assets) : _engine(engine), _assets(assets) {}

  // `file` names the document in messages.
  StagedObjects BuildScene(const nlohmann::json& scene, const std::string& file);
  // Absolute paths in a prefab's references resolve among the running scene's objects.
  StagedObjects BuildPrefab(std::string_view prefab, Node* parent);

 private:
  // A prefab's root starts the prefab's own relative paths and is named for its instance.
  enum class Role { SceneObject, PrefabRoot };

  // An entry of "objects" or "children": an object of this file, or a prefab instance.
  GameObject& BuildObject(const nlohmann::json& description, GameObject* parent, const std::string& parentPath,
                          int depth);
  GameObject& BuildDescribedObject(const nlohmann::json& description, GameObject* parent, const std::string& parentPath,
                                   int depth);
  GameObject& BuildPrefabRoot(const nlohmann::json& document, GameObject* parent, const std::string& parentPath,
                              int depth, const std::string& name);
  void CheckObjectShape(const nlohmann::json& description, int depth);
  GameObject& BuildOwnObject(const nlohmann::json& description, GameObject* parent, const std::string& parentPath,
                             const std::string& name, int depth, Role role);
  GameObject& BuildPrefabInstance(const nlohmann::json& description, GameObject* parent, const std::string& parentPath,
                                  int depth);
  // The prefab's document, refused when it is already being built further up (a cycle).
  const nlohmann::json& PrefabDocument(const std::string& prefab);
  GameObject& NewObject(std::string name, GameObject* parent);
  void ApplyCommonKeys(const nlohmann::json& description, GameObject& object);
  void AddComponents(const nlohmann::json& list, GameObject& object);
  // Sets fields on components the object already has (a prefab instance's overrides).
  void OverrideComponents(const nlohmann::json& list, GameObject& target);
  // Checks the shape of a "components" list and hands each entry and its type name on.
  void ForEachComponentEntry(const nlohmann::json& list,
                             const std::function<void(const nlohmann::json&, const std::string&)>& visit);
  void ApplyOverrides(const nlohmann::json& overrides, GameObject& instanceRoot);
  void ApplyOverride(const nlohmann::json& override, GameObject& instanceRoot);
  void ReadFields(const nlohmann::json& fields, Component& component, bool overriding);
  std::string ReadName(const nlohmann::json& description, const std::string& parentPath);
  void BuildChildren(const nlohmann::json& description, GameObject& object, const std::string& path, int depth);
  // With `keepReads`, each resolved reference is noted in the build's referenceReads.
  void ResolveReferences(const std::vector<GameObject*>& absoluteRoots, bool keepReads);
  void KeepReferenceRead(const LoadContext::PendingReference& reference, const GameObject& target);
  void ValidateComponents();
  static void CheckKeys(const nlohmann::json& description, std::initializer_list<const char*> allowed,
                        LoadContext& context);

  Engine& _engine;
  AssetLibrary& _assets;
  LoadContext _context;
  StagedObjects _staged;
  std::vector<std::string> _prefabStack;
  // Components whose type checks itself, with where they were read, for the message.
  struct PendingValidation {
    const Component* component;
    std::string file;
    std::string objectPath;
  };
  std::vector<PendingValidation> _toValidate;
  // The value of the reference read noted last, to tell it from a later read of the same field.
  const nlohmann::json* _lastKeptValue = nullptr;
};

}  // namespace tc

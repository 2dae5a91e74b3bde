#include "engine/scene/scene_builder.h"

#include "engine/core/engine.h"
#include "engine/scene/asset_library.h"
#include "engine/scene/reflection.h"
#include "engine/scene/scene_limits.h"

namespace tc {

namespace {

GameObject* ResolvePath(std::string_view path, GameObject* relativeRoot, const std::vector<GameObject*>& roots) {
  if (path.starts_with('/')) return FindByPath(path.substr(1), roots);
  // In a scene file there is no prefab root: relative paths start at the scene root.
  if (!relativeRoot) return FindByPath(path, roots);
  if (path.empty() || path == ".") return relativeRoot;
  Node* node = relativeRoot->GetNode().Find(path);
  return node ? &node->GetGameObject() : nullptr;
}

}  // namespace

StagedObjects SceneBuilder::BuildScene(const nlohmann::json& scene, const std::string& file) {
  _context = LoadContext{};
  _context.engine = &_engine;
  _context.file = file;
  _staged = StagedObjects{};
  _toValidate.clear();
  try {
    if (!scene.is_object()) _context.Fail("a scene is a JSON object with an \"objects\" array");
    CheckKeys(scene, {"name", "objects"}, _context);
    if (!scene.contains("objects") || !scene["objects"].is_array()) _context.Fail("a scene needs an \"objects\" array");
    for (const nlohmann::json& description : scene["objects"]) {
      _staged.roots.push_back(&BuildObject(description, nullptr, "", 0, nullptr));
    }
    ResolveReferences(_staged.roots);
    ValidateComponents();
  } catch (const nlohmann::json::exception& error) {
    _context.Fail(error.what());
  }
  return std::move(_staged);
}

StagedObjects SceneBuilder::BuildPrefab(std::string_view prefab, Node* parent) {
  _context = LoadContext{};
  _context.engine = &_engine;
  _staged = StagedObjects{};
  _staged.parent = parent;
  _toValidate.clear();
  try {
    nlohmann::json instance = {{"prefab", std::string(prefab)}};
    _staged.roots.push_back(&BuildPrefabInstance(instance, nullptr, "", 0));
    ResolveReferences(_engine.RootObjects());
    ValidateComponents();
  } catch (const nlohmann::json::exception& error) {
    _context.Fail(error.what());
  }
  return std::move(_staged);
}

GameObject& SceneBuilder::BuildObject(const nlohmann::json& description, GameObject* parent,
                                      const std::string& parentPath, int depth, const std::string* nameOverride) {
  _context.objectPath = parentPath;
  _context.field = parentPath.empty() && !nameOverride ? "objects" : "children";
  if (depth > kDeepestNesting)
    _context.Fail("objects are nested too deeply (more than " + std::to_string(kDeepestNesting) + " levels)");
  if (!description.is_object())
    _context.Fail("an object description is a JSON object, found " + detail::JsonKind(description));
  if (description.contains("prefab")) return BuildPrefabInstance(description, parent, parentPath, depth);

  std::string name = nameOverride ? *nameOverride : ReadName(description, parentPath);
  std::string path = parentPath + "/" + name;
  _context.objectPath = path;
  _context.field.clear();
  CheckKeys(description, {"name", "tag", "active", "position", "rotation", "scale", "components", "children"},
            _context);
  GameObject& object = NewObject(name, parent);
  // A prefab's own relative paths start at its root, which exists only from here on.
  if (nameOverride) _context.relativeRoot = &object;
  ApplyCommonKeys(description, object);
  if (description.contains("components")) AddComponents(description["components"], object);
  BuildChildren(description, object, path, depth);
  return object;
}

std::string SceneBuilder::ReadName(const nlohmann::json& description, const std::string& parentPath) {
  // Paths name objects, so a name must be one step of a path.
  _context.field = "name";
  if (!description.contains("name") || !description["name"].is_string()) {
    _context.objectPath = parentPath + "/?";
    _context.Fail("an object needs a \"name\" string");
  }
  std::string name = description["name"].get<std::string>();
  if (name.empty() || name == "." || name.find('/') != std::string::npos) {
    _context.objectPath = parentPath + "/?";
    _context.Fail("an object name is not empty, not \".\" and has no '/': \"" + name + "\"");
  }
  return name;
}

GameObject& SceneBuilder::BuildPrefabInstance(const nlohmann::json& description, GameObject* parent,
                                              const std::string& parentPath, int depth) {
  _context.field = "prefab";
  if (!description["prefab"].is_string()) _context.Fail("\"prefab\" names a prefab with a string");
  std::string prefab = description["prefab"].get<std::string>();
  std::string givenName = description.contains("name") ? ReadName(description, parentPath) : std::string();
  _context.objectPath = parentPath + "/" + (givenName.empty() ? prefab : givenName);
  CheckKeys(description, {"prefab", "name", "tag", "active", "position", "rotation", "scale", "overrides", "children"},
            _context);
  _context.field = "prefab";
  for (const std::string& open : _prefabStack) {
    if (open != prefab) continue;
    std::string chain;
    for (const std::string& link : _prefabStack) chain += link + " -> ";
    _context.Fail("prefab cycle: " + chain + prefab);
  }
  const nlohmann::json* document = nullptr;
  try {
    document = &_assets.Prefab(prefab);
  } catch (const LoadError& error) {
    _context.Fail(std::string("prefab '") + prefab + "': " + error.what());
  }

  // Only where the enclosing file stands is kept; the pending references carry on.
  std::string outerFile = std::exchange(_context.file, _assets.PrefabPath(prefab).string());
  GameObject* outerRelativeRoot = _context.relativeRoot;
  std::string outerField = _context.field;

  // Named as the instance says, else as the prefab's root says, else after the prefab.
  std::string name = givenName;
  if (name.empty() && document->is_object() && document->contains("name")) name = ReadName(*document, parentPath);
  if (name.empty()) name = prefab;

  _prefabStack.push_back(prefab);
  GameObject& root = BuildObject(*document, parent, parentPath, depth, &name);
  _prefabStack.pop_back();

  // The instance's own keys and overrides are the enclosing file's, relative to the instance.
  _context.file = outerFile;
  _context.objectPath = parentPath + "/" + name;
  _context.relativeRoot = &root;
  ApplyCommonKeys(description, root);
  if (description.contains("overrides")) {
    const nlohmann::json& overrides = description["overrides"];
    if (!overrides.is_array()) _context.Fail("\"overrides\" is an array");
    for (const nlohmann::json& override : overrides) ApplyOverride(override, root);
  }
  _context.relativeRoot = outerRelativeRoot;
  BuildChildren(description, root, parentPath + "/" + name, depth);
  _context.field = outerField;
  return root;
}

GameObject& SceneBuilder::NewObject(std::string name, GameObject* parent) {
  // Prefabs that instance each other many times over multiply quickly: stop before memory runs out.
  if (_staged.objects.size() >= kMostObjectsPerLoad)
    _context.Fail("more than " + std::to_string(kMostObjectsPerLoad) + " objects in one load");
  auto object = std::make_unique<GameObject>(_engine, std::move(name));
  GameObject& created = *object;
  if (parent) created.GetNode().SetParent(&parent->GetNode(), false);
  _staged.objects.push_back(std::move(object));
  return created;
}

void SceneBuilder::ApplyCommonKeys(const nlohmann::json& description, GameObject& object) {
  auto read = [&](const char* key, auto& value) {
    auto found = description.find(key);
    if (found == description.end()) return false;
    _context.field = key;
    FieldCodec<std::remove_reference_t<decltype(value)>>::Read(*found, value, _context);
    return true;
  };
  std::string tag;
  if (read("tag", tag)) object.SetTag(tag);
  bool active = true;
  if (read("active", active)) object._activeSelf = active;
  Node& node = object.GetNode();
  Vec3 vector{0};
  if (read("position", vector)) node.SetLocalPosition(vector);
  if (read("rotation", vector)) node.SetLocalEulerAngles(vector);
  if (read("scale", vector)) node.SetLocalScale(vector);
  _context.field.clear();
}

void SceneBuilder::AddComponents(const nlohmann::json& list, GameObject& object) {
  ForEachComponentEntry(list, [&](const nlohmann::json& entry, const std::string& typeName) {
    const TypeInfo* type = ComponentRegistry::Global().Find(typeName);
    if (!type) _context.Fail("unknown component type '" + typeName + "'");
    Component& component = object.AttachStaged(type->create(), *type);
    ReadFields(entry, component, false);
    if (type->validate) _toValidate.push_back(PendingValidation{&component, _context.file, _context.objectPath});
  });
}

void SceneBuilder::OverrideComponents(const nlohmann::json& list, GameObject& target) {
  ForEachComponentEntry(list, [&](const nlohmann::json& entry, const std::string& typeName) {
    Component* existing = nullptr;
    for (const auto& component : target.Components()) {
      if (component->Type() && component->Type()->name == typeName) {
        existing = component.get();
        break;
      }
    }
    if (!existing) _context.Fail("this object has no " + typeName + " to override");
    ReadFields(entry, *existing, true);
  });
}

void SceneBuilder::ForEachComponentEntry(const nlohmann::json& list,
                                         const std::function<void(const nlohmann::json&, const std::string&)>& visit) {
  _context.field = "components";
  if (!list.is_array()) _context.Fail("\"components\" is an array");
  for (const nlohmann::json& entry : list) {
    _context.field = "components";
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      _context.Fail("each component is an object with a \"type\" string");
    }
    visit(entry, entry["type"].get<std::string>());
  }
  _context.field.clear();
}

void SceneBuilder::ReadFields(const nlohmann::json& fields, Component& component, bool overriding) {
  const TypeInfo& type = *component.Type();
  for (const auto& [key, value] : fields.items()) {
    if (key == "type") continue;
    _context.field = type.name + "." + key;
    const FieldInfo* field = type.FindField(key);
    if (!field) _context.Fail("unknown field");
    // An override replaces a value, and with it the references the old value was waiting for.
    if (overriding) _context.ForgetPendingOf(&component, key);
    _context.currentComponent = &component;
    _context.currentField = key;
    field->read(component, value, _context);
  }
  _context.currentComponent = nullptr;
  _context.currentField.clear();
  _context.field.clear();
}

void SceneBuilder::ApplyOverride(const nlohmann::json& override, GameObject& instanceRoot) {
  _context.field = "overrides";
  if (!override.is_object()) _context.Fail("each override is an object with a \"path\"");
  CheckKeys(override, {"path", "tag", "active", "position", "rotation", "scale", "components"}, _context);
  if (!override.contains("path") || !override["path"].is_string()) _context.Fail("an override needs a \"path\" string");
  std::string path = override["path"].get<std::string>();
  GameObject* target = ResolvePath(path, &instanceRoot, {});
  if (!target) _context.Fail("no object at '" + path + "' in this prefab instance");
  std::string instancePath = _context.objectPath;
  _context.objectPath = instancePath + (path == "." ? "" : "/" + path);
  ApplyCommonKeys(override, *target);
  if (override.contains("components")) OverrideComponents(override["components"], *target);
  _context.objectPath = instancePath;
  _context.field.clear();
}

void SceneBuilder::BuildChildren(const nlohmann::json& description, GameObject& object, const std::string& path,
                                 int depth) {
  if (!description.contains("children")) return;
  const nlohmann::json& children = description["children"];
  if (!children.is_array()) {
    _context.objectPath = path;
    _context.field = "children";
    _context.Fail("\"children\" is an array");
  }
  for (const nlohmann::json& child : children) BuildObject(child, &object, path, depth + 1, nullptr);
}

void SceneBuilder::ResolveReferences(const std::vector<GameObject*>& absoluteRoots) {
  // Every object exists now; each reference is resolved in the order it was read, so a value
  // set by an override replaces the prefab's own.
  for (LoadContext::PendingReference& reference : _context.pending) {
    _context.file = reference.file;
    _context.objectPath = reference.objectPath;
    _context.field = reference.field;
    GameObject* target = ResolvePath(reference.path, reference.relativeRoot, absoluteRoots);
    if (!target) _context.Fail("no object at path '" + reference.path + "'");
    std::string error = reference.assign(target);
    if (!error.empty()) _context.Fail(error);
  }
  _context.pending.clear();
}

void SceneBuilder::ValidateComponents() {
  // Overrides have been applied by now, so each component is judged on its final values.
  for (const PendingValidation& entry : _toValidate) {
    const TypeInfo& type = *entry.component->Type();
    std::string problem = type.validate(*entry.component);
    if (problem.empty()) continue;
    _context.file = entry.file;
    _context.objectPath = entry.objectPath;
    _context.field = type.name;
    _context.Fail(problem);
  }
  _toValidate.clear();
}

void SceneBuilder::CheckKeys(const nlohmann::json& description, std::initializer_list<const char*> allowed,
                             LoadContext& context) {
  for (const auto& [key, value] : description.items()) {
    bool known = false;
    for (const char* name : allowed) known = known || key == name;
    if (!known) {
      context.field = key;
      context.Fail("unknown key");
    }
  }
}

}  // namespace tc

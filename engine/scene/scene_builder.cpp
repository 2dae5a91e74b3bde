/*
 * Builds staged game objects from a scene's or a prefab's JSON. Descriptions are walked depth
 * first: an object is created, gets its common keys and components, then its children, while a
 * prefab instance builds the prefab's document before laying its own keys, overrides and children
 * on top. References wait in _context.pending until every object exists; they are resolved then,
 * and components are validated last. _context also carries the file, object path and field for
 * error messages, and _staged owns the objects built so far. Both are reset when a build starts,
 * so builds cannot overlap.
 */
#include "engine/scene/scene_builder.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/scene/asset_library.h"
#include "engine/scene/reflection.h"
#include "engine/scene/scene_limits.h"

namespace tc {

namespace {

// Returns null when nothing is found. "/Room/Lamp" is looked up among the given roots without its
// leading slash; "../Lamp" with Desk as the relative root moves to Desk's parent and finds Lamp
// there. Climbing from an object without a parent gives null as well.
GameObject* ResolvePath(std::string_view path, GameObject* relativeRoot, const std::vector<GameObject*>& roots) {
  if (path.starts_with('/')) return FindByPath(path.substr(1), roots);
  // In a scene file there is no prefab root: relative paths start at the scene root.
  if (!relativeRoot) return FindByPath(path, roots);
  // Leading "../" steps climb above the root: a prefab's override points a nested instance at
  // that instance's siblings, wherever the prefab itself is placed.
  Node* from = &relativeRoot->GetNode();
  while (path.starts_with("../")) {
    from = from->Parent();
    if (!from) return nullptr;
    path.remove_prefix(3);
  }
  if (path.empty() || path == ".") return &from->GetGameObject();
  Node* node = from->Find(path);
  return node ? &node->GetGameObject() : nullptr;
}

// Whether any reference is a path from the scene's roots rather than inside its prefab.
bool NeedsSceneRoots(const std::vector<LoadContext::PendingReference>& references) {
  return std::any_of(references.begin(), references.end(), [](const LoadContext::PendingReference& reference) {
    return reference.path.starts_with('/') || !reference.relativeRoot;
  });
}

}  // namespace

// References with absolute paths are resolved among the staged roots, not the engine's objects.
// Validation has to follow that step, since Validate may depend on resolved references. JSON
// exceptions go through Fail, so they come out as the loader's own kind of error.
StagedObjects SceneBuilder::BuildScene(const nlohmann::json& scene, const std::string& file) {
  _context = LoadContext{};
  _context.engine = &_engine;
  _context.file = file;
  _staged = StagedObjects{};
  _toValidate.clear();
  _lastKeptValue = nullptr;
  try {
    if (!scene.is_object()) _context.Fail("a scene is a JSON object with an \"objects\" array");
    CheckKeys(scene, {"name", "objects"}, _context);
    if (!scene.contains("objects") || !scene["objects"].is_array()) _context.Fail("a scene needs an \"objects\" array");
    for (const nlohmann::json& description : scene["objects"]) {
      _staged.roots.push_back(&BuildObject(description, nullptr, "", 0));
    }
    ResolveReferences(_staged.roots, /*keepReads=*/true);
    ValidateComponents();
  } catch (const nlohmann::json::exception& error) {
    _context.Fail(error.what());
  }
  return std::move(_staged);
}

// A one-key instance description sends the prefab down the same path as a nested instance. The
// root is built without a parent, and `parent` is just noted in the result, so a "../" path that
// climbs out of the prefab finds nothing.
StagedObjects SceneBuilder::BuildPrefab(std::string_view prefab, Node* parent) {
  _context = LoadContext{};
  _context.engine = &_engine;
  _staged = StagedObjects{};
  _staged.parent = parent;
  _toValidate.clear();
  try {
    nlohmann::json instance = {{"prefab", std::string(prefab)}};
    _staged.roots.push_back(&BuildPrefabInstance(instance, nullptr, "", 0));
    // Has to be read before ResolveReferences empties the pending list. No reference reads are
    // kept here, so PrefabTemplate::CanKeep must refuse a build that had any.
    _staged.holdsReferences = !_context.pending.empty();
    // Listing the roots walks every object, and a level spawns hundreds of pieces.
    ResolveReferences(NeedsSceneRoots(_context.pending) ? _engine.RootObjects() : std::vector<GameObject*>{},
                      /*keepReads=*/false);
    ValidateComponents();
  } catch (const nlohmann::json::exception& error) {
    _context.Fail(error.what());
  }
  return std::move(_staged);
}

// A "source" string is put in front of a LoadError from inside the object. Sources nest: a failure
// under source "b" within an object of source "a" reads "a: b: ...".
GameObject& SceneBuilder::BuildObject(const nlohmann::json& description, GameObject* parent,
                                      const std::string& parentPath, int depth) {
  auto at = _context.At(parentPath, parentPath.empty() ? "objects" : "children");
  CheckObjectShape(description, depth);
  auto source = description.find("source");
  if (source == description.end()) return BuildDescribedObject(description, parent, parentPath, depth);
  if (!source->is_string()) {
    auto atSource = _context.AtField("source");
    _context.Fail("\"source\" names a place with a string");
  }
  // An object made from another file (a map's mark) is reported at its place there, which is
  // where its author can mend it, whatever went wrong inside its prefab.
  try {
    return BuildDescribedObject(description, parent, parentPath, depth);
  } catch (const LoadError& error) {
    throw LoadError(source->get<std::string>() + ": " + error.what());
  }
}

GameObject& SceneBuilder::BuildDescribedObject(const nlohmann::json& description, GameObject* parent,
                                               const std::string& parentPath, int depth) {
  if (description.contains("prefab")) return BuildPrefabInstance(description, parent, parentPath, depth);
  return BuildOwnObject(description, parent, parentPath, ReadName(description, parentPath), depth, Role::SceneObject);
}

GameObject& SceneBuilder::BuildPrefabRoot(const nlohmann::json& document, GameObject* parent,
                                          const std::string& parentPath, int depth, const std::string& name) {
  auto at = _context.At(parentPath, "children");
  CheckObjectShape(document, depth);
  // A prefab may itself be an instance of another one, named as that instance says.
  if (document.contains("prefab")) return BuildPrefabInstance(document, parent, parentPath, depth);
  return BuildOwnObject(document, parent, parentPath, name, depth, Role::PrefabRoot);
}

// Depth is 0 for a root and grows by one per "children" step, inside prefabs too, which bounds the
// recursion. A prefab's root keeps the depth of its instance.
void SceneBuilder::CheckObjectShape(const nlohmann::json& description, int depth) {
  if (depth > kDeepestNesting)
    _context.Fail("objects are nested too deeply (more than " + std::to_string(kDeepestNesting) + " levels)");
  if (!description.is_object())
    _context.Fail("an object description is a JSON object, found " + detail::JsonKind(description));
}

// The order matters: components need the object to attach to, and a prefab's relative root must be
// set before component fields are read, because the paths in those fields start from it.
GameObject& SceneBuilder::BuildOwnObject(const nlohmann::json& description, GameObject* parent,
                                         const std::string& parentPath, const std::string& name, int depth, Role role) {
  std::string path = parentPath + "/" + name;
  auto at = _context.At(path);
  CheckKeys(description, {"name", "tag", "active", "position", "rotation", "scale", "components", "children", "source"},
            _context);
  GameObject& object = NewObject(name, parent);
  // A prefab's own relative paths start at its root, which exists only from here on.
  if (role == Role::PrefabRoot) _context.relativeRoot = &object;
  ApplyCommonKeys(description, object);
  if (description.contains("components")) AddComponents(description["components"], object);
  BuildChildren(description, object, path, depth);
  return object;
}

// The name is not known yet, so errors are placed at "/?". ResolvePath would take a name like
// "Hall/Door" for two steps, and "." for the starting object.
std::string SceneBuilder::ReadName(const nlohmann::json& description, const std::string& parentPath) {
  // Paths name objects, so a name must be one step of a path.
  auto at = _context.At(parentPath + "/?", "name");
  if (!description.contains("name") || !description["name"].is_string()) {
    _context.Fail("an object needs a \"name\" string");
  }
  std::string name = description["name"].get<std::string>();
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) {
    _context.Fail("an object name is not empty, not \".\" or \"..\" and has no '/': \"" + name + "\"");
  }
  return name;
}

// The prefab's document is built first, in its own file; the instance's keys are applied
// afterwards and so win over the prefab's. The instance's "children" come after its overrides, so
// an override cannot reach them. The document is held by reference while nested prefabs are
// fetched, so the asset library must keep earlier documents in place.
GameObject& SceneBuilder::BuildPrefabInstance(const nlohmann::json& description, GameObject* parent,
                                              const std::string& parentPath, int depth) {
  auto atPrefabKey = _context.AtField("prefab");
  if (!description["prefab"].is_string()) _context.Fail("\"prefab\" names a prefab with a string");
  std::string prefab = description["prefab"].get<std::string>();
  std::string givenName = description.contains("name") ? ReadName(description, parentPath) : std::string();
  auto atInstance = _context.At(parentPath + "/" + (givenName.empty() ? prefab : givenName), "prefab");
  CheckKeys(description,
            {"prefab", "name", "tag", "active", "position", "rotation", "scale", "overrides", "children", "source"},
            _context);
  const nlohmann::json& document = PrefabDocument(prefab);

  GameObject* root = nullptr;
  std::string name = givenName;
  {
    // Only where the enclosing file stands changes; the pending references carry on.
    auto inPrefab = _context.InFile(_assets.PrefabPath(prefab).string());
    // Named as the instance says, else as the prefab's root says, else after the prefab.
    if (name.empty() && document.is_object() && document.contains("name")) name = ReadName(document, parentPath);
    if (name.empty()) name = prefab;
    // Open only while the prefab's own document is built. A Crate instance in a scene may thus
    // have another Crate among its "children", while a Crate inside Crate's document is a cycle.
    _prefabStack.push_back(prefab);
    root = &BuildPrefabRoot(document, parent, parentPath, depth, name);
    _prefabStack.pop_back();
  }
  std::string path = parentPath + "/" + name;
  {
    // The instance's own keys and overrides are the enclosing file's, relative to the instance.
    auto atRoot = _context.At(path);
    _context.relativeRoot = root;
    ApplyCommonKeys(description, *root);
    if (description.contains("overrides")) ApplyOverrides(description["overrides"], *root);
  }
  BuildChildren(description, *root, path, depth);
  return *root;
}

// With A and B open, a request for A fails with "prefab cycle: A -> B -> A". The depth limit alone
// would not end a chain of prefab roots, as depth does not grow there.
const nlohmann::json& SceneBuilder::PrefabDocument(const std::string& prefab) {
  for (const std::string& open : _prefabStack) {
    if (open != prefab) continue;
    std::string chain;
    for (const std::string& link : _prefabStack) chain += link + " -> ";
    _context.Fail("prefab cycle: " + chain + prefab);
  }
  try {
    return _assets.Prefab(prefab);
  } catch (const LoadError& error) {
    _context.Fail(std::string("prefab '") + prefab + "': " + error.what());
  }
}

// _staged owns the object from here on, and the returned reference stays valid while the list
// grows, because the list holds pointers. A parent is created before its children and so precedes
// them in the list, which PrefabTemplate::Stamp relies on. Exactly kMostObjectsPerLoad objects are
// still accepted.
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

// A missing key leaves the object as it is, which lets the same code serve new objects, instances
// and overrides. The type of the variable passed in picks the codec, such as Vec3 for "position".
void SceneBuilder::ApplyCommonKeys(const nlohmann::json& description, GameObject& object) {
  auto read = [&](const char* key, auto& value) {
    auto found = description.find(key);
    if (found == description.end()) return false;
    auto at = _context.AtField(key);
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
}

void SceneBuilder::AddComponents(const nlohmann::json& list, GameObject& object) {
  ForEachComponentEntry(list, [&](const nlohmann::json& entry, const std::string& typeName) {
    const TypeInfo* type = ComponentRegistry::Global().Find(typeName);
    if (!type) _context.Fail("unknown component type '" + typeName + "'");
    Component& component = object.AttachStaged(type->create(), *type);
    ReadFields(entry, component, false);
    // The file and object path are stored too, because the context has moved on by the time
    // ValidateComponents reports a problem.
    if (type->validate) _toValidate.push_back(PendingValidation{&component, _context.file, _context.objectPath});
  });
}

// Picks the first component whose type name equals the entry's; a derived type does not match its
// base's name. Validation needs no new entry, as AddComponents has already listed the component if
// its type validates.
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
  auto at = _context.AtField("components");
  if (!list.is_array()) _context.Fail("\"components\" is an array");
  for (const nlohmann::json& entry : list) {
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
      _context.Fail("each component is an object with a \"type\" string");
    }
    visit(entry, entry["type"].get<std::string>());
  }
}

// nlohmann::json keeps object keys sorted, so fields are read in key order, not as the file lists
// them. The current component, field and value tie a reference asked for during a read to its
// field, which ForgetPendingOf and KeepReferenceRead depend on. They are cleared at the end so
// that later references are not credited to the last field.
void SceneBuilder::ReadFields(const nlohmann::json& fields, Component& component, bool overriding) {
  const TypeInfo& type = *component.Type();
  for (const auto& [key, value] : fields.items()) {
    if (key == "type") continue;
    auto at = _context.AtField(type.name + "." + key);
    const FieldInfo* field = type.FindField(key);
    if (!field) _context.Fail("unknown field");
    // An override replaces a value, and with it the references the old value was waiting for.
    if (overriding) _context.ForgetPendingOf(&component, key);
    _context.currentComponent = &component;
    _context.currentField = key;
    _context.currentValue = &value;
    field->read(component, value, _context);
  }
  _context.currentComponent = nullptr;
  _context.currentField.clear();
  _context.currentValue = nullptr;
}

void SceneBuilder::ApplyOverrides(const nlohmann::json& overrides, GameObject& instanceRoot) {
  if (!overrides.is_array()) _context.Fail("\"overrides\" is an array");
  for (const nlohmann::json& override : overrides) ApplyOverride(override, instanceRoot);
}

// Changes an object that already exists: "name" and "children" are not among the allowed keys.
// Errors are placed at the target, so in the instance "/Room/Desk" the path "Lamp" is reported as
// "/Room/Desk/Lamp", and "." as "/Room/Desk".
void SceneBuilder::ApplyOverride(const nlohmann::json& override, GameObject& instanceRoot) {
  auto at = _context.AtField("overrides");
  if (!override.is_object()) _context.Fail("each override is an object with a \"path\"");
  CheckKeys(override, {"path", "tag", "active", "position", "rotation", "scale", "components"}, _context);
  if (!override.contains("path") || !override["path"].is_string()) _context.Fail("an override needs a \"path\" string");
  std::string path = override["path"].get<std::string>();
  GameObject* target = ResolvePath(path, &instanceRoot, {});
  if (!target) _context.Fail("no object at '" + path + "' in this prefab instance");
  auto atTarget = _context.At(_context.objectPath + (path == "." ? "" : "/" + path), "overrides");
  ApplyCommonKeys(override, *target);
  if (override.contains("components")) OverrideComponents(override["components"], *target);
}

void SceneBuilder::BuildChildren(const nlohmann::json& description, GameObject& object, const std::string& path,
                                 int depth) {
  if (!description.contains("children")) return;
  const nlohmann::json& children = description["children"];
  if (!children.is_array()) {
    auto at = _context.At(path, "children");
    _context.Fail("\"children\" is an array");
  }
  for (const nlohmann::json& child : children) BuildObject(child, &object, path, depth + 1);
}

void SceneBuilder::ResolveReferences(const std::vector<GameObject*>& absoluteRoots, bool keepReads) {
  // Every object exists now; each reference is resolved in the order it was read, so a value
  // set by an override replaces the prefab's own.
  for (LoadContext::PendingReference& reference : _context.pending) {
    // Puts back the file, object and field of the original read, so a failure is reported where
    // the path was written.
    auto inFile = _context.InFile(reference.file);
    auto at = _context.At(reference.objectPath, reference.field);
    GameObject* target = ResolvePath(reference.path, reference.relativeRoot, absoluteRoots);
    if (!target) _context.Fail("no object at path '" + reference.path + "'");
    std::string error = reference.assign(target);
    if (!error.empty()) _context.Fail(error);
    if (keepReads) KeepReferenceRead(reference, *target);
  }
  _context.pending.clear();
}

// Groups the references of one field read, so that PrefabTemplate can ask for them again. A field
// listing "/A" and "/B" gives two calls with the same component, field and value address: the
// first opens an entry, the second adds its target, leaving A and B in order. The JSON behind
// ownerValue must still be alive at this point.
void SceneBuilder::KeepReferenceRead(const LoadContext::PendingReference& reference, const GameObject& target) {
  // A reference read outside a component's field cannot be read again.
  if (!reference.ownerComponent || !reference.ownerValue) {
    _staged.holdsReferences = true;
    return;
  }
  // The references a field read asked for follow each other: it was read once, then resolved.
  auto& reads = _staged.referenceReads;
  bool sameRead = !reads.empty() && reads.back().component == reference.ownerComponent &&
                  reads.back().field == reference.ownerField && _lastKeptValue == reference.ownerValue;
  if (!sameRead) {
    reads.push_back(
        {static_cast<const Component*>(reference.ownerComponent), reference.ownerField, *reference.ownerValue, {}});
    _lastKeptValue = reference.ownerValue;
  }
  reads.back().targets.push_back(&target);
}

// The first problem ends the load, so problems in later components are not reported with it.
void SceneBuilder::ValidateComponents() {
  // Overrides have been applied by now, so each component is judged on its final values.
  for (const PendingValidation& entry : _toValidate) {
    const TypeInfo& type = *entry.component->Type();
    std::string problem = type.validate(*entry.component);
    if (problem.empty()) continue;
    auto inFile = _context.InFile(entry.file);
    auto at = _context.At(entry.objectPath, type.name);
    _context.Fail(problem);
  }
  _toValidate.clear();
}

// A misspelt key such as "postion" stops the load instead of being ignored. Of several unknown
// keys, the first in sorted order is named.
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

// Loading scenes and prefabs: fields, references, events, overrides, and the one clear message
// every kind of bad input stops with.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/runner/headless_runner.h"
#include "engine/scene/async_scene_load.h"
#include "tests/engine/scene/scene_components.h"
#include "tests/engine/scene/scene_files.h"

namespace tc {

namespace {

// Writes small scenes and prefabs to a temporary assets folder, loads them through a headless
// runner and checks the objects, the probes' journal and the log. The fixture builds the runner on
// first use, and its Load turns a result into one string, "ok" or the error text, which good and
// bad cases alike compare. DumpScene flattens a running scene to JSON so that two loads can be
// compared whole, and a table of broken scenes drives one parameterized test. The later tests
// cover when a switch takes effect: survivors, freed memory, requests made inside a frame and
// background loads. The journal is static, so tests clear it just before the step they judge.
constexpr const char* kCratePrefab = R"({"name": "Crate", "tag": "Box", "children": [
    {"name": "Lid", "position": [0, 1, 0], "components": [{"type": "SceneMarker"}]}],
  "components": [{"type": "SceneProbe", "_target": "Lid", "_node": ".", "_speed": 2}]})";

// GoogleTest makes a new fixture for each test, so the assets folder and the runner start afresh.
// What carries over is process-wide: the probes' statics and the kept prefab trees.
class SceneLoad : public testing::Test {
 protected:
  SceneLoad() {
    SceneProbe::Journal().clear();
    // The static outlives a test. Starting from -1, which no stepped frame reports, keeps a number
    // left by an earlier test from passing for this one's.
    SceneProbe::LastLateUpdateFrame() = -1;
    _assets.WritePrefab("Crate", kCratePrefab);
  }
  // Created on first use, so a test can drop `_runner` and get a new engine over the same folder
  // from its next call. The log sink is replaced along with it, so `_log` holds the messages of
  // the current runner and stays null until this has run once.
  HeadlessRunner& Runner() {
    if (!_runner) {
      RunnerOptions options;
      options.assetsFolder = _assets.Path();
      _runner = std::make_unique<HeadlessRunner>(options);
      _log = std::make_shared<MemoryLogSink>();
      _runner->GetPlatform().Log().AddSink(_log);
    }
    return *_runner;
  }
  Engine& GetEngine() { return Runner().GetEngine(); }
  // Loads at once rather than at the end of a frame, so callers can inspect the new scene straight
  // after. On failure it returns the loader's message, which the tests search for fragments.
  std::string Load(const std::string& name) {
    std::string error;
    return Runner().LoadScene(name, &error) ? std::string("ok") : error;
  }
  // Gives null both when no object has the path and when the object there has no SceneProbe, so
  // callers assert on the result before they use it.
  SceneProbe* ProbeAt(const char* path) {
    GameObject* object = GetEngine().Find(path);
    return object ? object->GetComponent<SceneProbe>() : nullptr;
  }

  // Members are destroyed in reverse order, so the runner and its engine go before the folder they
  // load from.
  AssetsFolder _assets;
  std::unique_ptr<HeadlessRunner> _runner;
  std::shared_ptr<MemoryLogSink> _log;
};

TEST_F(SceneLoad, FieldsReferencesAndEventsLoadAndAwakeInFileOrder) {
  // A names "/B/C" before the file has described it, so references can be resolved only after the
  // objects exist. The first event binding carries an argument for Add, and the second has none
  // because Tap takes none.
  _assets.WriteScene("Main", R"({"name": "Main", "objects": [
    {"name": "A", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
     "components": [{"type": "SceneProbe", "_speed": 2.5, "_count": -3, "_label": "é", "_flag": true,
       "_offset": [1, 0, -1], "_tint": [1, 0.5, 0, 1], "_list": [1, 2, 3], "_mode": "Run",
       "_range": {"low": 1, "high": 4}, "_target": "/B/C", "_node": "B", "_partner": "/B/C",
       "_onTap": [{"target": "/B/C", "component": "SceneProbe", "method": "Add", "argument": 5},
                  {"target": "/A", "component": "SceneProbe", "method": "Tap"}]}]},
    {"name": "B", "children": [{"name": "C", "components": [{"type": "SceneProbe"}]}]},
    {"name": "Off", "active": false, "components": [{"type": "SceneProbe"}]}
  ]})");
  ASSERT_EQ(Load("Main"), "ok");
  EXPECT_EQ(GetEngine().ActiveSceneName(), "Main");
  SceneProbe* a = ProbeAt("/A");
  SceneProbe* c = ProbeAt("/B/C");
  ASSERT_TRUE(a && c);
  EXPECT_EQ(a->_speed, 2.5f);
  EXPECT_EQ(a->_count, -3);
  EXPECT_EQ(a->_label, "é");
  EXPECT_TRUE(a->_flag);
  EXPECT_EQ(a->_offset, Vec3(1, 0, -1));
  EXPECT_EQ(a->_tint, Color(1, 0.5f, 0, 1));
  EXPECT_EQ(a->_list, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(a->_mode, ProbeMode::Run);
  EXPECT_EQ(a->_range.high, 4);
  EXPECT_EQ(a->_target.Get(), &c->GetGameObject());
  EXPECT_EQ(a->_node.Get(), &GetEngine().Find("/B")->GetNode()) << "relative paths in a scene start at its root";
  EXPECT_EQ(a->_partner.Get(), c);
  GameObject& objectA = a->GetGameObject();
  EXPECT_TRUE(objectA.CompareTag("Player"));
  EXPECT_EQ(objectA.GetNode().LocalPosition(), Vec3(1, 2, 3));
  EXPECT_NEAR(objectA.GetNode().EulerAngles().y, 90, 1e-3);
  EXPECT_EQ(objectA.GetNode().LocalScale(), Vec3(2));

  // One Invoke runs both bindings: Add(5) takes C's count from its default 0 to 5, and Tap takes
  // A's `taps` from 0 to 1.
  a->_onTap.Invoke();
  EXPECT_EQ(c->_count, 5);
  EXPECT_EQ(a->taps, 1);
  // "+target" on A's entry shows its reference to the later C was already set when A awoke. C's
  // entry lacks it because the file gives C no target.
  EXPECT_EQ(SceneProbe::Journal(), (std::vector<std::string>{"/A.Awake+target", "/B/C.Awake"}))
      << "the inactive object does not awake";
  EXPECT_FALSE(GetEngine().Find("/Off")->ActiveInHierarchy());
}

TEST_F(SceneLoad, PrefabInstancesTakeOverridesAndResolveRelativeToTheirRoot) {
  // An override's "path" starts at the instance's root, with "." for the root itself. A reference
  // that begins with a slash starts at the scene's root instead, so "/Crate" in the second
  // instance means the first instance and not a part of its own.
  _assets.WriteScene("Main", R"({"objects": [
    {"prefab": "Crate", "position": [5, 0, 0]},
    {"prefab": "Crate", "name": "Second", "tag": "Loot",
     "overrides": [{"path": "Lid", "position": [0, 3, 0]},
                   {"path": ".", "components": [{"type": "SceneProbe", "_speed": 7, "_target": "/Crate"}]}],
     "children": [{"name": "Extra"}]}
  ]})");
  ASSERT_EQ(Load("Main"), "ok");
  SceneProbe* first = ProbeAt("/Crate");
  SceneProbe* second = ProbeAt("/Second");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->_target.Get(), GetEngine().Find("/Crate/Lid"));
  EXPECT_EQ(first->_node.Get(), &first->GetNode());
  EXPECT_EQ(first->_speed, 2);
  EXPECT_TRUE(first->GetGameObject().CompareTag("Box"));
  // The instance's position and the lid's own add up: (5, 0, 0) + (0, 1, 0) = (5, 1, 0). The lid
  // keeps the prefab's local place because only the second instance overrides it.
  EXPECT_EQ(GetEngine().Find("/Crate/Lid")->GetNode().Position(), Vec3(5, 1, 0));
  EXPECT_EQ(second->_speed, 7);
  EXPECT_EQ(second->_target.Get(), &first->GetGameObject()) << "an override's reference replaces the prefab's";
  EXPECT_TRUE(second->GetGameObject().CompareTag("Loot"));
  EXPECT_EQ(GetEngine().Find("/Second/Lid")->GetNode().LocalPosition(), Vec3(0, 3, 0));
  EXPECT_NE(GetEngine().Find("/Second/Extra"), nullptr);

  // At run time too, parented where asked; a bad prefab name gives null and a log line.
  GameObject* spawned = GetEngine().Instantiate("Crate", &GetEngine().Find("/Second")->GetNode());
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->Path(), "/Second/Crate");
  // The prefab's "Lid" must resolve inside the new crate. By now two other lids exist,
  // "/Crate/Lid" and "/Second/Lid", and either would be the wrong answer.
  EXPECT_EQ(spawned->GetComponent<SceneProbe>()->_target.Get(), GetEngine().Find("/Second/Crate/Lid"));
  EXPECT_EQ(GetEngine().Instantiate("Nowhere"), nullptr);
  EXPECT_TRUE(_log->Contains("prefab 'Nowhere' was not instantiated"));
}

// Everything a load makes, depth first: each object's place, tag, state and transform, each
// component's fields and its place in creation order, and whether each reference of a probe
// points at the running object of its path (not at a copy kept aside).
nlohmann::json DumpScene(Engine& engine) {
  nlohmann::json dump = nlohmann::json::array();
  // Creation ids differ from one load to the next, so they are recorded relative to the first
  // component visited: ids 40, 41, 43 and 90, 91, 93 both come out as 0, 1, 3. Zero here means no
  // component has been met yet.
  std::uint64_t firstId = 0;
  // An unset reference counts as running. A set one must be the very object found at its path, so
  // a path that is referenced has to be unique in the dumped scene; with duplicates the lookup
  // could return another object and report a false mismatch.
  auto isRunning = [&](const GameObject* target) { return !target || engine.Find(target->Path()) == target; };
  // A std::function rather than `auto`, because the lambda calls itself for the children and needs
  // a named type to capture.
  std::function<void(GameObject&)> visit = [&](GameObject& object) {
    const Node& node = object.GetNode();
    nlohmann::json entry = {{"path", object.Path()},
                            {"tag", object.Tag()},
                            {"active", object.ActiveSelf()},
                            {"position", detail::WriteVector<3>(node.LocalPosition())},
                            {"scale", detail::WriteVector<3>(node.LocalScale())},
                            {"euler", detail::WriteVector<3>(node.LocalEulerAngles())}};
    for (const auto& component : object.Components()) {
      if (!firstId) firstId = component->CreationId();
      nlohmann::json fields = {{"type", component->Type()->name}, {"created", component->CreationId() - firstId}};
      // Goes through the reflected fields, so a field added to a component's Reflect joins the
      // comparison by itself, while unreflected members such as `taps` stay out of it.
      for (const FieldInfo& field : component->Type()->fields) fields[field.name] = field.write(*component);
      if (auto* probe = dynamic_cast<const SceneProbe*>(component.get())) {
        // The written fields cannot show which object a pointer leads to, so that is checked
        // separately. The partner and the node are tested before they are followed, since either
        // may be unset.
        bool running = isRunning(probe->_target.Get()) &&
                       isRunning(probe->_partner ? &probe->_partner->GetGameObject() : nullptr) &&
                       isRunning(probe->_node ? &probe->_node->GetGameObject() : nullptr);
        for (const SceneEvent::Binding& binding : probe->_onTap.Bindings())
          running = running && isRunning(binding.target.Get());
        fields["referencesRunning"] = running;
      }
      // The key appears with the first component: indexing a missing key yields a null value,
      // which push_back turns into an array. An object without components therefore has no
      // "components" entry in either dump.
      entry["components"].push_back(fields);
    }
    // The parent goes in before its children, so the order of the array is part of what two dumps
    // compare, along with the paths.
    dump.push_back(entry);
    for (Node* child : node.Children()) visit(child->GetGameObject());
  };
  for (GameObject* root : engine.RootObjects()) visit(*root);
  return dump;
}

TEST_F(SceneLoad, ASceneLoadedAgainIsTheSameAsItsFirstBuildUntilItsFileChanges) {
  constexpr const char* kScene = R"({"objects": [
    {"name": "A", "tag": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "components": [{"type": "SceneProbe", "_speed": 2.5, "_label": "a", "_list": [1, 2], "_mode": "Run",
       "_range": {"low": 1}, "_target": "/B/C", "_node": "B", "_partner": "/Second",
       "_onTap": [{"target": "/B/C", "component": "SceneProbe", "method": "Add", "argument": 5},
                  {"target": "/A", "component": "SceneProbe", "method": "Tap"}]}]},
    {"name": "B", "children": [{"name": "C", "components": [{"type": "SceneProbe"}, {"type": "SceneMarker"}]}]},
    {"prefab": "Crate", "name": "Second", "active": false,
     "overrides": [{"path": ".", "components": [{"type": "SceneProbe", "_target": "/A", "_node": "Lid"}]}],
     "children": [{"prefab": "Crate"}]}
  ]})";
  // This scene mixes what a repeated load has to reproduce: references forward and across objects,
  // event bindings, an inactive prefab instance with an override, and a second instance nested
  // inside the first.
  _assets.WriteScene("Main", kScene);
  _assets.WriteScene("Other", R"({"objects": [{"name": "Other"}]})");
  ASSERT_EQ(Load("Main"), "ok");
  // Taken before the scene is touched. The changes that follow must not show in the second dump,
  // which they would if the reload reused the running objects or a copy that still shared state
  // with them.
  nlohmann::json first = DumpScene(GetEngine());
  // What the running scene does to itself is no part of the next load.
  Ref<SceneProbe> firstA = ProbeAt("/A");
  firstA->_speed = 99;
  GetEngine().Find("/B")->GetNode().SetLocalPosition(Vec3(7));
  Runner().Step();

  SceneProbe::Journal().clear();
  ASSERT_EQ(Load("Main"), "ok");
  EXPECT_FALSE(firstA) << "the first scene's objects are gone";
  nlohmann::json again = DumpScene(GetEngine());
  EXPECT_EQ(again, first) << "first:\n" << first.dump(1) << "\nagain:\n" << again.dump(1);
  // The old objects are destroyed before the new ones awake. The two crates have probes too but
  // leave no entries, because "Second" is inactive: they never awoke, so there is no OnDestroy to
  // hear.
  EXPECT_EQ(SceneProbe::Journal(),
            (std::vector<std::string>{"/A.OnDestroy", "/B/C.OnDestroy", "/A.Awake+target", "/B/C.Awake"}));
  SceneProbe* a = ProbeAt("/A");
  ASSERT_NE(a, nullptr);
  // The count is 5 and not 10, and `taps` is 1 and not 2, only if the bindings reach the reloaded
  // objects and those started from the file's values.
  a->_onTap.Invoke();
  EXPECT_EQ(ProbeAt("/B/C")->_count, 5);
  EXPECT_EQ(a->taps, 1);

  // Another scene between two loads of the same one changes nothing either.
  ASSERT_EQ(Load("Other"), "ok");
  ASSERT_EQ(Load("Main"), "ok");
  EXPECT_EQ(DumpScene(GetEngine()), first);

  // An edited file is built anew, and an edit back to the old text is too.
  std::string edited = kScene;
  // "2.5" occurs once in the text, as A's speed, and "3.5" is just as long. The file keeps its
  // size, so a change check that looked at size alone would miss the edit.
  edited.replace(edited.find("2.5"), 3, "3.5");
  _assets.WriteScene("Main", edited);
  ASSERT_EQ(Load("Main"), "ok");
  EXPECT_EQ(ProbeAt("/A")->_speed, 3.5f);
  _assets.WriteScene("Main", kScene);
  ASSERT_EQ(Load("Main"), "ok");
  EXPECT_EQ(DumpScene(GetEngine()), first);
}

TEST_F(SceneLoad, EachEngineReadsAPrefabAsItsFileStandsNow) {
  // Prefab trees are kept for the process; a file rewritten since (even to the same length at
  // once) is read again, and one broken since fails the load that needs it.
  _assets.WriteScene("Main", R"({"objects": [{"prefab": "Crate"}]})");
  // Dropping the runner leaves only process-wide state to carry over between calls. The lambda
  // returns the crate's speed as a whole number, such as "2", or the load's error text, so good
  // and broken prefabs are checked through one string.
  auto speedInAFreshEngine = [this]() -> std::string {
    _runner.reset();
    std::string loaded = Load("Main");
    if (loaded != "ok") return loaded;
    return std::to_string(static_cast<int>(ProbeAt("/Crate")->_speed));
  };
  EXPECT_EQ(speedInAFreshEngine(), "2");
  EXPECT_EQ(speedInAFreshEngine(), "2");
  std::string faster = kCratePrefab;
  // Eleven characters are swapped for eleven, so the rewritten prefab has the length of the old
  // one.
  faster.replace(faster.find("\"_speed\": 2"), 11, "\"_speed\": 5");
  _assets.WritePrefab("Crate", faster);
  EXPECT_EQ(speedInAFreshEngine(), "5");
  // The JSON breaks off inside the components list. The load must fail and name this file, even
  // though a good version of the same prefab was read moments before.
  _assets.WritePrefab("Crate", R"({"name": "Crate", "components": [)");
  EXPECT_NE(speedInAFreshEngine().find("Crate.json"), std::string::npos);
  // Putting the good text back must work again, so neither the failure nor the faster version may
  // stick.
  _assets.WritePrefab("Crate", kCratePrefab);
  EXPECT_EQ(speedInAFreshEngine(), "2");
}

TEST_F(SceneLoad, AnOuterPrefabPointsANestedInstanceAtItsSiblingsByClimbing) {
  // The override's references start at the crate, as every override's do; "../" climbs to the
  // shelf, whatever the shelf is called where it is placed.
  _assets.WritePrefab("Shelf", R"({"name": "Shelf", "children": [
    {"name": "Board", "components": [{"type": "SceneMarker"}]},
    {"prefab": "Crate", "overrides": [{"path": ".", "components": [
      {"type": "SceneProbe", "_target": "../Board", "_onTap": [{"target": "../Crate", "component": "SceneProbe",
       "method": "Tap"}]}]}]}]})");
  _assets.WriteScene("Main",
                     R"({"objects": [{"prefab": "Shelf", "name": "Left"}, {"prefab": "Shelf", "name": "Right"}]})");
  ASSERT_EQ(Load("Main"), "ok");
  // Both shelves are renamed in the scene, so a path that relied on the name "Shelf" would fail
  // here, and one that resolved against the wrong shelf would show in one of the two rounds.
  for (const char* shelf : {"/Left", "/Right"}) {
    SCOPED_TRACE(shelf);
    SceneProbe* probe = ProbeAt((std::string(shelf) + "/Crate").c_str());
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->_target.Get(), GetEngine().Find(std::string(shelf) + "/Board"));
    EXPECT_EQ(probe->_node.Get(), &probe->GetNode()) << "the crate's own references still start at the crate";
    probe->_onTap.Invoke();
    EXPECT_EQ(probe->taps, 1) << "a binding in the override calls its own shelf's crate";
  }

  // Climbing past the top of the scene finds nothing, and ".." is no name an object can take.
  _assets.WriteScene("TooHigh", R"({"objects": [{"prefab": "Crate", "overrides": [{"path": ".",
    "components": [{"type": "SceneProbe", "_target": "../../Crate"}]}]}]})");
  // From "/Crate" the first ".." reaches the scene's root and the second has nowhere to go. An
  // object named Crate does exist, so the refusal comes from the climb and not from a missing
  // name.
  EXPECT_NE(Load("TooHigh").find("no object at path '../../Crate'"), std::string::npos) << Load("TooHigh");
  _assets.WriteScene("Dots", R"({"objects": [{"name": ".."}]})");
  EXPECT_NE(Load("Dots").find("an object name is not empty"), std::string::npos) << Load("Dots");
}

TEST_F(SceneLoad, LaterInstancesOfAPrefabEqualTheFirstAndStandApart) {
  // No references: later instances are copies of the first build rather than new reads.
  _assets.WritePrefab("Piece", R"({"name": "Piece", "tag": "Part", "scale": [2, 1, 2], "children": [
      {"name": "Off", "active": false, "rotation": [0, 90, 0], "components": [{"type": "SceneMarker"}]}],
    "components": [{"type": "SceneProbe", "_speed": 3, "_label": "p", "_list": [4, 5], "_mode": "Run"}]})");
  _assets.WriteScene("Main", R"({"objects": [{"name": "Holder"}]})");
  ASSERT_EQ(Load("Main"), "ok");
  Node& holder = GetEngine().Find("/Holder")->GetNode();
  GameObject* first = GetEngine().Instantiate("Piece", &holder);
  ASSERT_NE(first, nullptr);
  // The first instance is changed before the others are made. If they were copied from it as it
  // stands, they would show the list 4, 5, 6 and a scale of 9 instead of the file's values.
  first->GetComponent<SceneProbe>()->_list.push_back(6);
  first->GetNode().SetLocalScale(Vec3(9));
  for (int i = 0; i < 2; ++i) {
    GameObject* later = GetEngine().Instantiate("Piece", &holder);
    ASSERT_NE(later, nullptr);
    EXPECT_NE(later, first);
    EXPECT_EQ(later->Path(), "/Holder/Piece");
    EXPECT_TRUE(later->CompareTag("Part"));
    EXPECT_EQ(later->GetNode().LocalScale(), Vec3(2, 1, 2)) << "as built, not as the first instance became";
    auto* probe = later->GetComponent<SceneProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->_speed, 3);
    EXPECT_EQ(probe->_label, "p");
    EXPECT_EQ(probe->_list, (std::vector<int>{4, 5}));
    EXPECT_EQ(probe->_mode, ProbeMode::Run);
    // Looked up through its parent node and found although it is inactive, so the inactive state,
    // the rotation and the component of a child are checked as well as those of the root.
    Node* off = later->GetNode().Find("Off");
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->GetGameObject().ActiveInHierarchy());
    EXPECT_NEAR(off->LocalEulerAngles().y, 90, 1e-3);
    EXPECT_NE(off->GetGameObject().GetComponent<SceneMarker>(), nullptr);
  }
  // Three instances, three awakes and three probes found: anything kept aside as a source for
  // copies must neither awake nor turn up in FindAll.
  EXPECT_EQ(SceneProbe::Journal(), (std::vector<std::string>(3, "/Holder/Piece.Awake"))) << "each instance awakes";
  EXPECT_EQ(GetEngine().FindAll<SceneProbe>().size(), 3u);

  // With references, each instance's own paths resolve inside it.
  GameObject* crate = GetEngine().Instantiate("Crate");
  GameObject* again = GetEngine().Instantiate("Crate");
  ASSERT_TRUE(crate && again);
  // Both crates have the same name, so a path from the scene's root could not tell their lids
  // apart. The expected lid is therefore looked up below the second instance itself.
  EXPECT_EQ(again->GetComponent<SceneProbe>()->_target.Get(), &again->GetNode().Find("Lid")->GetGameObject());
}

// One broken scene and what its error must mention. The fragments are searched for one by one, so
// the wording between them and their order are free to change.
struct BadCase {
  // Becomes part of the test's name, so it has to be unique in the table and made of letters,
  // digits or underscores.
  const char* name;
  // Null asks the test to generate a deeply nested scene instead, since that text is too long to
  // write out.
  const char* scene;
  // Fragments the message must hold: the file, the object path, the field, what is wrong.
  std::vector<std::string> expected;
};

// Opens `levels` objects, each inside the last one's children, then closes them in step. One level
// gives {"objects": [{"name": "N", "children": []}]}.
std::string DeepNesting(int levels) {
  std::string text = R"({"objects": [)";
  for (int i = 0; i < levels; ++i) text += R"({"name": "N", "children": [)";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text + "]}";
}

// Each row is meant to break one thing. A fault inside a prefab is reported under the prefab's own
// file but with the object's path in the scene, hence "Broken.json" with "/Holder/B/Inner". An
// object without a name shows as "?" in its path. 1e400 is well-formed JSON but lies beyond a
// double's largest value, about 1.8e308, so it must be refused rather than become infinity.
const std::vector<BadCase>& BadCases() {
  static const std::vector<BadCase> cases = {
      {"MalformedJson", R"({"objects": [{"name": "A"})", {"Bad.json", "not valid JSON"}},
      {"NotAnObject", R"([1, 2])", {"Bad.json", "(top level)", "a scene is a JSON object"}},
      {"NoObjects", R"({"name": "Bad"})", {"Bad.json", "needs an \"objects\" array"}},
      {"UnknownTopKey", R"({"objects": [], "extra": 1})", {"Bad.json", "extra", "unknown key"}},
      {"ObjectNotAnObject", R"({"objects": [3]})", {"Bad.json", "found a number"}},
      {"MissingName",
       R"({"objects": [{"name": "A", "children": [{"tag": "x"}]}]})",
       {"Bad.json", "/A/?", "needs a \"name\""}},
      {"UnknownObjectKey", R"({"objects": [{"name": "A", "colour": 1}]})", {"Bad.json", "/A", "colour", "unknown key"}},
      {"UnknownType",
       R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       {"Bad.json", "/A", "components", "unknown component type 'Nope'"}},
      {"UnknownField",
       R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "SceneProbe", "_nope": 1}]}]}]})",
       {"Bad.json", "/A/B", "SceneProbe._nope", "unknown field"}},
      {"WrongValueType",
       R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "_speed": "fast"}]}]})",
       {"Bad.json", "/A", "SceneProbe._speed", "expected a number, found a string"}},
      {"WrongVector",
       R"({"objects": [{"name": "A", "position": [1, 2]}]})",
       {"Bad.json", "/A", "position", "expected an array of 3 numbers"}},
      {"IntegerOutOfRange",
       R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "_count": 9999999999}]}]})",
       {"Bad.json", "/A", "SceneProbe._count", "out of range"}},
      {"NumberBeyondADouble",
       R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})",
       {"Bad.json", "/A", "position", "number out of range (1e400)"}},
      {"NegativeNumberBeyondADoubleInAComponent",
       R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "SceneProbe", "_speed": -1e999}]}]}]})",
       {"Bad.json", "/A/B", "SceneProbe._speed", "number out of range (-1e999)"}},
      {"WrongListElement",
       R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "_list": [1, "x"]}]}]})",
       {"Bad.json", "/A", "SceneProbe._list[1]", "expected an integer"}},
      {"UnknownEnumName",
       R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "_mode": "Fly"}]}]})",
       {"Bad.json", "/A", "SceneProbe._mode", "expected one of Idle, Run"}},
      {"UnknownStructField",
       R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "_range": {"mid": 1}}]}]})",
       {"Bad.json", "/A", "SceneProbe._range.mid", "unknown field"}},
      {"UnresolvedReference",
       R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "_target": "/Missing"}]}]})",
       {"Bad.json", "/A", "SceneProbe._target", "no object at path '/Missing'"}},
      {"ReferenceToMissingComponent",
       R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "_partner": "/B"}]}, {"name": "B"}]})",
       {"Bad.json", "/A", "SceneProbe._partner", "'/B' has no SceneProbe"}},
      {"EventUnknownMethod",
       R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe",
           "_onTap": [{"target": "/A", "component": "SceneProbe", "method": "Fly"}]}]}]})",
       {"Bad.json", "/A", "SceneProbe._onTap[0]", "no scene method 'Fly'"}},
      {"EventWrongArgument",
       R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe",
           "_onTap": [{"target": "/A", "component": "SceneProbe", "method": "Add", "argument": "x"}]}]}]})",
       {"Bad.json", "/A", "SceneProbe._onTap[0]", "wrong argument for SceneProbe.Add"}},
      {"EventTargetWithoutComponent",
       R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe",
           "_onTap": [{"target": "/B", "component": "SceneProbe", "method": "Tap"}]}]}, {"name": "B"}]})",
       {"Bad.json", "/A", "SceneProbe._onTap[0]", "'/B' has no SceneProbe"}},
      {"MissingPrefab", R"({"objects": [{"prefab": "Ghost"}]})", {"Bad.json", "prefab 'Ghost'", "Ghost.json"}},
      {"PrefabCycle", R"({"objects": [{"prefab": "Loop1"}]})", {"prefab cycle: Loop1 -> Loop2 -> Loop1"}},
      {"FaultInsidePrefab",
       R"({"objects": [{"name": "Holder", "children": [{"prefab": "Broken"}]}]})",
       {"Broken.json", "/Holder/B/Inner", "SceneProbe._flag", "expected true or false"}},
      {"OverrideOfMissingPath",
       R"({"objects": [{"prefab": "Crate", "overrides": [{"path": "Handle"}]}]})",
       {"Bad.json", "/Crate", "overrides", "no object at 'Handle'"}},
      {"OverrideWrongValue",
       R"({"objects": [{"prefab": "Crate", "overrides": [{"path": "Lid", "scale": "big"}]}]})",
       {"Bad.json", "/Crate/Lid", "scale", "expected an array of 3 numbers"}},
      {"OverrideOfMissingComponent",
       R"({"objects": [{"prefab": "Crate", "overrides": [{"path": "Lid", "components": [{"type": "SceneProbe"}]}]}]})",
       {"Bad.json", "/Crate/Lid", "components", "has no SceneProbe to override"}},
      {"TooDeep", nullptr, {"Bad.json", "nested too deeply"}},
  };
  return cases;
}

// SceneLoad already is a GoogleTest fixture, so only the parameter interface is added. That gives
// each row a new folder and runner.
class SceneLoadErrors : public SceneLoad, public testing::WithParamInterface<BadCase> {};

TEST_P(SceneLoadErrors, StopTheLoadWithOneMessageAndKeepTheRunningScene) {
  const BadCase& bad = GetParam();
  // The two prefabs contain each other, so expanding either would never end. They and the broken
  // prefab are written for each row, though few rows use them.
  _assets.WritePrefab("Loop1", R"({"name": "L", "children": [{"prefab": "Loop2"}]})");
  _assets.WritePrefab("Loop2", R"({"name": "L", "children": [{"prefab": "Loop1"}]})");
  _assets.WritePrefab("Broken", R"({"name": "B", "children": [
      {"name": "Inner", "components": [{"type": "SceneProbe", "_flag": 1}]}]})");
  _assets.WriteScene("Good", R"({"objects": [{"name": "Keeper", "components": [{"type": "SceneProbe"}]}]})");
  // 200 levels are far past the 64 the loader allows, so the case does not depend on the exact
  // limit.
  _assets.WriteScene("Bad", bad.scene ? bad.scene : DeepNesting(200));
  ASSERT_EQ(Load("Good"), "ok");
  // Cleared after the good scene has loaded, or the keeper's own Awake would make the check for an
  // empty journal fail.
  SceneProbe::Journal().clear();

  std::string message = Load("Bad");
  for (const std::string& fragment : bad.expected) {
    EXPECT_NE(message.find(fragment), std::string::npos) << "missing '" << fragment << "' in: " << message;
  }
  EXPECT_EQ(GetEngine().ActiveSceneName(), "Good");
  EXPECT_NE(GetEngine().Find("/Keeper"), nullptr);
  EXPECT_TRUE(SceneProbe::Journal().empty()) << "no object of the bad scene awoke, and none of the good one went";

  // Through LoadScene the same message reaches the log at the end of the frame.
  GetEngine().LoadScene("Bad");
  // LoadScene only records the request, and this frame's end carries it out. With no caller to
  // hand the error to, the log is where the failure has to appear, and the running scene must
  // again stay.
  Runner().Step();
  EXPECT_TRUE(_log->Contains(message));
  EXPECT_EQ(GetEngine().ActiveSceneName(), "Good");
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneLoadErrors, testing::ValuesIn(BadCases()),
                         [](const testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST_F(SceneLoad, BadSceneNamesNeverReachOutsideTheAssetsFolder) {
  // A climbing path, an absolute path, an empty name, a name with a space, and a well-formed name
  // with no file. The test asks for a refusal and some message, not for a certain wording.
  for (const char* name : {"../secret", "/etc/passwd", "", "a b", "Missing"}) {
    std::string message = Load(name);
    EXPECT_NE(message, "ok") << name;
    EXPECT_FALSE(message.empty()) << name;
  }
}

TEST_F(SceneLoad, UnloadingTheSceneEndsItsRefsButNotTheSurvivors) {
  _assets.WriteScene("First", R"({"objects": [
    {"name": "Manager", "components": [{"type": "SceneProbe"}]},
    {"name": "Level", "children": [{"name": "Thing", "components": [{"type": "SceneProbe", "_target": "/Manager"}]}]}
  ]})");
  _assets.WriteScene("Second", R"({"objects": [{"name": "Other"}]})");
  ASSERT_EQ(Load("First"), "ok");
  GameObject* manager = GetEngine().Find("/Manager");
  GetEngine().DontDestroyOnLoad(*manager);
  // These Refs are taken before the switch because they are the subject of the test: they must
  // turn false when their object goes, where a raw pointer would dangle.
  Ref<SceneProbe> thing = ProbeAt("/Level/Thing");
  Ref<GameObject> level = GetEngine().Find("/Level");
  Ref<SceneProbe> kept = manager->GetComponent<SceneProbe>();
  SceneProbe::Journal().clear();

  GetEngine().LoadScene("Second");
  Runner().Step();
  EXPECT_EQ(GetEngine().ActiveSceneName(), "Second");
  EXPECT_FALSE(thing);
  EXPECT_FALSE(level);
  EXPECT_TRUE(kept);
  // The manager keeps its path as well as its identity, so code that looks it up by name in the
  // new scene still finds the same object.
  EXPECT_EQ(GetEngine().Find("/Manager"), &kept->GetGameObject());
  EXPECT_NE(GetEngine().Find("/Other"), nullptr);
  // The manager was neither destroyed nor awoken a second time, and "/Level" has no probe to
  // report, which leaves the one entry.
  EXPECT_EQ(SceneProbe::Journal(), (std::vector<std::string>{"/Level/Thing.OnDestroy"}));

  // The survivor keeps running in the new scene.
  int before = kept->lateUpdates;
  Runner().Step();
  EXPECT_EQ(kept->lateUpdates, before + 1);
}

// Counts its live instances, to see when an unloaded scene's memory is given back.
class CountedMarker : public Component {
 public:
  // Counts objects in memory, not objects in the scene: a destroyed marker whose memory has not
  // been released yet is still included.
  CountedMarker() { ++Alive(); }
  ~CountedMarker() override { --Alive(); }
  static int& Alive() {
    static int alive = 0;
    return alive;
  }
};
TC_REGISTER_COMPONENT(CountedMarker);

TEST_F(SceneLoad, AnUnloadedScenesObjectsAreGoneAtOnceAndTheirMemoryFreedOverTheNextFrames) {
  constexpr int kObjects = 1000;
  std::string objects;
  for (int i = 0; i < kObjects; ++i) {
    objects += std::string(i ? "," : "") + R"({"name": "Piece", "components": [{"type": "CountedMarker"}]})";
  }
  _assets.WriteScene("Big", R"({"objects": [)" + objects + "]}");
  _assets.WriteScene("Small", R"({"objects": [{"name": "Other"}]})");
  // The running scene, and the copy kept for a load of it again.
  constexpr int kKeptAndRunning = 2 * kObjects;
  ASSERT_EQ(Load("Big"), "ok");
  // 1,000 running pieces plus 1,000 in the kept copy make 2,000. A change to how scenes are kept
  // for reloading changes this number.
  ASSERT_EQ(CountedMarker::Alive(), kKeptAndRunning);
  Ref<GameObject> piece = GetEngine().Find("/Piece");

  ASSERT_EQ(Load("Small"), "ok");
  EXPECT_FALSE(piece) << "gone for everyone at the switch";
  EXPECT_EQ(GetEngine().Find("/Piece"), nullptr);
  EXPECT_EQ(CountedMarker::Alive(), kKeptAndRunning) << "not freed inside the switch, the kept copy neither";
  int frames = 0;
  // The limit of 60 frames turns memory that is never released into a failed check instead of an
  // endless loop. Reaching zero means the kept copy was released as well as the old scene.
  while (CountedMarker::Alive() > 0 && frames < 60) {
    int before = CountedMarker::Alive();
    Runner().Step();
    ++frames;
    EXPECT_LT(CountedMarker::Alive(), before) << "every frame frees a slice";
  }
  EXPECT_EQ(CountedMarker::Alive(), 0);
  // More than one frame shows the work was spread out; freeing the whole scene in the first frame
  // after the switch would bring back the hitch in another place.
  EXPECT_GT(frames, 1);

  // Whatever is still waiting when the engine ends is freed with it.
  ASSERT_EQ(Load("Big"), "ok");
  ASSERT_EQ(Load("Small"), "ok");
  // No frame is stepped after the switch, so the big scene's objects are still waiting when the
  // engine is destroyed.
  _runner.reset();
  EXPECT_EQ(CountedMarker::Alive(), 0);
}

// Asks for an immediate switch from inside its Update, which must wait for the frame's end.
class EagerLoader : public Behaviour {
 public:
  void Update() override {
    // The first attempt fills `error`, so later frames do nothing. Without this the component,
    // which survives the switch, would ask for "Second" again in each frame.
    if (!error.empty()) return;
    loaded = GetEngine().LoadSceneNow("Second", &error);
    GetEngine().LoadScene("Second");
  }
  // Starts as true so that finding it false proves the refused call really ran.
  bool loaded = true;
  std::string error;
};

TEST_F(SceneLoad, ImmediateLoadInsideAFrameIsRefusedAndLoadSceneSwitchesAtItsEnd) {
  _assets.WriteScene("First", R"({"objects": [{"name": "Old", "components": [{"type": "SceneProbe"}]}]})");
  _assets.WriteScene("Second", R"({"objects": [{"name": "New"}]})");
  ASSERT_EQ(Load("First"), "ok");
  GameObject& loaderObject = GetEngine().CreateObject("Loader");
  auto& loader = loaderObject.AddComponent<EagerLoader>();
  // The loader is read after the switch, so it must outlive the old scene.
  GetEngine().DontDestroyOnLoad(loaderObject);
  Runner().Step();
  EXPECT_FALSE(loader.loaded);
  EXPECT_NE(loader.error.find("inside a frame"), std::string::npos) << loader.error;
  // The switch was asked for in Update, yet the old probe still got its LateUpdate in frame 1. The
  // fixture set the number to -1, so 1 can only come from this step.
  EXPECT_EQ(SceneProbe::LastLateUpdateFrame(), 1) << "the old scene finished its frame";
  EXPECT_EQ(GetEngine().ActiveSceneName(), "Second");
  EXPECT_NE(GetEngine().Find("/New"), nullptr);
  EXPECT_EQ(GetEngine().Find("/Old"), nullptr);
}

// Allows a held-back load from inside a frame, at a chosen frame.
class Activator : public Behaviour {
 public:
  void Update() override {
    // The component does nothing until it has been handed a load, and it raises the flag from
    // inside Update, so the test sees the flag change in the middle of a frame.
    if (load && GetEngine().GetTime().frameCount == allowAtFrame) load->allowSceneActivation = true;
  }
  std::shared_ptr<AsyncSceneLoad> load;
  std::int64_t allowAtFrame = 0;
};

TEST_F(SceneLoad, AsyncLoadSwitchesAtTheEndOfTheFrameThatAllowsIt) {
  _assets.WriteScene("First", R"({"objects": [{"name": "Old", "components": [{"type": "SceneProbe"}]}]})");
  _assets.WriteScene("Second", R"({"objects": [{"name": "New", "components": [{"type": "SceneProbe"}]}]})");
  ASSERT_EQ(Load("First"), "ok");
  GameObject& survivor = GetEngine().CreateObject("Switcher");
  // The switcher has to outlive the first scene, since the test reads the load's state through it
  // after the switch.
  GetEngine().DontDestroyOnLoad(survivor);
  auto& activator = survivor.AddComponent<Activator>();
  activator.load = GetEngine().LoadSceneAsync("Second");
  activator.allowAtFrame = 10;
  Ref<SceneProbe> old = ProbeAt("/Old");

  // Runs frames 1 to 9, one short of the frame in which the activator gives its permission.
  Runner().Step(9);
  EXPECT_EQ(GetEngine().ActiveSceneName(), "First") << "activation is held back";
  EXPECT_FALSE(activator.load->IsDone());
  // The background read finishes on its own; by now it is waiting for activation.
  for (int i = 0; i < 5000 && activator.load->Progress() < 0.9f; ++i) {
    // Waits in real time and does not step: another frame would be frame 10 and would allow the
    // switch too early. With up to 5,000 naps of a millisecond a slow disk has seconds to finish,
    // while a fast one leaves the loop at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // 0.9 means the read is done and the load waits for permission. It reaches 1.0 only with the
  // switch, so a progress bar must not wait for 1.0 before it allows activation.
  EXPECT_FLOAT_EQ(activator.load->Progress(), 0.9f);

  Runner().Step();  // frame 10: allowed in Update, switched at its end
  EXPECT_EQ(SceneProbe::LastLateUpdateFrame(), 10) << "the old scene ran the whole frame";
  EXPECT_EQ(GetEngine().ActiveSceneName(), "Second");
  EXPECT_FALSE(old);
  EXPECT_NE(GetEngine().Find("/New"), nullptr);
  EXPECT_TRUE(activator.load->IsDone());
  EXPECT_FLOAT_EQ(activator.load->Progress(), 1.0f);
  EXPECT_TRUE(activator.load->Error().empty());
}

TEST_F(SceneLoad, AsyncLoadOfABadSceneReportsAndKeepsTheRunningOne) {
  _assets.WriteScene("First", R"({"objects": [{"name": "Old"}]})");
  _assets.WriteScene("Broken", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
  ASSERT_EQ(Load("First"), "ok");
  // Three ways to fail: a file with an unknown component type, a file that does not exist, and a
  // name that is refused.
  for (const char* name : {"Broken", "Absent", "../x"}) {
    auto load = GetEngine().LoadSceneAsync(name);
    load->allowSceneActivation = true;
    // Activation is already allowed, so a single frame must settle the load even if its background
    // read has not finished by then. The failure ends up in the handle, which counts as done.
    Runner().Step();
    EXPECT_TRUE(load->IsDone()) << name;
    EXPECT_FALSE(load->Error().empty()) << name;
    EXPECT_EQ(GetEngine().ActiveSceneName(), "First");
    EXPECT_NE(GetEngine().Find("/Old"), nullptr);
  }
}

}  // namespace
}  // namespace tc

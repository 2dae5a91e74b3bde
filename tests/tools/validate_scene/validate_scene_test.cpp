// validate-scene: every bad file gets one message and exit code 1, never a crash.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <random>
#include <sstream>

#include "engine/scene/scene_validator.h"
#include "tests/engine/scene/scene_components.h"
#include "tests/engine/scene/scene_files.h"

namespace tc {

namespace {

// Feeds sound, broken and corrupted scene files to the validator and checks its messages and exit
// codes: 0 for a sound scene, 1 for a bad file, 2 for wrong usage. The fixture writes this scene
// and its prefabs to an assets folder. Check puts any text in Bad.json and returns the validator's
// message, empty when the scene is sound, while RunCommand goes through the command's arguments
// with string streams as its output. The last test starts the built tool to see the same codes
// from a real process.
constexpr const char* kValidScene = R"({"name": "Level", "objects": [
  {"name": "Player", "tag": "Player", "position": [0, 1, 0], "rotation": [0, 45, 0],
   "components": [{"type": "SceneProbe", "_speed": 3, "_mode": "Run", "_list": [1, 2], "_partner": "/Camera",
     "_onTap": [{"target": "/Camera", "component": "SceneProbe", "method": "Add", "argument": 2}]}],
   "children": [{"name": "Tool", "scale": [1, 2, 1]}]},
  {"name": "Camera", "components": [{"type": "SceneProbe", "_target": "/Player/Tool"}]},
  {"prefab": "Door", "name": "Door1", "overrides": [{"path": "Leaf", "position": [0, 0, 1]}]}
]})";

// The prefab behind Door1 above. The scene's override and the _target here both refer to the child
// Leaf by name, so the three have to change together.
constexpr const char* kDoorPrefab = R"({"name": "Door", "children": [
  {"name": "Leaf", "components": [{"type": "SceneMarker"}]}],
  "components": [{"type": "SceneProbe", "_target": "Leaf"}]})";

struct Outcome {
  int code;
  std::string out;
  std::string err;
};

// Runs the command inside the test process. The arguments leave out the program's name, so an
// empty list is a call with nothing after it.
Outcome RunCommand(const std::vector<std::string>& arguments) {
  std::ostringstream out;
  std::ostringstream err;
  int code = ValidateSceneCommand(arguments, out, err);
  return {code, out.str(), err.str()};
}

class ValidateScene : public testing::Test {
 protected:
  ValidateScene() {
    _assets.WritePrefab("Door", kDoorPrefab);
    // Names itself as its own child. It does no harm until a scene uses it, as the prefab cycle
    // case does.
    _assets.WritePrefab("SelfLoop", R"({"name": "S", "children": [{"prefab": "SelfLoop"}]})");
    _assets.WriteScene("Level", kValidScene);
  }
  std::string Check(const std::string& text) {
    // Each call overwrites the same file, so thousands of texts can be tried beside the prefabs
    // the constructor wrote.
    WriteFile(_assets.Scene("Bad"), text);
    return ValidateSceneFile(_assets.Scene("Bad"), _assets.Path());
  }
  AssetsFolder _assets;
};

TEST_F(ValidateScene, SoundSceneIsOkWithPrefabsFromItsOwnAssetsFolder) {
  Outcome outcome = RunCommand({_assets.Scene("Level").string()});
  EXPECT_EQ(outcome.code, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "ok\n");
  EXPECT_EQ(AssetsFolderOf(_assets.Scene("Level")), _assets.Path());

  // Elsewhere, the scene finds its prefab only through --assets.
  std::filesystem::path elsewhere = _assets.Path() / "copies" / "scenes";
  // This folder is called scenes too, but no Door prefab lies beside it, so the right folder name
  // alone is not enough.
  std::filesystem::create_directories(elsewhere);
  std::filesystem::copy_file(_assets.Scene("Level"), elsewhere / "Level.json");
  Outcome lost = RunCommand({(elsewhere / "Level.json").string()});
  EXPECT_EQ(lost.code, 1);
  EXPECT_NE(lost.err.find("prefab 'Door'"), std::string::npos) << lost.err;
  Outcome found = RunCommand({"--assets", _assets.Path().string(), (elsewhere / "Level.json").string()});
  EXPECT_EQ(found.code, 0) << found.err;
}

TEST_F(ValidateScene, WrongUsageExitsTwoWithAMessage) {
  // In order: no file, two files, an unknown option, --assets without its value, --assets without
  // a scene, and an empty file name.
  const std::vector<std::vector<std::string>> usages = {
      {}, {"a.json", "b.json"}, {"--frobnicate", "a.json"}, {"--assets"}, {"--assets", _assets.Path().string()}, {""}};
  for (const auto& usage : usages) {
    Outcome outcome = RunCommand(usage);
    EXPECT_EQ(outcome.code, 2) << testing::PrintToString(usage);
    EXPECT_NE(outcome.err.find("usage: validate-scene"), std::string::npos);
    EXPECT_TRUE(outcome.out.empty());
  }
  // Asking for help is not a mistake, so it exits with 0.
  EXPECT_EQ(RunCommand({"--help"}).code, 0);
}

// Nested(2, "[", "]", "0") gives [[0]]. When one level opens several brackets, close must hold
// them in reverse order, as "]}" does for the deep children.
std::string Nested(int levels, const std::string& open, const std::string& close, const std::string& middle = "") {
  std::string text;
  for (int i = 0; i < levels; ++i) text += open;
  text += middle;
  for (int i = 0; i < levels; ++i) text += close;
  return text;
}

TEST_F(ValidateScene, EveryKindOfBadFileGetsOneMessageNamingWhatIsWrong) {
  struct Case {
    const char* what;
    std::string text;
    std::string expected;
    // The file the message names: the scene, unless the fault lies in a prefab.
    std::string file = "scenes/Bad.json";
  };
  std::string junk;
  // A fixed seed gives the same bytes on each run, so a failure can be repeated.
  std::mt19937 bytes(7);
  for (int i = 0; i < 4096; ++i) junk += static_cast<char>(bytes() & 0xff);
  // The NUL case passes its length of 16, since a plain literal would end at the NUL. The deep
  // cases put 5000 or 100000 levels at different places in a scene, because code that recurses
  // once per level without a limit could run out of stack at any of them.
  const std::vector<Case> cases = {
      {"empty", "", "not valid JSON"},
      {"truncated", std::string(kValidScene).substr(0, 120), "not valid JSON"},
      {"binary junk", junk, "not valid JSON"},
      {"NUL bytes", std::string("{\"objects\": [\0]}", 16), "not valid JSON"},
      {"invalid UTF-8 in a name", "{\"objects\": [{\"name\": \"\xff\xfe\"}]}", "not valid JSON"},
      {"a number", "42", "a scene is a JSON object"},
      {"objects is a string", R"({"objects": "Player"})", "needs an \"objects\" array"},
      {"components is an object", R"({"objects": [{"name": "A", "components": {"type": "SceneProbe"}}]})",
       "\"components\" is an array"},
      {"children is a number", R"({"objects": [{"name": "A", "children": 3}]})", "\"children\" is an array"},
      {"name is a number", R"({"objects": [{"name": 7}]})", "needs a \"name\" string"},
      {"name with a slash", R"({"objects": [{"name": "a/b"}]})", "has no '/'"},
      {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Teleporter"}]}]})",
       "unknown component type 'Teleporter'"},
      {"component without type", R"({"objects": [{"name": "A", "components": [{"_speed": 1}]}]})", "\"type\" string"},
      {"number too large for a float",
       R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "_speed": 1e300}]}]})", "out of range"},
      {"prefab cycle", R"({"objects": [{"prefab": "SelfLoop"}]})", "prefab cycle: SelfLoop -> SelfLoop",
       "prefabs/SelfLoop.json"},
      {"prefab name escaping the folder", R"({"objects": [{"prefab": "../scenes/Level"}]})", "bad prefab name"},
      {"prefab is a number", R"({"objects": [{"prefab": 3}]})", "names a prefab with a string"},
      {"overrides is an object", R"({"objects": [{"prefab": "Door", "overrides": {}}]})", "\"overrides\" is an array"},
      {"deep arrays", "{\"objects\": " + Nested(100000, "[", "]") + "}", "found an array"},
      {"deep objects", Nested(100000, "{\"a\":", "}", "0"), "unknown key"},
      {"deep children", "{\"objects\": [" + Nested(5000, "{\"name\": \"N\", \"children\": [", "]}") + "]}",
       "nested too deeply"},
      {"deep event argument",
       R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "_onTap": [{"target": "/A",
           "component": "SceneProbe", "method": "Add", "argument": )" +
           Nested(100000, "[", "]") + "}]}]}]}",
       "wrong argument for SceneProbe.Add"},
      {"deep enum value",
       R"({"objects": [{"name": "A", "components": [{"type": "SceneProbe", "_mode": )" + Nested(100000, "[", "]") +
           "}]}]}",
       "expected one of Idle, Run, found an array"},
  };
  for (const Case& c : cases) {
    std::string message = Check(c.text);
    EXPECT_NE(message, "") << c.what;
    // For the prefab cycle this is the path of SelfLoop.json, although Bad.json is the file being
    // checked.
    EXPECT_TRUE(message.starts_with((_assets.Path() / c.file).string() + ": ")) << c.what << ": " << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << c.what << ": " << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << c.what << ": one line";
  }
}

TEST_F(ValidateScene, MissingFilesAndFoldersAreReportedByName) {
  std::filesystem::path missing = _assets.Path() / "scenes" / "Nowhere.json";
  Outcome outcome = RunCommand({missing.string()});
  // Code 1, not 2: the command was used correctly and the file is at fault.
  EXPECT_EQ(outcome.code, 1);
  EXPECT_NE(outcome.err.find("Nowhere.json: cannot be read"), std::string::npos) << outcome.err;
  // A folder exists but is no scene, so it gets a message of its own.
  Outcome folder = RunCommand({(_assets.Path() / "scenes").string()});
  EXPECT_EQ(folder.code, 1);
  EXPECT_NE(folder.err.find("is a folder"), std::string::npos) << folder.err;
}

TEST_F(ValidateScene, TruncatedAndCorruptedCopiesOfASoundSceneNeverPass) {
  const std::string valid = kValidScene;
  // The unchanged scene has to pass first; otherwise a message for each prefix below would prove
  // nothing.
  ASSERT_EQ(Check(valid), "");
  // Every strict prefix is broken JSON, since the closing brace comes last.
  for (size_t length = 0; length < valid.size(); ++length) {
    std::string message = Check(valid.substr(0, length));
    ASSERT_FALSE(message.empty()) << "prefix of " << length << " bytes passed";
  }
  // Single bytes swapped for structural characters: any outcome but a crash, and a message when bad.
  std::mt19937 random(11);
  // The last two are a control character and a byte that never occurs in valid UTF-8.
  const std::string swaps = "{}[]\":,0-e \x01\xff";
  for (int round = 0; round < 2000; ++round) {
    // Each round starts from the sound text, so at most one byte differs. The swap may pick the
    // character already there, or change a name or number into another valid one, which is why an
    // empty message is accepted.
    std::string copy = valid;
    copy[random() % copy.size()] = swaps[random() % swaps.size()];
    std::string message = Check(copy);
    if (!message.empty()) {
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
  }
}

TEST_F(ValidateScene, TheBuiltToolExitsWithTheSameCodes) {
  // The two literals are joined by the compiler, so TC_TEST_BINARY_DIR must be a string literal.
  const std::string tool = TC_TEST_BINARY_DIR "/bin/validate-scene";
  auto exitCode = [&](const std::string& arguments) {
    int status = std::system((tool + " " + arguments + " >/dev/null 2>&1").c_str());
    // system() returns a wait status, from which the exit code has to be extracted. A tool killed
    // by a signal shows up as -1 or, reported by the shell, as a code above 128, and neither
    // matches the codes expected below.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  // The tool knows the game's components, not this test's.
  _assets.WriteScene("Plain", R"({"objects": [{"name": "A", "children": [{"name": "B", "active": false}]}]})");
  // The eight bytes of the PNG signature and three zeros. The length of 11 is given because a
  // plain literal would end at the first zero.
  WriteFile(_assets.Scene("Junk"), std::string("\x89PNG\r\n\x1a\n\0\0\0", 11));
  // The quotes keep the shell from splitting the path.
  EXPECT_EQ(exitCode("'" + _assets.Scene("Plain").string() + "'"), 0);
  EXPECT_EQ(exitCode("'" + _assets.Scene("Junk").string() + "'"), 1);
  EXPECT_EQ(exitCode(""), 2);
}

}  // namespace
}  // namespace tc

// What the game warns of at start, validate-scene refuses first, in the same words: each
// hand-written scene below lacks something one component needs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/runner/headless_runner.h"
#include "engine/scene/scene_validator.h"
#include "tests/engine/scene/scene_files.h"

namespace tc {
namespace {

// Checks that the validator refuses a scene in the same words the running game logs as a warning.
// Each row of kLackingScenes holds the objects of one scene; the test writes them to an assets
// folder, validates the file, then loads and steps the same scene in a HeadlessRunner.
// WarningLines is the log sink that collects the warnings without their level mark, so the two
// texts can be compared word for word.
class WarningLines final : public LogSink {
 public:
  void Write(LogLevel level, std::string_view line) override {
    // Without the log's own "warning: " mark.
    if (level == LogLevel::Warning) lines.emplace_back(line.substr(line.find(": ") + 2));
  }
  std::vector<std::string> lines;
};

struct LackingScene {
  const char* what;
  // JSON objects separated by commas, without the array brackets, which the test adds.
  const char* objects;
  // How the one message begins: the component's type and place.
  const char* opening;
};

const LackingScene kLackingScenes[] = {
    {"a door alone", R"({"name": "Door", "components": [{"type": "Door"}]})", "Door at /Door: "},
    {"a monster without a player", R"({"name": "Beast", "tag": "Monster", "components": [{"type": "Monster"}]})",
     "Monster at /Beast: "},
    {"a rival without a director", R"({"name": "Rival", "tag": "Enemy", "components": [{"type": "Enemy"}]})",
     "Enemy at /Rival: "},
    {"an archer post without its bow", R"({"name": "Post", "components": [{"type": "ArcherPost"}]})",
     "ArcherPost at /Post: "},
    {"a sound manager without a source", R"({"name": "Sounds", "components": [{"type": "SoundManager"}]})",
     "SoundManager at /Sounds: "},
    {"a level controller alone", R"({"name": "Level", "components": [{"type": "GameController"}]})",
     "GameController at /Level: "},
    {"a race board without its board", R"({"name": "Board", "components": [{"type": "RaceBoard"}]})",
     "RaceBoard at /Board: "},
    {"a cover without the stone ground's material",
     R"({"name": "Ground", "components": [{"type": "TerrainController", "Type": "Stone"}]},
        {"name": "Cover", "components": [{"type": "MeshRenderer"},
          {"type": "TerrainHider", "_hiderMesh": "/Cover", "_meshesMaterial": []}]})",
     "TerrainHider at /Cover: "},
};

TEST(SceneWarnings, TheValidatorRefusesWhatTheGameWarnsOfWithTheSameMessage) {
  for (const LackingScene& scene : kLackingScenes) {
    SCOPED_TRACE(scene.what);
    // A new folder for each scene, so nothing is left over from the one before.
    AssetsFolder folder;
    folder.WriteScene("Lacking", std::string(R"({"objects": [)") + scene.objects + "]}");
    std::filesystem::path file = folder.Scene("Lacking");

    std::string refusal = ValidateSceneFile(file, folder.Path());

    RunnerOptions options;
    options.assetsFolder = folder.Path();
    HeadlessRunner runner(options);
    auto warnings = std::make_shared<WarningLines>();
    // Added before LoadScene, or warnings given during loading would be missed.
    runner.GetPlatform().Log().AddSink(warnings);
    std::string error;
    ASSERT_TRUE(runner.LoadScene("Lacking", &error)) << error;
    // Gives the components a few frames to start and warn. Exactly one line is expected
    // afterwards, so a warning repeated on each frame would fail too.
    runner.Step(3);

    ASSERT_EQ(warnings->lines.size(), 1u) << testing::PrintToString(warnings->lines);
    EXPECT_TRUE(warnings->lines[0].starts_with(scene.opening)) << warnings->lines[0];
    // The validator only puts the file's path in front.
    EXPECT_EQ(refusal, file.string() + ": " + warnings->lines[0]);
  }
}

}  // namespace
}  // namespace tc

// Hostile sizes: a scene or prefab that asks for too many objects, too deep a nesting, too large a
// file or too large a particle pool is refused with one message; sizes within the limits load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_limits.h"
#include "engine/scene/scene_validator.h"
#include "tests/engine/scene/scene_files.h"

namespace tc {
namespace {

std::string Nested(int levels) {
  std::string scene = R"({"objects": [{"name": "N")";
  for (int i = 0; i < levels; ++i) scene += R"(, "children": [{"name": "N")";
  for (int i = 0; i < levels; ++i) scene += "}]";
  return scene + "}]}";
}

// A JSON list of `objects` plain objects.
std::string ObjectList(std::size_t objects) {
  std::string list;
  for (std::size_t i = 0; i < objects; ++i)
    list += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) + "\"}";
  return "[" + list + "]";
}

std::string Flat(std::size_t objects) { return R"({"objects": )" + ObjectList(objects) + "}"; }

// `count` instances of `prefab`, as a "children" list.
std::string Instances(const std::string& prefab, int count) {
  std::string list;
  for (int i = 0; i < count; ++i) list += std::string(i ? "," : "") + R"({"prefab": ")" + prefab + "\"}";
  return "[" + list + "]";
}

std::string Particles(int pool) {
  return R"({"objects": [{"name": "Smoke", "components": [{"type": "ParticleSystem", "_maxParticles": )" +
         std::to_string(pool) + "}]}]}";
}

struct SizeCase {
  const char* name;
  std::string scene;
  const char* refusal;            // a fragment of the message, or null when the scene must load
  const char* file = "Big.json";  // the file the message names
  friend std::ostream& operator<<(std::ostream& out, const SizeCase& c) { return out << c.name; }
};

std::vector<SizeCase> SizeCases() {
  return {
      {"DeepestNestingLoads", Nested(kDeepestNesting), nullptr},
      {"DeeperIsRefused", Nested(kDeepestNesting + 1), "nested too deeply (more than 64 levels)"},
      {"ThousandsOfObjectsLoad", Flat(5000), nullptr},
      {"MoreObjectsThanTheLimitAreRefused", Flat(kMostObjectsPerLoad + 1), "more than 20000 objects in one load"},
      // Three levels of thirty instances each: 27,000 objects from a few lines.
      {"PrefabsMultiplyingPastTheLimitAreRefused",
       R"({"objects": [{"name": "Top", "children": )" + Instances("Thirty", 30) + "}]}",
       "more than 20000 objects in one load", "Leaves.json"},
      {"LargestParticlePoolLoads", Particles(kMostParticles), nullptr},
      {"LargerParticlePoolIsRefused", Particles(kMostParticles + 1), "_maxParticles is at most 10000"},
  };
}

class SceneLimits : public testing::TestWithParam<SizeCase> {};

TEST_P(SceneLimits, RefuseWhatIsTooLargeWithOneMessage) {
  AssetsFolder assets;
  assets.WritePrefab("Thirty", R"({"name": "T", "children": )" + Instances("Leaves", 30) + "}");
  assets.WritePrefab("Leaves", R"({"name": "L", "children": )" + ObjectList(30) + "}");
  assets.WriteScene("Big", GetParam().scene);

  std::string message = ValidateSceneFile(assets.Scene("Big"), assets.Path());

  if (!GetParam().refusal) {
    EXPECT_EQ(message, "");
    return;
  }
  EXPECT_NE(message.find(GetParam().refusal), std::string::npos) << message;
  EXPECT_NE(message.find(GetParam().file), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneLimits, testing::ValuesIn(SizeCases()),
                         [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

TEST(SceneFileLimit, AFileLargerThanTheLimitIsRefusedBeforeItIsRead) {
  AssetsFolder assets;
  // Valid JSON, only padded out past the limit.
  assets.WriteScene("Padded", R"({"objects": [])" + std::string(kLargestSceneFileBytes, ' ') + "}");

  std::string message = ValidateSceneFile(assets.Scene("Padded"), assets.Path());

  EXPECT_NE(message.find("Padded.json"), std::string::npos) << message;
  EXPECT_NE(message.find("more than the 8388608 bytes a file may hold"), std::string::npos) << message;
}

}  // namespace
}  // namespace tc

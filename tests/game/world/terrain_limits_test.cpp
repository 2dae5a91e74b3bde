// A scene's terrain grid within the limits loads; one that asks for too many cells or too large a
// block is refused with a message naming the grid, before a single block is built; so is a
// clipper with too many corners.
#include <gtest/gtest.h>

#include <string>

#include "engine/scene/scene_validator.h"
#include "tests/engine/scene/scene_files.h"

namespace tc {
namespace {

std::string TerrainScene(int columns, int rows, double blockSize) {
  return R"({"objects": [{"name": "Ground", "components": [{"type": "DestructibleTerrain",
      "_myOrigin": "/Ground/Origin", "blockSize": )" +
         std::to_string(blockSize) + R"(}], "children": [{"name": "Origin", "scale": [)" + std::to_string(columns) +
         ", 1, " + std::to_string(rows) + "]}]}]}";
}

struct GridCase {
  const char* name;
  int columns;
  int rows;
  double blockSize;
  const char* refusal;  // null: the scene loads
  friend std::ostream& operator<<(std::ostream& out, const GridCase& c) { return out << c.name; }
};

class TerrainLimits : public testing::TestWithParam<GridCase> {};

TEST_P(TerrainLimits, RefuseGridsPastTheLimitsWithOneMessage) {
  const GridCase& grid = GetParam();
  AssetsFolder assets;
  assets.WriteScene("Level", TerrainScene(grid.columns, grid.rows, grid.blockSize));

  std::string message = ValidateSceneFile(assets.Scene("Level"), assets.Path());

  if (!grid.refusal) {
    EXPECT_EQ(message, "");
    return;
  }
  EXPECT_NE(message.find(grid.refusal), std::string::npos) << message;
  EXPECT_NE(message.find("/Ground"), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TerrainLimits,
    testing::Values(GridCase{"RoomSized", 14, 30, 1, nullptr}, GridCase{"AtTheCellLimit", 100, 200, 1, nullptr},
                    GridCase{"LongStrip", 20000, 1, 1, nullptr},
                    GridCase{"PastTheCellLimit", 200, 101, 1, "has more than 20000 cells"},
                    GridCase{"Huge", 1000000, 1000000, 1, "has more than 20000 cells"},
                    GridCase{"HugeBlocks", 10, 10, 5000, "blockSize must be a number above 0 and at most 1000"}),
    [](const testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

// A clipper's circle is rebuilt every frame: a scene may not ask for millions of corners.
TEST(ClipperLimits, ASegmentCountPastTheLimitIsRefused) {
  for (const char* type : {"RuntimeCircleClipper", "AwakeCircleClipper"}) {
    SCOPED_TRACE(type);
    AssetsFolder assets;
    auto scene = [&](int segments) {
      return std::string(R"({"objects": [{"name": "Digger", "components": [{"type": ")") + type +
             R"(", "segmentCount": )" + std::to_string(segments) + "}]}]}";
    };
    assets.WriteScene("Fine", scene(1000));
    assets.WriteScene("Hostile", scene(100000000));

    EXPECT_EQ(ValidateSceneFile(assets.Scene("Fine"), assets.Path()), "");
    std::string message = ValidateSceneFile(assets.Scene("Hostile"), assets.Path());
    EXPECT_NE(message.find("/Digger"), std::string::npos) << message;
    EXPECT_NE(message.find("segmentCount is at most 1000"), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace tc

// The picture from above frames the level itself: its floor and walls, at their own proportions,
// not the ground the map builder lays around it.
#include <gtest/gtest.h>

#include <fstream>

#include "../../engine/platform/temp_folder.h"
#include "app/map_picture.h"
#include "engine/runner/headless_runner.h"

namespace tc {
namespace {

TEST(MapPicture, FramesTheLevelsWallsNotTheGroundAroundThem) {
  TempFolder folder;
  // Five cells across and ten down (10 x 20 world units): about half as wide as it is tall, with
  // the same small margin all round (3 % of the longer side).
  std::filesystem::path file = folder / "Tall.level";
  std::ofstream(file) << "map:\n#####\n#_C_#\n#...#\n#...#\n#...#\n#...#\n#...#\n#...#\n#_P_#\n#####\n";
  HeadlessRunner runner;
  std::string error;
  ASSERT_TRUE(runner.LoadScene(file.string(), &error)) << error;
  std::optional<MapPicture> picture = FrameSceneFromAbove(runner.GetEngine(), 1000);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->height, 1000);
  float margin = 0.03f * 20;
  EXPECT_NEAR(picture->width, 1000 * (10 + 2 * margin) / (20 + 2 * margin), 5);
}

}  // namespace
}  // namespace tc

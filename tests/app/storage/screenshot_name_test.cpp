// F12's screenshots go into the data folder under names of their own, never through a link.
#include <gtest/gtest.h>

#include "app/screenshot.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {
namespace {

TEST(ScreenshotName, ALinkInTheWayIsPassedOverEvenWhenItPointsNowhere) {
  TempFolder folder;
  std::filesystem::create_symlink(folder / "elsewhere" / "planted.png", folder / "screenshot-7.png");
  WriteFile(folder / "screenshot-7-2.png", "an earlier screenshot");

  EXPECT_EQ(NextScreenshotName(folder.Path(), 7), folder / "screenshot-7-3.png");
}

}  // namespace
}  // namespace tc

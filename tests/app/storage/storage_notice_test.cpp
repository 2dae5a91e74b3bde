// The storage notice: when progress cannot be saved the game shows one line at the top of the
// screen, once, keeps it through scene loads, and plays on.
#include <gtest/gtest.h>

#include "app/storage_notice.h"
#include "engine/platform/data_folder.h"
#include "engine/runner/headless_runner.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_text.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {
namespace {

// Plays the boot scene into the first level in a run whose data folder is `folder`, with the
// notice looked at after every frame as the app does.
class StorageNoticeRun {
 public:
  explicit StorageNoticeRun(const std::filesystem::path& folder) : _runner(OptionsFor(folder)) {
    EXPECT_TRUE(_runner.LoadScene("Boot"));
    // The boot scene stores the first level; the level scene follows.
    for (int frame = 0; frame < 30; ++frame) {
      _runner.Step();
      _notice.AfterFrame(_runner.GetEngine(), _runner.GetPlatform());
    }
  }
  Engine& GetEngine() { return _runner.GetEngine(); }
  const StorageNotice& Notice() const { return _notice; }

 private:
  static RunnerOptions OptionsFor(const std::filesystem::path& folder) {
    RunnerOptions options;
    options.dataFolder = folder;
    return options;
  }

  HeadlessRunner _runner;
  StorageNotice _notice;
};

TEST(StorageNotice, AppearsOnceWhenTheStoreCannotBeWrittenAndStaysAcrossScenes) {
  TempFolder folder;
  // Another run holds the folder, so this one saves nothing there, even as root.
  DataFolderLock otherRun(folder.Path());
  ASSERT_TRUE(otherRun.Held());
  StorageNoticeRun run(folder.Path());

  const UiText* line = run.Notice().Line();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->Text().rfind("Progress is not being saved: data folder", 0), 0u) << line->Text();
  EXPECT_NE(line->Text().find("another run of the game is using it"), std::string::npos) << line->Text();
  EXPECT_NE(line->GetCanvas(), nullptr);
  EXPECT_NE(run.GetEngine().ActiveSceneName(), "Boot");
  int shown = 0;
  for (UiText* text : run.GetEngine().FindAll<UiText>())
    shown += text->Text().starts_with("Progress is not being saved");
  EXPECT_EQ(shown, 1);
}

TEST(StorageNotice, StaysAwayWhileSavingWorks) {
  TempFolder folder;
  StorageNoticeRun run(folder.Path());
  EXPECT_EQ(run.Notice().Line(), nullptr);
}

}  // namespace
}  // namespace tc

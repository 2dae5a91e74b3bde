// Whole-file replacement: the new bytes or the old file, never a mix, and never a temporary left
// behind or another writer's temporary touched.
#include "engine/platform/file_replace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/engine/platform/temp_folder.h"

namespace tc {
namespace {

std::vector<std::string> FileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ReplaceFile, ReplacesTheWholeFileAndLeavesAnotherWritersTemporaryAlone) {
  TempFolder folder;
  std::filesystem::path file = folder / "mesh.bin";
  WriteFile(file, "an older and longer content");
  // A second run writing the same file at this moment, under the name a fixed scheme would pick.
  WriteFile(folder / "mesh.bin.tmp", "half of another run's write");

  ASSERT_EQ(ReplaceFile(file, std::string("new\0bytes", 9)), std::nullopt);

  EXPECT_EQ(ReadFile(file), std::string("new\0bytes", 9));
  EXPECT_EQ(ReadFile(folder / "mesh.bin.tmp"), "half of another run's write");
  EXPECT_EQ(FileNames(folder.Path()), (std::vector<std::string>{"mesh.bin", "mesh.bin.tmp"}));
}

TEST(ReplaceFile, AFailedWriteSaysWhyAndLeavesTheFolderAsItWas) {
  TempFolder folder;
  struct Case {
    const char* name;
    std::filesystem::path file;
    const char* reason;
  };
  std::filesystem::create_directories(folder / "a folder");
  WriteFile(folder / "a folder" / "inside", "kept");
  const Case cases[] = {
      {"into a folder that is not there", folder / "missing" / "mesh.bin", "cannot create a file beside"},
      {"over a folder", folder / "a folder", "cannot replace"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<std::string> problem = ReplaceFile(c.file, "bytes");
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find(c.reason), std::string::npos) << *problem;
    EXPECT_EQ(FileNames(folder.Path()), (std::vector<std::string>{"a folder"}));
    EXPECT_EQ(ReadFile(folder / "a folder" / "inside"), "kept");
  }
}

}  // namespace
}  // namespace tc

// A data folder that cannot be used and a damaged store are said on the console in every mode,
// the bot's level lines included, and not only in a log that may never be written.
#include <gtest/gtest.h>

#include <sstream>

#include "app/app.h"
#include "tests/engine/platform/temp_folder.h"

namespace tc {
namespace {

struct Mode {
  const char* name;
  bool autoplay;
};

struct Fault {
  const char* name;
  // Prepares the folder under `root` and returns the data folder to pass.
  std::filesystem::path (*prepare)(const std::filesystem::path& root);
  const char* said;
};

std::filesystem::path AFileInsteadOfAFolder(const std::filesystem::path& root) {
  WriteFile(root / "data", "not a folder");
  return root / "data";
}

std::filesystem::path ADamagedStore(const std::filesystem::path& root) {
  std::filesystem::create_directories(root / "data");
  WriteFile(root / "data" / "store.json", "{\"Level\": ");
  return root / "data";
}

TEST(ConsoleNotice, AnUnusableDataFolderAndADamagedStoreAreSaidInEveryMode) {
  const Mode modes[] = {{"headless", false}, {"headless autoplay", true}};
  const Fault faults[] = {
      {"a file for the data folder", AFileInsteadOfAFolder, "error: cannot use data folder"},
      {"a damaged store", ADamagedStore, "error: store file"},
  };
  for (const Mode& mode : modes) {
    for (const Fault& fault : faults) {
      TempFolder root;
      AppOptions options;
      options.headless = true;
      options.autoplay = mode.autoplay;
      options.scene = "Tutorial";
      options.frames = 5;
      options.levels = 1;
      options.dataFolder = fault.prepare(root.Path()).string();
      std::ostringstream out, err;
      testing::internal::CaptureStderr();
      RunApp(options, out, err);
      std::string console = testing::internal::GetCapturedStderr() + err.str();
      EXPECT_NE(console.find(fault.said), std::string::npos) << mode.name << ", " << fault.name << ": " << console;
    }
  }
}

}  // namespace
}  // namespace tc

/*
 * Runs DefaultDataFolder over a table of XDG_DATA_HOME and HOME values handed in as arguments, so
 * no case depends on the environment of the machine. An absolute XDG_DATA_HOME wins; a relative,
 * empty or unset one falls back to .local/share under HOME. With HOME empty or unset as well, the
 * result is a folder relative to the working directory.
 */
#include "engine/platform/data_folder.h"

#include <gtest/gtest.h>

#include <ostream>

namespace tc {
namespace {

struct DataFolderCase {
  const char* xdgDataHome;
  const char* home;
  const char* expected;
  friend std::ostream& operator<<(std::ostream& out, const DataFolderCase& c) {
    // Streaming a null char pointer is undefined, so unset values get a text of their own, which
    // also tells them from empty ones.
    auto show = [](const char* value) { return value ? value : "(unset)"; };
    return out << "XDG_DATA_HOME=" << show(c.xdgDataHome) << " HOME=" << show(c.home);
  }
};

class DataFolderTest : public testing::TestWithParam<DataFolderCase> {};

TEST_P(DataFolderTest, FollowsTheXdgRules) {
  const DataFolderCase& c = GetParam();
  EXPECT_EQ(DefaultDataFolder(c.xdgDataHome, c.home), std::filesystem::path(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, DataFolderTest,
                         testing::Values(DataFolderCase{"/data", "/home/ann", "/data/tunnelcrown"},
                                         DataFolderCase{"relative/data", "/home/ann",
                                                        "/home/ann/.local/share/tunnelcrown"},
                                         DataFolderCase{"", "/home/ann", "/home/ann/.local/share/tunnelcrown"},
                                         DataFolderCase{nullptr, "/home/ann", "/home/ann/.local/share/tunnelcrown"},
                                         DataFolderCase{nullptr, "", "./tunnelcrown-data"},
                                         DataFolderCase{nullptr, nullptr, "./tunnelcrown-data"},
                                         DataFolderCase{"/data", nullptr, "/data/tunnelcrown"}));

}  // namespace
}  // namespace tc

// terrain-probe end to end: the documented input gives one entry per block with consistent
// areas, and bad files get one message and exit code 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/engine/platform/temp_folder.h"
#include "tests/tools/tool_run.h"

namespace tc {
namespace {

// Runs the built terrain-probe on JSON files and checks its report, exit code and error text. Run
// writes the given text to cuts.json in the test's temporary folder and hands the path to RunOn,
// which also takes a path that does not exist. RunTool goes through a shell, so RunOn puts the
// path in single quotes. One test reads the report on a good input, the other sends bad files the
// same way.
class TerrainProbe : public testing::Test {
 protected:
  ToolResult Run(const std::string& content) {
    // The unnamed stream closes here, before the tool opens the file.
    std::ofstream(_folder / "cuts.json") << content;
    return RunOn((_folder / "cuts.json").string());
  }
  ToolResult RunOn(const std::string& file) { return RunTool("terrain-probe", "'" + file + "'", _folder / "err.txt"); }

  TempFolder _folder;
};

TEST_F(TerrainProbe, ReportsEveryBlockAfterTheCuts) {
  ToolResult result = Run(R"({"columns": 12, "rows": 8, "depth": 1.0, "blockSize": 1.0, "simplifyEpsilonPercent": 5,
                          "cuts": [{"u": 3.2, "v": 4.1, "radius": 0.62, "segments": 10}]})");
  ASSERT_EQ(result.exitCode, 0) << result.err;
  nlohmann::json report = nlohmann::json::parse(result.out);
  // 12 columns by 8 rows.
  ASSERT_EQ(report["blocks"].size(), 96u);
  double removed = 0;
  for (const nlohmann::json& block : report["blocks"]) {
    int x = block["x"], y = block["y"];
    double area = block["faceArea"];
    // The circle spans 3.2 ± 0.62 and 4.1 ± 0.62, that is 2.58 to 3.82 across and 3.48 to 4.72
    // down the other axis, so it reaches only these four blocks.
    bool touched = (x == 2 || x == 3) && (y == 3 || y == 4);
    if (touched) {
      EXPECT_LT(area, 1.0) << x << "," << y;
    } else {
      EXPECT_DOUBLE_EQ(area, 1.0) << x << "," << y;
    }
    // Ten triangles of half of r² sin 36° each make 5 * 0.62² * 0.588, about 1.13.
    removed += 1.0 - area;
  }
  // About the ten-sided circle's area, less what simplification gave back.
  EXPECT_NEAR(removed, 5 * 0.62 * 0.62 * std::sin(36 * M_PI / 180), 0.05);
  const nlohmann::json& corner = report["blocks"][0];
  EXPECT_EQ(corner["x"], 0);
  EXPECT_EQ(corner["y"], 0);
  // Pins the outline's first point, so the order of points matters here as well as the shape.
  EXPECT_EQ(corner["polygons"][0][0], nlohmann::json::array({0.0, 1.0}));
  EXPECT_FALSE(corner["wallChains"].empty());
}

TEST_F(TerrainProbe, BadFilesGetOneMessageAndExitCodeOne) {
  struct Case {
    const char* name;
    const char* content;
    const char* message;
  };
  for (Case c :
       {Case{"truncated", R"({"columns": 12, "rows")", "not valid JSON"},
        Case{"not an object", "[1, 2]", "one JSON object"},
        Case{"missing rows", R"({"columns": 2, "cuts": []})", "\"rows\" is missing"},
        Case{"text columns", R"({"columns": "a", "rows": 2, "cuts": []})", "\"columns\""},
        Case{"zero block size", R"({"columns": 2, "rows": 2, "blockSize": 0, "cuts": []})", "blockSize"},
        Case{"cuts not a list", R"({"columns": 2, "rows": 2, "cuts": 3})", "\"cuts\""},
        Case{"cut without radius", R"({"columns": 2, "rows": 2, "cuts": [{"u": 1, "v": 1}]})", "cut 0"},
        Case{"huge centre", R"({"columns": 2, "rows": 2, "cuts": [{"u": 1e300, "v": 1, "radius": 1}]})", "\"u\""},
        Case{"unknown key", R"({"columns": 2, "rows": 2, "cuts": [], "colums": 3})", "colums"},
        Case{"binary junk", "\x01\x02\xff\xfe", "not valid JSON"}}) {
    ToolResult result = Run(c.content);
    EXPECT_EQ(result.exitCode, 1) << c.name;
    EXPECT_TRUE(result.out.empty()) << c.name;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << c.name << ": " << result.err;
    // One newline means the message is a single line that is properly ended.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << c.name << ": " << result.err;
  }
  ToolResult missing = RunOn((_folder / "absent.json").string());
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("absent.json"), std::string::npos);
}

}  // namespace
}  // namespace tc

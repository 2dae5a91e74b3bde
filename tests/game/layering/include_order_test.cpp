// The arrows between game/'s folders run one way: a file includes headers of its own folder and of
// the folders below it. The order, lowest first, and why each folder stands where it does:
//
//   core    the vocabulary every folder speaks: tags, enumerations, registered instances, animator
//           parameters, stored keys, the player's settings, the haptic gate, the trace, game events
//   tween   the tween library; it moves nodes and fades images and knows nothing of the game
//   maps    the map builder: it writes scenes by prefab name and calls no behaviour
//   audio   sounds and music, played by whatever happens below the screens
//   world   the level: the ground, the terrain grid, pickups, doors, the finish
//   actors  the characters, who move through the world and use what they touch
//   camera  the rig that follows the characters
//   feel    shakes, flashes and pulses answering what the characters live through
//   ui      the HUD and the result screens, showing all of the above
//   flow    the run and the level controller on top, which start and end everything
//
// An include that points up is a fault unless a rule of the game makes a lower folder call up (a
// screen paying into the run's money, a trap hurting whoever set it off): the include line then
// ends in `// calls up: <the rule>`.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/runner/headless_runner.h"

namespace tc {
namespace {

constexpr const char* kFolderOrder[] = {"core",   "tween",  "maps", "audio", "world",
                                        "actors", "camera", "feel", "ui",    "flow"};

std::optional<size_t> RankOf(const std::string& folder) {
  auto found = std::find(std::begin(kFolderOrder), std::end(kFolderOrder), folder);
  if (found == std::end(kFolderOrder)) return std::nullopt;
  return static_cast<size_t>(found - std::begin(kFolderOrder));
}

struct UpwardInclude {
  std::string file;  // relative to the source root, as "game/ui/win_panel.cpp"
  int line = 0;
  std::string header;
  bool givesItsRule = false;
};

// The includes of one file of game/<folder>/ that point at a folder above it.
std::vector<UpwardInclude> UpwardIncludesOf(const std::string& file, const std::string& folder, std::istream& text) {
  static const std::regex kGameInclude(R"(^\s*#\s*include\s*"(game/([a-z_]+)/[^"]+)\"(.*)$)");
  static const std::regex kRule(R"(//\s*calls up:\s*\S.{8,})");
  std::vector<UpwardInclude> found;
  std::optional<size_t> own = RankOf(folder);
  std::string line;
  for (int number = 1; std::getline(text, line); ++number) {
    std::smatch match;
    if (!std::regex_match(line, match, kGameInclude)) continue;
    std::optional<size_t> target = RankOf(match[2]);
    // A folder missing from the order counts as the top, so a new one cannot slip in unranked.
    size_t ownRank = own.value_or(std::size(kFolderOrder));
    size_t targetRank = target.value_or(std::size(kFolderOrder));
    if (targetRank <= ownRank) continue;
    std::string rest = match[3];
    found.push_back({file, number, match[1], std::regex_search(rest, kRule)});
  }
  return found;
}

std::vector<UpwardInclude> UpwardIncludesOfGame(const std::filesystem::path& root) {
  std::vector<UpwardInclude> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "game")) {
    std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    std::filesystem::path relative = std::filesystem::relative(entry.path(), root);
    std::string folder = relative.begin() == relative.end() ? "" : std::next(relative.begin())->string();
    std::ifstream text(entry.path());
    for (UpwardInclude& include : UpwardIncludesOf(relative.generic_string(), folder, text))
      found.push_back(std::move(include));
  }
  return found;
}

TEST(IncludeOrder, GameFoldersIncludeOnlyDownwardUnlessARuleCallsUp) {
  std::filesystem::path root = RunnerOptions::DefaultAssetsFolder().parent_path();
  ASSERT_TRUE(std::filesystem::exists(root / "game" / "core" / "tags.h")) << "no game/ sources under " << root;
  std::vector<UpwardInclude> upward = UpwardIncludesOfGame(root);
  for (const UpwardInclude& include : upward) {
    if (include.givesItsRule) continue;
    ADD_FAILURE() << include.file << ":" << include.line << ": includes " << include.header
                  << ", a folder above its own; include downward, or end the line in "
                  << "`// calls up: <the rule that asks for it>`";
  }
}

TEST(IncludeOrder, AnUpwardIncludeNeedsItsRuleOnTheLine) {
  struct Case {
    const char* folder;
    const char* line;
    size_t upward;
    bool givesItsRule;
  };
  const Case cases[] = {
      {"ui", R"(#include "game/core/tags.h")", 0, false},
      {"ui", R"(#include "game/ui/win_panel.h")", 0, false},
      {"flow", R"(#include "game/ui/game_ui.h")", 0, false},
      {"ui", R"(#include "game/flow/game_controller.h")", 1, false},
      {"ui", R"(#include "game/flow/game_controller.h"  // the level)", 1, false},
      {"ui", R"(#include "game/flow/game_controller.h"  // calls up:)", 1, false},
      {"ui", R"(#include "game/flow/global_game_manager.h"  // calls up: the win screen pays the reward)", 1, true},
      {"core", R"(  #  include "game/actors/player.h")", 1, false},
      {"ui", R"(#include "game/newfolder/thing.h")", 1, false},
      {"newfolder", R"(#include "game/flow/game_controller.h")", 0, false},
      {"ui", R"(// #include "game/flow/game_controller.h")", 0, false},
      {"ui", R"(#include "engine/core/engine.h")", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + ": " + c.line);
    std::istringstream text(std::string("// banner\n") + c.line + "\n");
    std::vector<UpwardInclude> found = UpwardIncludesOf("x.cpp", c.folder, text);
    ASSERT_EQ(found.size(), c.upward);
    if (found.empty()) continue;
    EXPECT_EQ(found[0].line, 2);
    EXPECT_EQ(found[0].givesItsRule, c.givesItsRule);
  }
}

}  // namespace
}  // namespace tc

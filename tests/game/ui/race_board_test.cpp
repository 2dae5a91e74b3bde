// The race board: the leaderboard's ranking and slides, and the race it shows — the player and
// the rivals by their way covered to the crown, a row gone with its rival, the board gone at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/ui/ui_text.h"
#include "game/flow/game_controller.h"
#include "game/ui/players_progress_panel.h"
#include "game/ui/race_board.h"
#include "tests/game/actors/rival_fixture.h"

namespace tc {
namespace {

constexpr int kRows = 4;

// A board of four rows on its own canvas, at (300, 500), rows 60 apart.
nlohmann::json BoardObject() {
  nlohmann::json rows = nlohmann::json::array();
  nlohmann::json panels = nlohmann::json::array();
  nlohmann::json names = nlohmann::json::array();
  nlohmann::json progresses = nlohmann::json::array();
  for (int i = 0; i < kRows; ++i) {
    std::string row = "Row" + std::to_string(i);
    rows.push_back({{"name", row},
                    {"position", {0, -60 * i, 0}},
                    {"children",
                     {{{"name", "Name"}, {"components", {{{"type", "UiText"}}}}},
                      {{"name", "Progress"}, {"components", {{{"type", "UiText"}}}}}}}});
    panels.push_back("/Screen/Board/" + row);
    names.push_back("/Screen/Board/" + row + "/Name");
    progresses.push_back("/Screen/Board/" + row + "/Progress");
  }
  nlohmann::json board = {{"name", "Board"},
                          {"position", {300, 500, 0}},
                          {"components",
                           {{{"type", "PlayersProgressPanel"},
                             {"_progressPanels", panels},
                             {"_playersNames", names},
                             {"_playersProgresses", progresses},
                             {"_nicknames", {"Ant", "Bee", "Cat"}}},
                            {{"type", "RaceBoard"}, {"_board", "/Screen/Board"}}}},
                          {"children", rows}};
  return {{"name", "Screen"}, {"components", {{{"type", "Canvas"}}}}, {"children", {board}}};
}

nlohmann::json CrownStand(Vec3 position) {
  return {{"name", "Stand"},
          {"position", ToJson(position)},
          {"components", {{{"type", "FinishStand"}, {"_crownModel", "/Stand/Crown"}}}},
          {"children", {{{"name", "Crown"}}}}};
}

class RaceBoardTest : public RivalFixture {
 protected:
  // The player at the origin, the crown 20 ahead; rivals as given, all in one room.
  void StartLevel(const std::vector<RivalSetup>& rivals) {
    nlohmann::json extra = NavigationFloor();
    extra.push_back(CrownStand(Vec3(0, 0, 20)));
    for (const RivalSetup& rival : rivals) extra.push_back(RivalObject(rival));
    if (!rivals.empty()) extra.push_back({{"name", "Rivals"}, {"components", {{{"type", "EnemyController"}}}}});
    extra.push_back(BoardObject());
    LoadLevel(extra);
  }
  PlayersProgressPanel& Board() { return Get<PlayersProgressPanel>("/Screen/Board"); }
  Node& Row(int i) { return Object("/Screen/Board/Row" + std::to_string(i)).GetNode(); }
  std::string Text(int row, const char* part) {
    return Get<UiText>("/Screen/Board/Row" + std::to_string(row) + "/" + part).Text();
  }
};

TEST_F(RaceBoardTest, RowsSlideIntoRankingOrderAndKeepTheirOwnNumbers) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> scores;
    // The slot each row ends in.
    std::vector<size_t> slots;
    int hidden;
  };
  const Case cases[] = {
      {"3-7-7-1", {3, 7, 7, 1}, {2, 0, 1, 3}, -1},
      {"all equal", {5, 5, 5, 5}, {0, 1, 2, 3}, -1},
      {"hidden row keeps its slot", {1, 9, 4, 0}, {2, 0, 1, 3}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartLevel({});
    // Without rivals the board is off; the panel itself still ranks what it is given.
    Object("/Screen/Board").SetActive(true);
    Step();
    if (c.hidden >= 0) Board().HidePinel(c.hidden);
    Board().UpdateInfo(c.scores);
    StepSeconds(0.5);
    for (int row = 0; row < kRows; ++row) {
      SCOPED_TRACE(row);
      ExpectNear(Row(row).LocalPosition(), Board().SlotPosition(c.slots[static_cast<size_t>(row)]));
      EXPECT_EQ(Text(row, "Progress"), std::to_string(c.scores[static_cast<size_t>(row)]));
    }
    if (c.hidden >= 0) {
      EXPECT_FALSE(Row(c.hidden).GetGameObject().ActiveSelf());
    }
  }
}

TEST_F(RaceBoardTest, ProgressIsTheShareOfTheWayCoveredInWholePercent) {
  struct Case {
    float total;
    float remaining;
    std::int32_t percent;
  };
  const Case cases[] = {{20, 20, 0}, {20, 15, 25}, {20, 0, 100}, {20, 25, 0}, {0, 0, 0}, {3, 2, 33}};
  for (const Case& c : cases) EXPECT_EQ(RaceCourse::Percent(c.total, c.remaining), c.percent) << c.remaining;
}

TEST_F(RaceBoardTest, ALevelWithoutRivalsShowsNoBoard) {
  StartLevel({});
  Step();
  EXPECT_FALSE(Object("/Screen/Board").ActiveSelf());
}

TEST_F(RaceBoardTest, TheBoardFollowsTheRaceClosesUpOverADeadRivalsRowAndLeavesAtTheEnd) {
  StartLevel({{"Rival1", Vec3(5, 0, 0), 2}, {"Rival2", Vec3(-5, 0, 0), 3}});
  EXPECT_EQ(Text(0, "Name"), "You");
  for (int row : {1, 2}) {
    std::string name = Text(row, "Name");
    EXPECT_TRUE(name == "Ant" || name == "Bee" || name == "Cat") << name;
  }
  EXPECT_NE(Text(1, "Name"), Text(2, "Name"));
  // The player's own row stands out from the rivals'.
  auto colour = [&](int row) { return Get<UiText>("/Screen/Board/Row" + std::to_string(row) + "/Name").GetColor(); };
  EXPECT_NE(colour(0), colour(1));
  EXPECT_EQ(colour(1), colour(2));
  // Nobody races in the last row.
  EXPECT_FALSE(Row(3).GetGameObject().ActiveSelf());
  StepSeconds(0.6);
  ExpectNear(Object("/Screen/Board").GetNode().LocalPosition(), Vec3(300, 500, 0));

  // The player goes three quarters of the way; Rival1 is carried half way.
  Object("/Player").GetNode().SetPosition(Vec3(0, 0, 15));
  Node& rival1 = Object("/Rival1").GetNode();
  float rivalTotal = glm::distance(rival1.Position(), Vec3(0, 0, 20));
  rival1.SetPosition(Vec3(0, 0, 20) + (rival1.Position() - Vec3(0, 0, 20)) * 0.5f);
  // The figures ease over, a few points an update.
  StepSeconds(0.3);
  EXPECT_LE(Get<RaceBoard>("/Screen/Board").Scores()[0], RaceBoard::kMostChangePerUpdate);
  StepSeconds(4);
  EXPECT_NEAR(Get<RaceBoard>("/Screen/Board").Scores()[0], 75, 2);
  EXPECT_NEAR(Get<RaceBoard>("/Screen/Board").Scores()[1], 50, 2);
  EXPECT_GT(rivalTotal, 0);
  ExpectNear(Row(0).LocalPosition(), Board().SlotPosition(0));
  ExpectNear(Row(1).LocalPosition(), Board().SlotPosition(1));

  // Rival2 takes the lead, then is knocked out: the rows still racing close up under it.
  Object("/Rival2").GetNode().SetPosition(Vec3(0, 0, 19));
  StepSeconds(5);
  ExpectNear(Row(2).LocalPosition(), Board().SlotPosition(0));
  Rival("Rival2").GetDamage(TrapTypes::Frost, 5, Vec3(0));
  StepSeconds(0.6);
  EXPECT_FALSE(Row(2).GetGameObject().ActiveSelf());
  ExpectNear(Row(0).LocalPosition(), Board().SlotPosition(0));
  ExpectNear(Row(1).LocalPosition(), Board().SlotPosition(1));

  Rival("Rival1").GetDamage(TrapTypes::Frost, 5, Vec3(0));
  ASSERT_TRUE(GameController::Instance->IsDecided());
  StepSeconds(1.2);
  EXPECT_GT(Object("/Screen/Board").GetNode().LocalPosition().x, 1000);
}

TEST_F(RaceBoardTest, RowsThatSwapPassEachOtherWithoutOverlapping) {
  StartLevel({});
  Object("/Screen/Board").SetActive(true);
  Step();
  // A row is 330 × 54 on the shipped board; slots here are 60 apart.
  auto overlap = [&](int a, int b) {
    Vec3 d = Row(a).LocalPosition() - Row(b).LocalPosition();
    return std::abs(d.x) < 330 && std::abs(d.y) < 54;
  };
  for (const std::vector<std::int32_t>& scores : {std::vector<std::int32_t>{1, 2, 3, 4}, {9, 2, 8, 1}, {0, 0, 9, 9}}) {
    Board().UpdateInfo(scores);
    for (int frame = 0; frame < 30; ++frame) {
      Step();
      for (int a = 0; a < kRows; ++a) {
        for (int b = a + 1; b < kRows; ++b) EXPECT_FALSE(overlap(a, b)) << a << " and " << b << " at frame " << frame;
      }
    }
  }
  // The last ranking stands: rows 2 and 3 on top, in their order.
  ExpectNear(Row(2).LocalPosition(), Board().SlotPosition(0));
  ExpectNear(Row(3).LocalPosition(), Board().SlotPosition(1));
}

TEST_F(RaceBoardTest, WithMoreRivalsThanRowsTheLeadersAndThePlayersOwnPlaceAreShown) {
  // Five rivals, all nearer the crown than the player: it comes last of six.
  std::vector<RivalSetup> rivals;
  for (int i = 0; i < 5; ++i) rivals.push_back({"Rival" + std::to_string(i + 1), Vec3(-8 + 4 * i, 0, 0), 1});
  StartLevel(rivals);
  for (int i = 0; i < 5; ++i)
    Object("/Rival" + std::to_string(i + 1)).GetNode().SetPosition(Vec3(-8 + 4 * i, 0, 10 + i));
  StepSeconds(6);
  const std::vector<std::int32_t>& rows = Get<RaceBoard>("/Screen/Board").RowCompetitors();
  ASSERT_EQ(rows.size(), static_cast<size_t>(kRows));
  EXPECT_NE(std::ranges::find(rows, 0), rows.end());
  int playersRow = static_cast<int>(std::ranges::find(rows, 0) - rows.begin());
  EXPECT_EQ(Text(playersRow, "Name"), "6. You");
  // The three leaders hold the other rows, each under its place.
  std::set<std::string> places;
  for (int row = 0; row < kRows; ++row) {
    EXPECT_TRUE(Row(row).GetGameObject().ActiveSelf());
    if (row != playersRow) places.insert(Text(row, "Name").substr(0, 2));
  }
  EXPECT_EQ(places, (std::set<std::string>{"1.", "2.", "3."}));
  ExpectNear(Row(playersRow).LocalPosition(), Board().SlotPosition(kRows - 1));
}

// The board stands on the right unless the key the player needs lies to the right, when it moves
// to the left so as not to cover it, and back again.
TEST_F(RaceBoardTest, TheBoardKeepsToTheSideAwayFromTheKeyThePlayerNeeds) {
  nlohmann::json extra = NavigationFloor();
  extra.push_back(CrownStand(Vec3(0, 0, 20)));
  extra.push_back(RivalObject({"Rival1", Vec3(-5, 0, 0), 1}));
  extra.push_back({{"name", "Key1"}, {"position", ToJson(Vec3(-8, 0, 10))}, {"components", {{{"type", "Key"}}}}});
  extra.push_back({{"name", "Rivals"}, {"components", {{{"type", "EnemyController"}}}}});
  extra.push_back(BoardObject());
  LoadLevel(extra);
  StepSeconds(1.5);
  EXPECT_NEAR(Object("/Screen/Board").GetNode().LocalPosition().x, 300, 1);
  Object("/Key1").GetNode().SetPosition(Vec3(8, 0, 10));
  StepSeconds(1.5);
  EXPECT_NEAR(Object("/Screen/Board").GetNode().LocalPosition().x, -300, 1);
  Object("/Key1").GetNode().SetPosition(Vec3(-8, 0, 10));
  StepSeconds(1.5);
  EXPECT_NEAR(Object("/Screen/Board").GetNode().LocalPosition().x, 300, 1);
}

}  // namespace
}  // namespace tc

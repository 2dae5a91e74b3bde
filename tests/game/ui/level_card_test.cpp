// The screen of a level built from its map, before and during play: the card it opens with, taken
// away by the first touch, the strip with the level number and the money, and the race board.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/runner/headless_runner.h"
#include "engine/ui/ui_text.h"
#include "game/flow/game_controller.h"
#include "game/flow/global_game_manager.h"
#include "game/ui/level_card.h"
#include "game/ui/race_board.h"
#include "tests/engine/platform/temp_folder.h"
#include "tests/game/maps/example_maps.h"

namespace tc {
namespace {

constexpr const char* kCave =
    "// A small cave: dig up to the crown,\n"
    "// then take it.\n"
    "map:\n"
    "#######\n"
    "#__C__#\n"
    "#.....#\n"
    "#__P__#\n"
    "#######\n";

class LevelScreen : public testing::Test {
 protected:
  // The level as the cycle plays it: the start-up scene's manager holds level and money.
  void Play(bool withManager, const char* map = kCave) {
    if (withManager) {
      GlobalGameManager& manager = Engine().CreateObject("GlobalGameManager").AddComponent<GlobalGameManager>();
      manager.PlayInsteadOfStored("DeepCave");
      manager.Level = 7;
      manager.Money = 150;
    }
    std::filesystem::path file = _folder / "DeepCave.level";
    std::ofstream(file) << map;
    std::string error;
    ASSERT_TRUE(_runner.LoadScene(file.string(), &error)) << error;
    _runner.Step(5);
  }
  tc::Engine& Engine() { return _runner.GetEngine(); }
  GameObject& Object(const std::string& path) { return *Engine().Find(path); }
  const std::string& Text(const std::string& path) { return Object(path).GetComponent<UiText>()->Text(); }

  TempFolder _folder;
  HeadlessRunner _runner;
};

TEST_F(LevelScreen, TheLevelOpensWithItsNameAndIdeaUntilTheFirstTouch) {
  Play(true);
  ASSERT_TRUE(Object("/HUD/LevelCard").ActiveInHierarchy());
  EXPECT_EQ(Text("/HUD/LevelCard/Title"), "Level 7: Deep Cave");
  EXPECT_EQ(Text("/HUD/LevelCard/Idea"), "A small cave: dig up to the crown, then\ntake it.");
  _runner.Step(120);
  EXPECT_TRUE(Object("/HUD/LevelCard").ActiveInHierarchy());
  GameController::Instance->StartControl();
  _runner.Step(30);
  EXPECT_FALSE(Object("/HUD/LevelCard").ActiveInHierarchy());
}

TEST_F(LevelScreen, TheStripShowsTheLevelNumberAndTheMoneyAsTheyChange) {
  Play(true);
  ASSERT_TRUE(Object("/HUD/HudStatus").ActiveInHierarchy());
  EXPECT_EQ(Text("/HUD/HudStatus/Level"), "LEVEL 7");
  EXPECT_EQ(Text("/HUD/HudStatus/Money/Amount"), "150");
  GlobalGameManager::Instance->Money += 50;
  _runner.Step(1);
  EXPECT_EQ(Text("/HUD/HudStatus/Money/Amount"), "200");
}

TEST_F(LevelScreen, ALevelPlayedOnItsOwnHasNoCycleToCountIn) {
  Play(false);
  EXPECT_FALSE(Object("/HUD/HudStatus").ActiveInHierarchy());
  EXPECT_EQ(Text("/HUD/LevelCard/Title"), "Deep Cave");
}

// A rival that starts in a later room has covered none of its own way before it moves.
TEST_F(LevelScreen, ARivalStartingPastTheFirstRoomShowsNoProgressBeforeItMoves) {
  Play(false, kRivalBeyondTheDoorMap);
  _runner.Step(90);
  RaceBoard* board = Engine().FindFirst<RaceBoard>();
  ASSERT_NE(board, nullptr);
  ASSERT_EQ(board->Scores().size(), 2u);
  // Settling on the navigation mesh may move it a step; measured from room 1 it would show a third.
  EXPECT_LE(board->Scores()[0], 3);
  EXPECT_LE(board->Scores()[1], 3);
}

TEST(LevelCardText, NamesAreSpacedAndIdeasWrappedBetweenWords) {
  EXPECT_EQ(LevelCard::SpacedName("KeyLesson"), "Key Lesson");
  EXPECT_EQ(LevelCard::SpacedName("CrownOfStone"), "Crown Of Stone");
  EXPECT_EQ(LevelCard::SpacedName("ABC"), "ABC");
  EXPECT_EQ(LevelCard::WrapWords("one two three four", 9), "one two\nthree\nfour");
  EXPECT_EQ(LevelCard::WrapWords("extraordinarily long", 5), "extraordinarily\nlong");
  EXPECT_EQ(LevelCard::WrapWords("", 5), "");
}

}  // namespace
}  // namespace tc

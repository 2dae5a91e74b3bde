// From the finger to the digger: the touch area's bindings start and end steering, the HUD sends
// the displacement every physics step, and the player turns and moves that way.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game/flow/game_controller.h"
#include "game/ui/game_ui.h"
#include "tests/game/play/play_fixture.h"

namespace tc {
namespace {

class TouchSteering : public PlayFixture {
 protected:
  void SetUp() override { LaunchWith(LevelObjectsWithTouchArea()); }
  Input& Pointer() { return GetEngine().GetInput(); }
};

TEST_F(TouchSteering, AFingerDraggedRightDigsTheWayRight) {
  // The opening curtain takes touches for its first half second.
  Pointer().PressAt(Vec2(540, 960));
  Step();
  Pointer().Release();
  Step();
  EXPECT_FALSE(GameController::Instance->IsGame);

  StepSeconds(0.6);
  Pointer().PressAt(Vec2(540, 960));
  Step();
  EXPECT_TRUE(GameController::Instance->IsGame);
  Pointer().MoveTo(Vec2(840, 960));
  StepSeconds(1);
  Node& body = Object("/Player").GetNode();
  EXPECT_NEAR(body.EulerAngles().y, 90, 0.5);
  EXPECT_GT(body.Position().x, 2);
  EXPECT_NEAR(body.Position().z, 0, 0.5);
  EXPECT_EQ(GetPlayer().State, States::Walk);

  Pointer().Release();
  Step();
  EXPECT_FALSE(GameUI::Instance->IsMovingPlayer());
  EXPECT_EQ(GetPlayer().State, States::Idle);
  // A second touch steers again; its lift comes through the touch area.
  Pointer().PressAt(Vec2(540, 960));
  Step();
  EXPECT_TRUE(GameUI::Instance->IsMovingPlayer());
  Pointer().Release();
  Step();
  EXPECT_FALSE(GameUI::Instance->IsMovingPlayer());
}

}  // namespace
}  // namespace tc

// Stand-ins for the player, the HUD and the directors: they record what the level controller asks.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/scene/reflection.h"
#include "game/actors/enemy_controller.h"
#include "game/actors/monster_controller.h"
#include "game/actors/player.h"
#include "game/ui/game_ui.h"

namespace tc {

// Every recorded call, across all stand-ins, in the order made.
std::vector<std::string>& Calls();

class PlayerStandIn : public Player {
 public:
  void StartMovePlayer() override { Calls().push_back("Player.StartMovePlayer"); }
  void MovePlayer(Vec3 delta) override {
    Calls().push_back("Player.MovePlayer");
    moves.push_back(delta);
  }
  void FinishMovePlayer() override { Calls().push_back("Player.FinishMovePlayer"); }

  std::vector<Vec3> moves;
};

// Opens its "screens" for real, after the delay asked for, and notes the game time.
class GameUIStandIn : public GameUI {
 public:
  void ShowWinPanelDelay(float delay) override {
    Calls().push_back("GameUI.ShowWinPanelDelay");
    Invoke(&GameUIStandIn::ShowWinPanel, "ShowWinPanel", delay);
  }
  void ShowGameOverPanelDelay(float delay) override {
    Calls().push_back("GameUI.ShowGameOverPanelDelay");
    Invoke(&GameUIStandIn::ShowGameOverPanel, "ShowGameOverPanel", delay);
  }

  struct Opened {
    std::string screen;
    double time = 0;
  };
  std::vector<Opened> opened;

 private:
  void ShowWinPanel();
  void ShowGameOverPanel();
};

class EnemyControllerStandIn : public EnemyController {
 public:
  void StartGame() override { Calls().push_back("EnemyController.StartGame"); }
};

class MonsterControllerStandIn : public MonsterController {
 public:
  void StartGame() override { Calls().push_back("MonsterController.StartGame"); }
};

// Put on a level clipper: notes when its object is switched off.
class SwitchOffProbe : public Behaviour {
 protected:
  void OnDisable() override;
};

TC_REGISTER_COMPONENT(PlayerStandIn);
TC_REGISTER_COMPONENT(GameUIStandIn);
TC_REGISTER_COMPONENT(EnemyControllerStandIn);
TC_REGISTER_COMPONENT(MonsterControllerStandIn);
TC_REGISTER_COMPONENT(SwitchOffProbe);

}  // namespace tc

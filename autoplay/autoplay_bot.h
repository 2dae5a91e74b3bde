// AutoplayBot: plays a level as a person would, through the pointer only — a finger put down on
// the HUD's touch area, dragged toward the next goal and lifted, and taps on the result screens'
// buttons. The run that owns it calls BeforeFrame ahead of every frame.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "autoplay/goals.h"
#include "engine/core/math.h"

namespace tc {

class Behaviour;
class Engine;

// Where on the screen (pointer pixels) the first of a panel's buttons that can be pressed and has
// slid in lies; none while there is no such button.
std::optional<Vec2> FirstTappableButton(Engine& engine, const Behaviour& panel);

class AutoplayBot {
 public:
  explicit AutoplayBot(Engine& engine, std::vector<std::unique_ptr<GoalSource>> sources = DefaultGoalSources());

  void BeforeFrame();

 private:
  enum class Finger { Up, Steering, Tapping };

  bool PlayResultScreen();
  // The result screen or wave panel on show that waits for one of its buttons, if any.
  const Behaviour* PanelWaitingForATap() const;
  // Presses the first of the panel's buttons that can be pressed and has slid in.
  void TapFirstButton(const Behaviour& panel);
  void Steer(const Goal& goal);
  void LiftFinger();
  // Where on the screen the finger goes down to steer: low in the middle, on the touch area.
  Vec2 SteeringAnchor() const;
  // Where to head now on the way to `goal`: the next corner of a route over the navigation mesh.
  Vec3 NextWaypoint(Vec3 from, Vec3 goal);

  Engine& _engine;
  std::vector<std::unique_ptr<GoalSource>> _sources;
  Finger _finger = Finger::Up;
  Vec2 _anchor{0};
  // Frames a result screen has been on show, so taps come once its buttons have slid in.
  int _resultScreenFrames = 0;
  int _framesHeldWithoutPlay = 0;
  std::vector<Vec3> _route;
  Vec3 _routeGoal{0};
  int _framesUntilReplan = 0;
};

}  // namespace tc

#include "autoplay/autoplay_bot.h"

#include <algorithm>
#include <cmath>

#include "autoplay/archer_sense.h"
#include "autoplay/ground_distance.h"
#include "autoplay/monster_sense.h"
#include "engine/core/engine.h"
#include "engine/nav/nav_world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_mapping.h"
#include "engine/ui/ui_element.h"
#include "game/actors/player.h"
#include "game/flow/game_controller.h"
#include "game/ui/game_ui.h"
#include "game/ui/lose_panel.h"
#include "game/ui/wave_panels.h"
#include "game/ui/win_panel.h"
#include "game/world/key_door.h"

namespace tc {

namespace {

// How far from where it went down the finger is held: far enough for a clear direction.
constexpr float kDragPixels = 150;
// A person reads the result screen for a moment; its buttons have slid in by then.
constexpr int kResultScreenReadingFrames = 90;
constexpr int kRetouchFrames = 10;
constexpr int kReplanFrames = 15;
constexpr float kGoalMovedDistance = 0.5f;
constexpr float kCornerReachedDistance = 0.6f;
// A way this long or longer is now and then taken roundabout, through a point off the straight line
// by a share of its length; the point counts as passed this near.
constexpr float kShortestRoundaboutWay = 6;
constexpr float kRoundaboutRate = 0.15f;
constexpr float kLeastRoundabout = 0.25f;
constexpr float kMostRoundabout = 0.5f;
constexpr float kRoundaboutSnap = 3;
constexpr float kRoundaboutPassedDistance = 1.5f;
// Only on the way to a goal further off than this does hardly moving mean being stuck; nearer, the
// player stands on it (the stale-goal watch's business).
constexpr float kStuckCheckedBeyond = 1;
// A goal further than this from the last is a new one, with a new choice of way.
constexpr float kNewWayDistance = 2;
// The perfect bot keeps its plays longer than a person before it takes the watches' way out: held
// to one spot this long, it backs up; coming no nearer a goal far off this long, it dashes.
constexpr double kPerfectStuckSeconds = 4;
constexpr double kPerfectPatienceSeconds = 30;
// The human bot's draws come from a stream of their own, apart from the game's, which the same
// seed also starts.
constexpr std::uint64_t kHumanStream = 0x9e3779b97f4a7c15ull;

// A doorway's corner is aimed at this far on from the doorway's faces too.
constexpr float kDoorwayApproach = 1;
// The player's body is this wide across at size 1, and keeps this much more off a jamb.
constexpr float kBodyRadius = 0.42f;
constexpr float kJambClearance = 0.3f;

// Route corners keep to the navigation mesh's margin from walls, which a grown player is wider
// than: at a doorway's jamb it would press against the wall. Through a doorway a person keeps its
// body clear of both jambs.
Vec3 ClearOfJambs(Engine& engine, Vec3 corner, float bodyRadius) {
  for (Door* door : engine.EachActive<Door>()) {
    if (!door->IsOpened()) continue;
    const Node& span = door->GetNode();
    Vec3 offset = corner - span.Position();
    float across = glm::dot(offset, span.Right());
    float along = glm::dot(offset, span.Forward());
    float halfWidth = span.LossyScale().x * 0.5f;
    bool inDoorway = std::abs(across) <= halfWidth && std::abs(along) <= span.LossyScale().z * 0.5f + kDoorwayApproach;
    if (!inDoorway) continue;
    float leeway = std::max(0.0f, halfWidth - bodyRadius - kJambClearance);
    return corner - span.Right() * (across - std::clamp(across, -leeway, leeway));
  }
  return corner;
}

}  // namespace

AutoplayBot::HumanLimits::HumanLimits(std::uint64_t seed)
    : random(seed ^ kHumanStream), reaction(random), swerve(random), finger(random), slips(random) {}

AutoplayBot::AutoplayBot(Engine& engine, BotSettings settings)
    : _engine(engine),
      _human(settings.kind == BotKind::Human ? std::make_unique<HumanLimits>(settings.seed) : nullptr),
      _sight(_human ? Sight::Reach::OnScreen : Sight::Reach::Everything),
      _sources(DefaultGoalSources(_sight, _human ? _human->slips : Slips::None())),
      _progress(_human ? ProgressWatch() : ProgressWatch(kPerfectStuckSeconds)),
      _goalProgress(_human ? GoalProgress() : GoalProgress(kPerfectPatienceSeconds)) {}

void AutoplayBot::BeforeFrame() {
  if (PlayResultScreen()) return;
  _resultScreenFrames = 0;

  Player* player = Player::Instance.Get();
  GameController* controller = GameController::Instance.Get();
  if (!player || !controller || !player->IsAlive) {
    DropPlan();
    LiftFinger();
    return;
  }
  // A touch that does not steer (it landed on the opening curtain, or a panel that was going
  // away) is tried again.
  if (_finger == Finger::Steering) {
    bool steers = controller->IsGame && GameUI::Instance && GameUI::Instance->IsMovingPlayer();
    _framesHeldWithoutPlay = steers ? 0 : _framesHeldWithoutPlay + 1;
    if (_framesHeldWithoutPlay > kRetouchFrames) {
      LiftFinger();
      return;
    }
  }
  _plan = NextGoal();
  if (_plan) {
    Steer(*_plan);
  } else {
    LiftFinger();
  }
}

std::optional<Goal> AutoplayBot::NextGoal() {
  _sight.Watch(_engine);
  for (const auto& source : _sources) source->Watch(_engine);
  std::optional<Goal> wanted;
  for (const auto& source : _sources) {
    wanted = source->Next(_engine);
    if (wanted) break;
  }
  if (wanted) {
    Vec3 from = Player::Instance->GetNode().Position();
    if (std::optional<Goal> instead = _staleGoal.Instead(*wanted, from, _engine.GetTime().time)) wanted = instead;
  }
  if (!_human) return wanted;
  return _human->reaction.Plan(wanted, _engine.GetTime().unscaledTime);
}

void AutoplayBot::DropPlan() {
  if (_human) _human->reaction.Forget();
  _staleGoal.Forget();
  _progress.Forget();
  _goalProgress.Forget();
  _wayDrawnFor.reset();
  _roundabout.reset();
  _plan.reset();
}

bool AutoplayBot::PlayResultScreen() {
  const Behaviour* panel = PanelWaitingForATap();
  if (!panel && !_engine.FindFirst<LosePanel>()) return false;
  DropPlan();
  if (_finger == Finger::Steering) LiftFinger();
  // The lose screen restarts the level by itself; the others wait for a tap.
  if (!panel) return true;
  if (_finger == Finger::Tapping) {
    LiftFinger();
    return true;
  }
  if (++_resultScreenFrames >= kResultScreenReadingFrames) TapFirstButton(*panel);
  return true;
}

const Behaviour* AutoplayBot::PanelWaitingForATap() const {
  // A won wave's chest is taken, and a lost wave revived, like any result screen's button. A lost
  // wave's panel lies over anything else shown and takes every touch, so it goes first.
  if (WaveLosePanel* wave = WaveLosePanel::Instance.Get(); wave && wave->IsShown()) return wave;
  if (WaveWinPanel* wave = WaveWinPanel::Instance.Get(); wave && wave->IsShown()) return wave;
  return _engine.FindFirst<WinPanel>();
}

void AutoplayBot::TapFirstButton(const Behaviour& panel) {
  std::optional<Vec2> position = FirstTappableButton(_engine, panel);
  if (!position) return;
  _engine.GetInput().PressAt(*position);
  _finger = Finger::Tapping;
}

void AutoplayBot::Steer(const Goal& goal) {
  Vec3 from = Player::Instance->GetNode().Position();
  Vec3 waypoint = AroundArcherRanges(_engine, from, NextWaypoint(from, goal.position), goal.position);
  Vec2 toGoal{waypoint.x - from.x, waypoint.z - from.z};
  // Stuck on the way (a goal close by is the stale-goal watch's): back the way it came a moment.
  bool farFromGoal = GroundDistance(goal.position, from) > kStuckCheckedBeyond;
  if (farFromGoal && _progress.BackingUp(from, _engine.GetTime().time)) toGoal = -toGoal;
  float distance = glm::length(toGoal);
  // The joystick maps screen x to world x and screen y to world z.
  Vec2 straight = distance > 1e-4f ? toGoal / distance : Vec2(0, 1);
  bool dashing = farFromGoal && _goalProgress.Dashing(goal.position, from, _engine.GetTime().time);
  Vec2 direction = dashing ? straight : KeepClearOfMonsters(_engine, from, straight);
  if (_human) direction = _human->swerve.Steer(straight, direction, _engine.GetTime().unscaledTime);
  if (_finger != Finger::Steering) {
    if (_finger == Finger::Tapping) _engine.GetInput().Release();
    _anchor = SteeringAnchor();
    _engine.GetInput().PressAt(_anchor);
    _finger = Finger::Steering;
    _framesHeldWithoutPlay = 0;
    if (_human) _human->finger.Press(direction);
    return;
  }
  _engine.GetInput().MoveTo(_anchor + DragFor(direction));
}

Vec2 AutoplayBot::DragFor(Vec2 direction) {
  if (!_human) return direction * kDragPixels;
  Vec2 wobbling = _human->finger.Follow(direction, kDragPixels, _engine.GetTime().unscaledDeltaTime);
  return _progress.Careful(_engine.GetTime().time) ? direction * kDragPixels : wobbling;
}

Vec3 AutoplayBot::NextWaypoint(Vec3 from, Vec3 goal) {
  NavWorld* navigation = _engine.FindModule<NavWorld>();
  if (!navigation || !navigation->HasMesh()) return goal;
  Vec3 heading = _human ? RoundaboutOr(*navigation, from, goal) : goal;
  // The route is planned again now and then, and whenever where it heads moves on.
  bool headingMoved = glm::distance(heading, _routeGoal) > kGoalMovedDistance;
  if (headingMoved || --_framesUntilReplan <= 0) {
    _route.clear();
    navigation->FindPath(from, heading, _route);
    _routeGoal = heading;
    _framesUntilReplan = kReplanFrames;
  }
  // The first corner not yet reached; without a route, straight on.
  for (const Vec3& corner : _route) {
    if (GroundDistance(corner, from) > kCornerReachedDistance) {
      return ClearOfJambs(_engine, corner, kBodyRadius * Player::Instance->GetNode().LossyScale().x);
    }
  }
  return heading;
}

Vec3 AutoplayBot::RoundaboutOr(NavWorld& navigation, Vec3 from, Vec3 goal) {
  // A goal come up elsewhere is a new choice of way; one moving on smoothly is not.
  bool newGoal = !_wayDrawnFor || GroundDistance(goal, *_wayDrawnFor) > kNewWayDistance;
  _wayDrawnFor = goal;
  if (newGoal) _roundabout = WorseWayTo(navigation, from, goal);
  if (_roundabout && GroundDistance(*_roundabout, from) < kRoundaboutPassedDistance) _roundabout.reset();
  return _roundabout.value_or(goal);
}

std::optional<Vec3> AutoplayBot::WorseWayTo(NavWorld& navigation, Vec3 from, Vec3 goal) {
  Slips& slips = _human->slips;
  Vec2 along(goal.x - from.x, goal.z - from.z);
  float length = glm::length(along);
  if (length < kShortestRoundaboutWay || !slips.Slip(kRoundaboutRate)) return std::nullopt;
  float sideways = slips.Amount(kLeastRoundabout, kMostRoundabout) * (slips.Slip(0.5f) ? 1.0f : -1.0f);
  Vec2 point = Vec2(from.x, from.z) + along * slips.Amount(0.3f, 0.7f) + Vec2(-along.y, along.x) * sideways;
  Vec3 onMesh;
  if (!navigation.SamplePosition(Vec3(point.x, from.y, point.y), kRoundaboutSnap, onMesh)) return std::nullopt;
  if (!navigation.PathReaches(from, onMesh)) return std::nullopt;
  return onMesh;
}

void AutoplayBot::LiftFinger() {
  if (_finger == Finger::Up) return;
  _engine.GetInput().Release();
  _finger = Finger::Up;
}

Vec2 AutoplayBot::SteeringAnchor() const {
  const Screen& screen = _engine.GetScreen();
  // On a whole pixel, as the game reads the finger: a stroke then measures the same from it on every
  // screen, whatever fraction of a pixel its proportions would put the anchor on.
  return OnWholePixels({static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height) * 0.35f});
}

std::optional<Vec2> FirstTappableButton(Engine& engine, const Behaviour& panel) {
  const Screen& screen = engine.GetScreen();
  CanvasMapping mapping = CanvasMapping::ForScreen(screen);
  for (Button* button : panel.GetGameObject().GetComponentsInChildren<Button>()) {
    auto* element = button->GetGameObject().GetComponent<UiElement>();
    if (!element || !button->Interactable()) continue;
    Vec2 position = mapping.ToScreen(element->GetCanvasRect().centre);
    // Is it on the screen yet, or still sliding in?
    bool onScreen = position.x >= 0 && position.y >= 0 && position.x <= static_cast<float>(screen.width) &&
                    position.y <= static_cast<float>(screen.height);
    if (onScreen) return position;
  }
  return std::nullopt;
}

}  // namespace tc

// GameController: the level's referee — when play begins, touch input to the player while it is
// on, the tutorial pointers, and the level's end with its SDK reports and result screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/platform/sdk.h"
#include "engine/scene/reflection.h"
#include "game/core/registered_instance.h"

namespace tc {

class SceneContents;

class GameController : public Behaviour {
 public:
  static void Reflect(TypeBuilder<GameController>& t);

  static inline RegisteredInstance<GameController> Instance;

  // A finger goes down: the player starts moving; the first touch also starts play.
  void StartControl();
  // Every physics step while a finger is held: the finger's displacement, for the player.
  void MoveControl(Vec3 delta);
  // The finger lifts.
  void FinishControl();
  // The level is won, unless it was decided already.
  void Finish();
  // The level is lost, unless it was decided already.
  void GameOver();
  // Won or lost: once decided, nothing decides it again.
  bool IsDecided() const { return _decided; }
  // The player reached the pointer shown: show the next one.
  void GoToNextTutorialState();
  // Whoever decides the level says how, just before Finish or GameOver ("pushed by Rival2"), and
  // which character did it, when one did; the first word given counts. Without one a win "took
  // the crown" and a loss "the player died".
  void SetEndReason(std::string reason, const GameObject* decidedBy = nullptr);
  // How the level ended, once it has; empty before.
  const std::string& EndReason() const { return _endReason; }
  // The character that decided it, while it exists; none for a trap, an arrow or a shut-in.
  const GameObject* DecidedBy() const { return _decidedBy.Get(); }

  // "" when the level holds the player and the HUD this controller drives, else what is missing.
  std::string CheckScene(const SceneContents& scene) const;

  // From the first touch until Finish or GameOver.
  bool IsGame = false;
  // When false the rival director leaves its rivals standing.
  bool EnemiesIsMoving = true;
  // Shows the tutorial pointers; pushed monsters stay down longer.
  bool IsTutorial = false;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void SendLevelStartEventDelay();
  void EndLevel(LevelResult result);
  void HoldTheWorldStill();
  void SendLevelFinishEvents(LevelResult result);
  // The level to name in SDK events, or none when no event is sent: without the publisher SDK, or
  // (with a log line) when the level runs without the start-up scene's manager.
  std::optional<std::int32_t> LevelToReport();
  void SetTutorialArrowActive(std::int32_t index, bool active);
  static std::string MissingCollaborators(bool hasPlayer, bool hasGameUI);

  // Circle clippers placed in the level, switched off when play first starts.
  std::vector<Ref<GameObject>> _levelClippers;
  // In the order they are to be reached.
  std::vector<Ref<GameObject>> _tutorialArrows;
  std::int32_t _currentTutorialArrow = 0;
  bool _reportedMissingManager = false;
  std::string _endReason;
  Ref<const GameObject> _decidedBy;
  bool _decided = false;
  // Found at start; without them touches and the level's end do nothing.
  bool _collaboratorsPresent = false;
};

// Has the level been won or lost? From then on the world holds still: nobody fights, pushes,
// shoots, sets off a trap, opens a door or takes a key. World objects ask this rather than IsGame,
// which is false before the first touch as well. False in a scene without a controller.
bool LevelIsDecided();

}  // namespace tc

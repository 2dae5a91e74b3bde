// PlayerLevel: the floating level badge over a character (the player or a rival) — it follows
// its anchor without turning, shows the level number and rises as the character grows.
#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"

namespace tc {

class Enemy;
class Text3D;

class PlayerLevel : public Behaviour {
 public:
  static void Reflect(TypeBuilder<PlayerLevel>& t);

  // Shows a new number and pops it; a badge whose object is inactive ignores it.
  void UpdateLevel(std::int32_t level);
  // Shrinks the number away.
  void HideLevel();
  // The number's node, which pops when it changes.
  Node* LevelTextTransform() const { return _levelTextTransform.Get(); }

  // Extra height above the anchor offset for a level.
  static float HeightForLevel(std::int32_t level) { return static_cast<float>(level - 1) * 0.27f; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void TintByPlayersLevel();

  Ref<Node> _anchor;
  Ref<Node> _levelTextTransform;
  Ref<Text3D> _levelText;
  // A rival's badge shows at a glance whether the player can beat it: green while the player is at
  // least as strong (ties go to the player), red while the rival is stronger.
  bool _tintByPlayersLevel = false;
  Ref<Enemy> _tintedRival;
  Vec3 _anchorDeltaPos{0};
  float _levelDeltaPos = 0;
};

}  // namespace tc

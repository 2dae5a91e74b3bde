// PlayerLevel: the floating level badge over a character (the player or a rival) — it follows
// its anchor without turning, shows the level number and rises as the character grows. Badges of
// characters side by side step apart so their numbers never run together, and a change of level
// floats a "+2" or "-1" up from the badge, green for a gain and red for a loss.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/scene/reflection.h"

namespace tc {

class Enemy;
class Engine;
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
  // Where the badge would stand with no neighbour to keep clear of.
  Vec3 PlaceOverAnchor() const;
  // "+2" for a gain of two levels, "-1" for a loss of one.
  static std::string ChangeText(std::int32_t change);
  // Badges nearer than this, side to side, are stepped apart (world units).
  static constexpr float kBadgeGap = 1.5f;

 protected:
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void TintByPlayersLevel();
  // How far to step aside from the badges standing too close to `place`.
  float SidestepFrom(Vec3 place) const;
  void PopUpChange(std::int32_t change);
  Routine FloatAway(Ref<GameObject> popup);

  // Where each shown badge would stand this frame, taken once a frame for all of them: every
  // badge looks at every other, and the characters under them move only outside the update.
  struct BadgePlace {
    const Engine* engine = nullptr;
    bool anchored = false;
    Vec3 place{0};
  };
  static const std::vector<BadgePlace>& PlacesThisFrame(const Engine& engine);
  // A badge came, went, or changed height: the places are taken again.
  static void ForgetPlaces() { _placesFrame = -1; }

  // The badges shown now, for keeping them apart.
  static inline std::vector<PlayerLevel*> _shownBadges;
  static inline std::vector<BadgePlace> _places;
  static inline const Engine* _placesEngine = nullptr;
  static inline std::int64_t _placesFrame = -1;

  Ref<Node> _anchor;
  Ref<Node> _levelTextTransform;
  Ref<Text3D> _levelText;
  // A rival's badge shows at a glance whether the player can beat it: green while the player is at
  // least as strong (ties go to the player), red while the rival is stronger.
  bool _tintByPlayersLevel = false;
  Ref<Enemy> _tintedRival;
  Vec3 _anchorDeltaPos{0};
  float _levelDeltaPos = 0;
  // The number on the badge; none before the first.
  std::optional<std::int32_t> _shownLevel;
};

}  // namespace tc

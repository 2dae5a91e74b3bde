/*
 * Keeps a level badge at a fixed offset from its anchor, lifts it as the level grows and slides it
 * along x when other badges stand too close. Start detaches the node and measures the offset that
 * Update adds to the anchor's position. The enabled badges share one static list and one table of
 * places, which is filled on the first request in a frame and dropped when the list or a height
 * changes. UpdateLevel sets the height, and a changed number also launches a separate object that
 * floats up and is destroyed.
 */
#include "game/actors/player_level.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/text_3d.h"
#include "game/actors/enemy.h"
#include "game/actors/player.h"
#include "game/tween/vexa_library.h"

namespace tc {

namespace {

constexpr float kPopTime = 0.3f;
constexpr Color kBeatableTint{0.55f, 1, 0.45f, 1};
constexpr Color kStrongerTint{1, 0.38f, 0.32f, 1};
constexpr Color kGainColor{0.35f, 1, 0.35f, 1};
constexpr Color kLossColor{1, 0.3f, 0.25f, 1};
// Badges this near in depth and height share a line of the screen and could run together.
constexpr float kBadgeDepth = 1.2f;
constexpr float kBadgeHeight = 0.8f;
// The change rises this far over this long, then goes.
constexpr float kPopupRise = 1.6f;
constexpr float kPopupTime = 0.9f;
constexpr float kPopupSize = 0.8f;

}  // namespace

void PlayerLevel::Reflect(TypeBuilder<PlayerLevel>& t) {
  t.Field("_anchor", &PlayerLevel::_anchor)
      .Field("_levelTextTransform", &PlayerLevel::_levelTextTransform)
      .Field("_levelText", &PlayerLevel::_levelText)
      .Field("_tintByPlayersLevel", &PlayerLevel::_tintByPlayersLevel);
  t.Method("UpdateLevel", &PlayerLevel::UpdateLevel).Method("HideLevel", &PlayerLevel::HideLevel);
}

void PlayerLevel::Start() {
  // Off the character, so the badge no longer turns with it.
  Node& node = GetNode();
  node.SetParent(nullptr, true);
  node.SetRotation(Quat(1, 0, 0, 0));
  if (_anchor) _anchorDeltaPos = node.Position() - _anchor->Position();
  ForgetPlaces();
  // Looked up once, so the tint needs no component search each frame; without a rival on the
  // anchor the text keeps its colour.
  if (_tintByPlayersLevel && _anchor) _tintedRival = _anchor->GetGameObject().GetComponent<Enemy>();
  _levelDeltaPos = 0;
}

void PlayerLevel::OnEnable() {
  _shownBadges.push_back(this);
  ForgetPlaces();
}

void PlayerLevel::OnDisable() {
  std::erase(_shownBadges, this);
  ForgetPlaces();
}

// The shared list holds raw pointers, so a badge must leave it before it dies. Erasing one that
// OnDisable already took out does nothing.
void PlayerLevel::OnDestroy() {
  std::erase(_shownBadges, this);
  ForgetPlaces();
}

// The sidestep is not part of this place, so one frame's step never feeds into the next and the
// badges do not drift.
Vec3 PlayerLevel::PlaceOverAnchor() const {
  if (!_anchor) return GetNode().Position();
  return _anchor->Position() + _anchorDeltaPos + Vec3(0, _levelDeltaPos, 0);
}

void PlayerLevel::Update() {
  if (!_anchor) return;
  Vec3 place = PlaceOverAnchor();
  GetNode().SetPosition(place + Vec3(SidestepFrom(place), 0, 0));
  if (_tintByPlayersLevel) TintByPlayersLevel();
}

// Each badge works out its own step from where the others would stand, so two neighbours step
// apart by the same amount whichever updates first.
float PlayerLevel::SidestepFrom(Vec3 place) const {
  const Engine& engine = GetEngine();
  const std::vector<BadgePlace>& places = PlacesThisFrame(engine);
  float step = 0;
  // True while the loop is at badges listed ahead of this one; it settles the side when two share
  // the same x.
  bool before = true;
  for (size_t i = 0; i < _shownBadges.size(); ++i) {
    if (_shownBadges[i] == this) {
      before = false;
      continue;
    }
    const BadgePlace& other = places[i];
    if (other.engine != &engine || !other.anchored) continue;
    Vec3 apart = place - other.place;
    if (std::abs(apart.z) >= kBadgeDepth || std::abs(apart.y) >= kBadgeHeight) continue;
    if (std::abs(apart.x) >= kBadgeGap) continue;
    // Right on top of each other: the one listed first goes left.
    float side = apart.x > 0 ? 1.0f : apart.x < 0 ? -1.0f : before ? 1.0f : -1.0f;
    // Each badge covers half of the overlap: two that are 0.5 apart both step (1.5 - 0.5) * 0.5 =
    // 0.5 outward and end 1.5 apart. Steps from several neighbours add up.
    step += side * (kBadgeGap - std::abs(apart.x)) * 0.5f;
  }
  return step;
}

const std::vector<PlayerLevel::BadgePlace>& PlayerLevel::PlacesThisFrame(const Engine& engine) {
  std::int64_t frame = engine.GetTime().frameCount;
  // The count alone would miss a new height or one badge replacing another, so ForgetPlaces also
  // spoils the frame number.
  if (_placesEngine == &engine && _placesFrame == frame && _places.size() == _shownBadges.size()) return _places;
  _places.resize(_shownBadges.size());
  for (size_t i = 0; i < _shownBadges.size(); ++i) {
    const PlayerLevel& badge = *_shownBadges[i];
    bool anchored = static_cast<bool>(badge._anchor);
    // A badge without an anchor still fills its slot, because SidestepFrom reads this table by the
    // index in _shownBadges.
    _places[i] = BadgePlace{&badge.GetEngine(), anchored, anchored ? badge.PlaceOverAnchor() : Vec3(0)};
  }
  _placesEngine = &engine;
  _placesFrame = frame;
  return _places;
}

std::string PlayerLevel::ChangeText(std::int32_t change) { return (change > 0 ? "+" : "") + std::to_string(change); }

void PlayerLevel::TintByPlayersLevel() {
  const Player* player = Player::Instance.Get();
  const Enemy* rival = _tintedRival.Get();
  if (!_levelText || !player || !rival) return;
  _levelText->SetColor(rival->Level() > player->Level() ? kStrongerTint : kBeatableTint);
}

void PlayerLevel::UpdateLevel(std::int32_t level) {
  // Leaving before _shownLevel is stored means missed changes add up: a badge showing 2 that
  // misses 3 and then gets 5 pops up "+3".
  if (!GetGameObject().ActiveInHierarchy()) return;
  if (_shownLevel && level != *_shownLevel) PopUpChange(level - *_shownLevel);
  _shownLevel = level;
  if (_levelText) _levelText->SetText(std::to_string(level));
  _levelDeltaPos = HeightForLevel(level);
  ForgetPlaces();
  StartRoutine(VexaLibrary::PopScale(_levelTextTransform, kPopTime, false));
}

void PlayerLevel::PopUpChange(std::int32_t change) {
  GameObject& popup = GetEngine().CreateObject(GetGameObject().Name() + "Change");
  popup.GetNode().SetPosition(GetNode().Position());
  Text3D& text = popup.AddComponent<Text3D>();
  text.SetText(ChangeText(change));
  text.SetColor(change > 0 ? kGainColor : kLossColor);
  text.SetSize(kPopupSize);
  StartRoutine(FloatAway(popup));
}

// The popup is checked again after each wait, since it may be destroyed while the routine is
// suspended. Its height follows elapsed time: at 0.45 of 0.9 seconds it has risen 0.8.
Routine PlayerLevel::FloatAway(Ref<GameObject> popup) {
  Vec3 from = popup ? popup->GetNode().Position() : Vec3(0);
  for (float t = 0; t < kPopupTime; t += GetEngine().GetTime().deltaTime) {
    if (!popup) co_return;
    popup->GetNode().SetPosition(from + Vec3(0, kPopupRise * t / kPopupTime, 0));
    co_await NextFrame{};
  }
  if (popup) GetEngine().Destroy(*popup);
}

void PlayerLevel::HideLevel() { StartRoutine(VexaLibrary::PopScaleToZero(_levelTextTransform, kPopTime)); }

TC_REGISTER_COMPONENT(PlayerLevel);

}  // namespace tc

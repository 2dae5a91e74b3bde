#include "game/actors/player_level.h"

#include <string>

#include "engine/render/text_3d.h"
#include "game/actors/enemy.h"
#include "game/actors/player.h"
#include "game/tween/vexa_library.h"

namespace tc {

namespace {

constexpr float kPopTime = 0.3f;
constexpr Color kBeatableTint{0.55f, 1, 0.45f, 1};
constexpr Color kStrongerTint{1, 0.38f, 0.32f, 1};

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
  if (_tintByPlayersLevel && _anchor) _tintedRival = _anchor->GetGameObject().GetComponent<Enemy>();
  _levelDeltaPos = 0;
}

void PlayerLevel::Update() {
  if (!_anchor) return;
  GetNode().SetPosition(_anchor->Position() + _anchorDeltaPos + Vec3(0, _levelDeltaPos, 0));
  if (_tintByPlayersLevel) TintByPlayersLevel();
}

void PlayerLevel::TintByPlayersLevel() {
  const Player* player = Player::Instance.Get();
  const Enemy* rival = _tintedRival.Get();
  if (!_levelText || !player || !rival) return;
  _levelText->SetColor(rival->Level() > player->Level() ? kStrongerTint : kBeatableTint);
}

void PlayerLevel::UpdateLevel(std::int32_t level) {
  if (!GetGameObject().ActiveInHierarchy()) return;
  if (_levelText) _levelText->SetText(std::to_string(level));
  _levelDeltaPos = HeightForLevel(level);
  StartRoutine(VexaLibrary::PopScale(_levelTextTransform, kPopTime, false));
}

void PlayerLevel::HideLevel() { StartRoutine(VexaLibrary::PopScaleToZero(_levelTextTransform, kPopTime)); }

TC_REGISTER_COMPONENT(PlayerLevel);

}  // namespace tc

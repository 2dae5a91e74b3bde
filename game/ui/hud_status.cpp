#include "game/ui/hud_status.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/ui/ui_text.h"
#include "game/core/game_settings.h"
#include "game/flow/global_game_manager.h"  // calls up: the strip shows the run's level and money
#include "game/tween/vexa_library.h"

namespace tc {

namespace {

// The money grows for a moment when it changes, so the eye goes to it.
constexpr float kMoneyPulseScale = 1.3f;
constexpr float kMoneyPulseTime = 0.12f;

}  // namespace

void HudStatus::Reflect(TypeBuilder<HudStatus>& t) {
  t.Field("_levelText", &HudStatus::_levelText).Field("_moneyText", &HudStatus::_moneyText);
}

void HudStatus::Start() {
  if (GlobalGameManager::Instance) return;
  // A scene played on its own has no cycle to count in.
  GetEngine().Log().Log(GetGameObject().Path() + ": no GlobalGameManager, so no level number or money to show");
  GetGameObject().SetActive(false);
}

void HudStatus::Update() {
  if (!GlobalGameManager::Instance) return;
  Show(GlobalGameManager::Instance->Level, GlobalGameManager::Instance->Money);
}

void HudStatus::Show(std::int32_t level, std::int32_t money) {
  if (level != _shownLevel && _levelText) _levelText->SetText("LEVEL " + std::to_string(level));
  if (money != _shownMoney && _moneyText) _moneyText->SetText(std::to_string(money));
  // The first figure is where the level starts; every later change is money earned here.
  if (_shownMoney >= 0 && money != _shownMoney) PulseMoney();
  _shownLevel = level;
  _shownMoney = money;
}

void HudStatus::PulseMoney() {
  if (!_moneyText || !GetEngine().Module<GameSettings>().EffectsShown()) return;
  Node* amount = &_moneyText->GetNode();
  StartRoutine(VexaLibrary::LocalScaleWithDelay(0, amount, Vec3(kMoneyPulseScale), kMoneyPulseTime));
  StartRoutine(VexaLibrary::LocalScaleWithDelay(kMoneyPulseTime, amount, Vec3(1), kMoneyPulseTime));
}

TC_REGISTER_COMPONENT(HudStatus);

}  // namespace tc

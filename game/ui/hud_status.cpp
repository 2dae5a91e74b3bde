#include "game/ui/hud_status.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/ui/ui_text.h"
#include "game/flow/global_game_manager.h"

namespace tc {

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
  _shownLevel = level;
  _shownMoney = money;
}

TC_REGISTER_COMPONENT(HudStatus);

}  // namespace tc

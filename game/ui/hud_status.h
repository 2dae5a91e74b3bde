// HudStatus: the strip at the top of the screen in every level — the level number of the cycle
// and the money earned — kept up to date while the level runs.
#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/scene/reflection.h"

namespace tc {

class UiText;

class HudStatus : public Behaviour {
 public:
  static void Reflect(TypeBuilder<HudStatus>& t);

 protected:
  void Start() override;
  void Update() override;

 private:
  void Show(std::int32_t level, std::int32_t money);
  void PulseMoney();

  Ref<UiText> _levelText;
  Ref<UiText> _moneyText;
  // What the texts show now, so they are written only when a figure changes.
  std::int32_t _shownLevel = -1;
  std::int32_t _shownMoney = -1;
};

}  // namespace tc

#include "game/ui/game_ui.h"

#include "engine/scene/reflection.h"

namespace tc {

void GameUI::Awake() { Instance.Register(*this); }

TC_REGISTER_COMPONENT(GameUI);

}  // namespace tc

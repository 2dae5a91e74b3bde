#include "game/actors/player.h"

#include "engine/scene/reflection.h"

namespace tc {

void Player::Awake() { Instance.Register(*this); }

TC_REGISTER_COMPONENT(Player);

}  // namespace tc

// WayOn: whether the player can still get on. Each door wants a key; once no key is left that the
// player could reach — every key gone, or held by rivals with no way to where the player can go —
// nothing but waiting would be left, and the rival director ends the level at once instead.
#pragma once

namespace tc {

class Engine;
class EnemyController;

// True while the player has a key, or can walk to a free crown, to a key on the ground, or to a
// live rival holding one (a fight may win it, or the player may slip through the door it opens).
// Paths go round walls and closed doors and through open ones. True as well while there is no
// living player or no navigation to ask.
bool PlayerHasAWayOn(Engine& engine, const EnemyController& rivals);

}  // namespace tc

// WayOn: whether the race can still go on. Rivals take keys, and one that carries a room's last
// key through the door it closes behind itself shuts the player in; once no one, player or rival,
// can reach a key or the crown any more, nothing but a chance fight could ever end the level, and
// the rival director ends it instead of leaving the player there.
#pragma once

namespace tc {

class Engine;
class EnemyController;

// True while the player or a live rival carries a key, or can walk to a free crown, to a key still
// on the ground, or (the player) to a rival carrying one, to win it in a fight. Paths go round walls
// and closed doors. True as well while there is no player or no navigation to ask.
bool RaceCanGoOn(Engine& engine, const EnemyController& rivals);

}  // namespace tc

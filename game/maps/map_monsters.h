// Map marks of room monsters: every `M` is a monster of the room it stands in, and a level with
// any gets the monster director.
#pragma once

#include "game/maps/map_scene.h"

namespace tc {

// "Monster1", "Monster2", … in reading order, on the open floor of its cell.
void PlaceMonster(MapScene& scene, const MapMark& mark);
void AddMonsterDirector(MapScene& scene);

}  // namespace tc

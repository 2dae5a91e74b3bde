// Map rivals: the legend's placement of a rival start ('R') and the director a level with rivals needs.
#pragma once

namespace tc {

class MapScene;
struct MapMark;

// A rival named Rival1, Rival2 … in reading order, starting at its `rivals:` level (1 by default).
void PlaceRival(MapScene& scene, const MapMark& mark);
// The director, with every room's wandering and door points.
void AddRivalDirector(MapScene& scene);

}  // namespace tc

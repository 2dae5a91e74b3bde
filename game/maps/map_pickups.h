// MapPickups: how the map marks of traps (F L B X), boosters (+), tool upgrades (T) and archer
// posts (A) become prefab instances, with the settings their header lines give every one of a kind.
#pragma once

#include "game/maps/map_scene.h"

namespace tc {

void PlaceFrostTrap(MapScene& scene, const MapMark& mark);
void PlaceLightTrap(MapScene& scene, const MapMark& mark);
void PlaceBombTrap(MapScene& scene, const MapMark& mark);
void PlaceRocketTrap(MapScene& scene, const MapMark& mark);
// `boosters:` gives each booster its levels, in reading order; the rest keep the prefab's.
void PlaceBooster(MapScene& scene, const MapMark& mark);
void PlaceUpgradeTool(MapScene& scene, const MapMark& mark);
void PlaceArcherPost(MapScene& scene, const MapMark& mark);

}  // namespace tc

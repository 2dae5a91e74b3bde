// MapLegend: what each character of a level map stands for — the ground of its cell, the object
// placed there, and the parts a level with such objects needs once. A new kind of level object is
// one row here.
#pragma once

#include <string_view>
#include <vector>

#include "game/maps/map_scene.h"

namespace tc {

enum class MapGround {
  Wall,       // solid, not diggable, blocks navigation
  Door,       // a doorway in a wall, closed by a door
  Ground,     // diggable ground; an object marked here lies buried in it
  OpenFloor,  // floor with no ground; an object marked here stands on it
};

struct MapLegendRow {
  char mark;
  // For messages: "a buried key".
  std::string_view what;
  MapGround ground;
  // Places the object of one mark; null for marks that are only ground.
  void (*place)(MapScene& scene, const MapMark& mark) = nullptr;
  // Adds what a level with at least one such mark needs once (a director), after every mark is
  // placed; may be null.
  void (*addLevelParts)(MapScene& scene) = nullptr;
  // While the kind is not built: the message a map that uses it is refused with.
  std::string_view unavailable = {};
};

// Null for a character the legend does not know.
const MapLegendRow* FindLegendRow(char mark);
const std::vector<MapLegendRow>& MapLegend();

}  // namespace tc

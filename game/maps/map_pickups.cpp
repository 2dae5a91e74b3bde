/*
 * Builds prefab instances for traps, boosters, tool upgrades and archer posts. Each placing
 * function gathers component fields as a JSON object, from named header numbers, from a list
 * indexed by the mark's number or from the mark's room, and PlaceWithFields writes them as an
 * override on the prefab's root. A field no header sets is left out of the object, which keeps the
 * prefab's own value.
 */
#include "game/maps/map_pickups.h"

#include <cmath>
#include <sstream>
#include <string>
#include <string_view>

namespace tc {

namespace {

struct Setting {
  // The header line's name for it, and the component field it sets.
  std::string_view name;
  std::string_view field;
  // When set, a value with a fraction stops the load and the field is written as a JSON integer
  // rather than a float.
  bool whole;
};

// The fields of `component` that the header line `key` sets, for every object of the kind.
nlohmann::json HeaderFields(const MapScene& scene, std::string_view key, std::initializer_list<Setting> settings) {
  nlohmann::json fields = nlohmann::json::object();
  auto header = scene.Map().headers.find(key);
  if (header == scene.Map().headers.end()) return fields;
  for (const Setting& setting : settings) {
    auto found = header->second.namedNumbers.find(setting.name);
    if (found == header->second.namedNumbers.end()) continue;
    float value = found->second;
    // Header numbers are read as floats, so whole ones are checked here: 2 equals its floor and
    // passes, while 2.5 has floor 2 and fails at the place where the header's value starts.
    if (setting.whole && value != std::floor(value)) {
      scene.Map().Fail(header->second.at, std::string(key) + " " + std::string(setting.name) +
                                              " is a whole number, not " + std::to_string(value));
    }
    fields[std::string(setting.field)] =
        setting.whole ? nlohmann::json(static_cast<int>(value)) : nlohmann::json(value);
  }
  return fields;
}

// A prefab instance at the mark, its root's `component` given `fields` when there are any.
void PlaceWithFields(MapScene& scene, const MapMark& mark, std::string_view prefab, const std::string& name,
                     std::string_view component, nlohmann::json fields) {
  nlohmann::json instance = scene.PrefabAt(prefab, name + std::to_string(mark.number), mark.cell);
  // The test comes before the type is added, since the type alone would make the object non-empty
  // and force an override on every instance.
  if (!fields.empty()) {
    fields["type"] = component;
    instance["overrides"] = {{{"path", "."}, {"components", {std::move(fields)}}}};
  }
  scene.Add(std::move(instance));
}

void PlaceTrap(MapScene& scene, const MapMark& mark, std::string_view key, std::string_view prefab,
               const std::string& name) {
  // `frost: damage 2 radius 4` gives _damage 2 and _radius 4 to every frost trap; `frost: damage
  // 2` leaves the radius to the prefab.
  nlohmann::json fields = HeaderFields(scene, key, {{"damage", "_damage", true}, {"radius", "_radius", true}});
  PlaceWithFields(scene, mark, prefab, name, "Trap", std::move(fields));
}

}  // namespace

void PlaceFrostTrap(MapScene& scene, const MapMark& mark) {
  PlaceTrap(scene, mark, "frost", "trap_frost", "FrostTrap");
}
void PlaceLightTrap(MapScene& scene, const MapMark& mark) {
  PlaceTrap(scene, mark, "light", "trap_light", "LightTrap");
}
void PlaceBombTrap(MapScene& scene, const MapMark& mark) { PlaceTrap(scene, mark, "bomb", "trap_bomb", "BombTrap"); }
void PlaceRocketTrap(MapScene& scene, const MapMark& mark) {
  PlaceTrap(scene, mark, "rocket", "trap_rocket", "RocketTrap");
}

void PlaceBooster(MapScene& scene, const MapMark& mark) {
  nlohmann::json fields = nlohmann::json::object();
  const std::vector<int>& levels = scene.Map().WholeNumbers("boosters");
  // Marks count from 1 and the list from 0. With `boosters: 5 7`, Booster2 takes levels[1], which
  // is 7, and Booster3 gets no _health field.
  if (static_cast<size_t>(mark.number) <= levels.size())
    fields["_health"] = levels[static_cast<size_t>(mark.number) - 1];
  PlaceWithFields(scene, mark, "booster", "Booster", "Booster", std::move(fields));
}

void PlaceUpgradeTool(MapScene& scene, const MapMark& mark) {
  PlaceWithFields(scene, mark, "upgrade_tool", "UpgradeTool", "UpgradeTool", nlohmann::json::object());
}

void PlaceArcherPost(MapScene& scene, const MapMark& mark) {
  // Range and period may have fractions. The room is set even without an `archer:` line, so an
  // archer post always carries an override.
  nlohmann::json fields = HeaderFields(scene, "archer", {{"range", "_range", false}, {"period", "_period", false}});
  // It shoots only into its own room.
  fields["_roomNumber"] = mark.room;
  PlaceWithFields(scene, mark, "archer_post", "ArcherPost", "ArcherPost", std::move(fields));
}

}  // namespace tc

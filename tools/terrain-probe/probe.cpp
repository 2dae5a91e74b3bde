/*
 * Turns a JSON description of a grid and its circle cuts into a JSON listing of the geometry left
 * in every block. ReadProbeInput checks the whole document first and throws at the first fault, so
 * a ProbeInput it returns is complete and within limits. RunProbe takes those values without
 * checking them again: it creates the terrain in a headless engine, steps one frame, applies the
 * cuts in input order and hands the terrain to Report.
 */
#include "tools/terrain-probe/probe.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/runner/headless_runner.h"
#include "game/world/circle_shape.h"
#include "game/world/destructible_block.h"

namespace tc {
namespace {

// Far beyond any level, and small enough that every integer point stays exact in the library.
constexpr double kMaxCoordinate = 1.0e6;
// Caps each side of the grid as well as the product of the two.
constexpr int kMaxCells = 250000;
constexpr int kMaxSegments = 10000;

// Compares names only; presence and type are left to the readers below. Without it a misspelt
// optional key, such as "segment", would go unnoticed and the default would be used.
void CheckKeys(const nlohmann::json& object, std::initializer_list<const char*> allowed, const std::string& where) {
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (const char* name : allowed) known = known || key == name;
    if (!known) throw ProbeInputError(where + ": unknown key \"" + key + "\"");
  }
}

// Both ends are inclusive.
struct Limits {
  double low;
  double high;
};

// The number under `key`, within `limits`; without a `fallback` the key must be there.
double Number(const nlohmann::json& object, const char* key, const std::string& where, Limits limits,
              std::optional<double> fallback = std::nullopt) {
  // Must come before the lookup, as operator[] on a const object requires the key to exist. An
  // explicit null counts as present, so it fails the number test instead of taking the fallback.
  if (!object.contains(key)) {
    if (!fallback) throw ProbeInputError(where + ": \"" + key + "\" is missing");
    return *fallback;
  }
  const nlohmann::json& value = object[key];
  if (!value.is_number()) throw ProbeInputError(where + ": \"" + key + "\" must be a number");
  double number = value.get<double>();
  // NaN compares false with both limits, so the range tests alone would let it through.
  if (!std::isfinite(number) || number < limits.low || number > limits.high) {
    throw ProbeInputError(where + ": \"" + key + "\" must lie between " + nlohmann::json(limits.low).dump() + " and " +
                          nlohmann::json(limits.high).dump());
  }
  return number;
}

int Integer(const nlohmann::json& object, const char* key, const std::string& where, Limits limits,
            std::optional<int> fallback = std::nullopt) {
  // Judges the stored JSON type, so 3.0 is refused although its value is whole. A missing key
  // passes on to Number, which applies the fallback or throws.
  if (object.contains(key) && !object[key].is_number_integer()) {
    throw ProbeInputError(where + ": \"" + key + "\" must be a whole number");
  }
  // The range check runs before the cast, so 5000000000 is rejected instead of overflowing; this
  // relies on callers passing limits that fit an int.
  return static_cast<int>(Number(object, key, where, limits, fallback));
}

}  // namespace

ProbeInput ReadProbeInput(const nlohmann::json& document) {
  if (!document.is_object()) throw ProbeInputError("the file must hold one JSON object");
  CheckKeys(document, {"columns", "rows", "depth", "blockSize", "simplifyEpsilonPercent", "cuts"}, "the grid");
  ProbeInput input;
  input.grid.columns = Integer(document, "columns", "the grid", {1, kMaxCells});
  input.grid.rows = Integer(document, "rows", "the grid", {1, kMaxCells});
  // Widened before multiplying: two sides of 250000 each pass alone, but their product,
  // 62500000000, overflows a 32-bit int. 500 × 500 is just allowed.
  if (static_cast<long long>(input.grid.columns) * input.grid.rows > kMaxCells) {
    throw ProbeInputError("the grid: columns × rows must not exceed " + std::to_string(kMaxCells));
  }
  input.grid.depth = static_cast<float>(Number(document, "depth", "the grid", {0, kMaxCoordinate}, 1));
  input.grid.blockSize = static_cast<float>(Number(document, "blockSize", "the grid", {1e-3, 1e3}, 1));
  input.grid.simplifyEpsilonPercent =
      static_cast<float>(Number(document, "simplifyEpsilonPercent", "the grid", {0, 100}, 0));
  // The key is required, but an empty array is accepted and gives a report of the uncut grid.
  if (!document.contains("cuts") || !document["cuts"].is_array()) {
    throw ProbeInputError("the grid: \"cuts\" must be an array of cuts");
  }
  const nlohmann::json& cuts = document["cuts"];
  for (size_t i = 0; i < cuts.size(); ++i) {
    std::string where = "cut " + std::to_string(i);
    const nlohmann::json& entry = cuts[i];
    if (!entry.is_object()) throw ProbeInputError(where + ": a cut is an object with u, v and radius");
    CheckKeys(entry, {"u", "v", "radius", "segments"}, where);
    ProbeCut cut;
    cut.centre.x = static_cast<float>(Number(entry, "u", where, {-kMaxCoordinate, kMaxCoordinate}));
    cut.centre.y = static_cast<float>(Number(entry, "v", where, {-kMaxCoordinate, kMaxCoordinate}));
    cut.radius = static_cast<float>(Number(entry, "radius", where, {0, kMaxCoordinate}));
    cut.segments = Integer(entry, "segments", where, {3, kMaxSegments}, 10);
    input.cuts.push_back(cut);
  }
  return input;
}

namespace {

// Converts the clipping library's scaled integers back to grid units; dividing as doubles keeps
// the fraction.
double Units(std::int64_t value) { return static_cast<double>(value) / static_cast<double>(VectorEx::float2int64); }

nlohmann::json PointsOf(const std::vector<Vec2>& chain) {
  nlohmann::json points = nlohmann::json::array();
  for (Vec2 point : chain) points.push_back({point.x, point.y});
  return points;
}

// Lists blocks row by row, so with a ResolutionX() of 3, block x = 1, y = 2 is entry 2 × 3 + 1 =
// 7. The blocks must already exist, since each GetBlock result is dereferenced at once.
nlohmann::json Report(const DestructibleTerrain& terrain) {
  nlohmann::json blocks = nlohmann::json::array();
  for (int y = 0; y < terrain.ResolutionY(); ++y) {
    for (int x = 0; x < terrain.ResolutionX(); ++x) {
      const BlockGeometry& geometry = terrain.GetBlock(x, y)->Geometry();
      nlohmann::json polygons = nlohmann::json::array();
      for (const IntPolygon& polygon : geometry.Polygons()) {
        nlohmann::json points = nlohmann::json::array();
        for (const IntPoint& point : polygon) points.push_back({Units(point.X), Units(point.Y)});
        polygons.push_back(std::move(points));
      }
      nlohmann::json chains = nlohmann::json::array();
      for (const WallChainPoints& chain : geometry.WallChains()) chains.push_back(PointsOf(chain));
      blocks.push_back({{"x", x},
                        {"y", y},
                        {"polygons", std::move(polygons)},
                        {"faceArea", geometry.FaceArea()},
                        {"wallChains", std::move(chains)}});
    }
  }
  return {{"blocks", std::move(blocks)}};
}

}  // namespace

nlohmann::json RunProbe(const ProbeInput& input) {
  HeadlessRunner runner;
  DestructibleTerrain& terrain = DestructibleTerrain::Create(runner.GetEngine(), input.grid);
  // The grid builds its blocks on its first frame.
  runner.Step(1);
  // One shape serves all cuts, with Set replacing its values before each clip. No frame is stepped
  // after the clips, so Report reads the geometry as ExecuteClip leaves it.
  CircleShape circle;
  for (const ProbeCut& cut : input.cuts) {
    circle.Set(cut.centre, cut.radius, cut.segments);
    terrain.ExecuteClip(circle);
  }
  return Report(terrain);
}

}  // namespace tc

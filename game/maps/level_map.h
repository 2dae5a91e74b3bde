// LevelMap: a level written as text — `key: value` header lines, then `map:` and the rows of the
// map — read into its settings and cells. Reading checks the text only; what the rows mean (rooms,
// doors, objects) is checked by the map builder.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/enumerations.h"

namespace tc {

// A place in the map's file, both counted from 1.
struct MapPlace {
  int line = 0;
  int column = 0;
};

// A cell of the map: column x from the left, row y from the top line.
struct MapCell {
  int x = 0;
  int y = 0;
  friend bool operator==(MapCell, MapCell) = default;
};

// One header line's value, as written and as read.
struct MapHeaderValue {
  std::string text;
  MapPlace at;  // where the value starts
  std::vector<int> wholeNumbers;
  // `frost: damage 2 radius 4` gives {damage: 2, radius: 4}.
  std::map<std::string, float, std::less<>> namedNumbers;
};

struct LevelMap {
  std::string file;
  TerrainType ground = TerrainType::Sand;
  // World units per map character, from kSmallestCell to kLargestCell.
  static constexpr int kSmallestCell = 1;
  static constexpr int kLargestCell = 4;
  int cell = 2;
  bool tutorial = false;
  // The level's idea in one line: the comment the file opens with, its lines joined.
  std::string idea;
  // Every header line but ground, cell and tutorial, by key.
  std::map<std::string, MapHeaderValue, std::less<>> headers;
  std::vector<std::string> rows;
  // The file line of the map's top row.
  int firstRowLine = 0;

  int Width() const { return rows.empty() ? 0 : static_cast<int>(rows.front().size()); }
  int Height() const { return static_cast<int>(rows.size()); }
  bool Contains(MapCell cell) const { return cell.x >= 0 && cell.y >= 0 && cell.x < Width() && cell.y < Height(); }
  char At(MapCell cell) const { return rows[static_cast<size_t>(cell.y)][static_cast<size_t>(cell.x)]; }
  MapPlace PlaceOf(MapCell cell) const { return {firstRowLine + cell.y, cell.x + 1}; }
  // The header's whole numbers, or none when the line is absent.
  const std::vector<int>& WholeNumbers(std::string_view key) const;
  // A header line's text as written, or empty when the line is absent.
  const std::string& Text(std::string_view key) const;
  // A named number of a header line (`frost: damage 2`), or `fallback`.
  float NamedNumber(std::string_view key, std::string_view name, float fallback) const;

  // "FILE:LINE:COL", the place as messages name it.
  std::string Where(MapPlace at) const;
  // The one message a fault stops the load with: "FILE:LINE:COL: what is wrong".
  [[noreturn]] void Fail(MapPlace at, const std::string& what) const;
  [[noreturn]] void Fail(MapCell cell, const std::string& what) const { Fail(PlaceOf(cell), what); }
};

// How a header key's value is read.
enum class MapHeaderKind {
  // Whole numbers, separated by spaces or commas: one for each of a kind's marks.
  WholeNumberList,
  // Names from a fixed list, each followed by a number: `damage 2 radius 4`.
  NamedNumbers,
  // A line of words as written, at most `most` characters long.
  Text,
};

struct MapHeaderKey {
  std::string_view key;
  MapHeaderKind kind;
  // NamedNumbers: the names it takes.
  std::vector<std::string_view> names;
  // The smallest and largest number a value may hold.
  float least = 0;
  float most = 1000;
  // WholeNumberList: the map character each number is for, in reading order.
  char mark = 0;
};

// The keys a map may set besides ground, cell and tutorial. A kind of level object that takes
// settings adds its key here.
const std::vector<MapHeaderKey>& MapHeaderKeys();

// The file's own text as a message quotes it: at most 60 characters in single quotes ("..." after
// them when cut), with every byte that would not print (control bytes, broken UTF-8) shown as \xNN,
// so a hostile file can neither flood the terminal nor send it escape sequences.
std::string QuoteMapText(std::string_view text);

// Throws a LoadError ("FILE:LINE:COL: what is wrong") for text that is not a level map. A leading
// UTF-8 byte-order mark is skipped.
LevelMap ReadLevelMap(const std::string& text, const std::string& file);

}  // namespace tc

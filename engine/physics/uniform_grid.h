// UniformGrid: square cells over the ground plane that say which items lie near a region.
#pragma once

#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics/world_shape.h"

namespace tc {

class UniformGrid {
 public:
  explicit UniformGrid(float cellSize = 2.0f) : _cellSize(cellSize) {}

  float CellSize() const { return _cellSize; }
  // Re-files every item under the new cell size.
  void SetCellSize(float cellSize);

  // Files `item` (a small non-negative number) under the cells its bounds cover, or moves it
  // there. An item spread over very many cells (a ground slab) is kept on one list instead,
  // which every query sees.
  void Place(int item, const Bounds& bounds);
  void Remove(int item);
  bool Contains(int item) const { return item >= 0 && item < static_cast<int>(_items.size()) && _items[item].filed; }

  // Calls `visit(item)` once for every item filed under a cell that `bounds` covers. The order is
  // the grid's own; callers that need an order sort.
  template <class Visit>
  void Query(const Bounds& bounds, Visit&& visit);

 private:
  struct CellRange {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    bool operator==(const CellRange&) const = default;
  };
  struct Item {
    CellRange range;
    Bounds bounds;
    bool filed = false;
    bool oversized = false;
    std::uint32_t seen = 0;
  };

  // An item covering more cells than this goes on the oversized list.
  static constexpr int kMaxCellsPerItem = 256;

  CellRange RangeOf(const Bounds& bounds) const;
  static std::int64_t Key(int x, int z) {
    return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::int64_t>(static_cast<std::uint32_t>(z));
  }
  void Unfile(int item);

  float _cellSize;
  std::unordered_map<std::int64_t, std::vector<int>> _cells;
  std::vector<int> _oversized;
  std::vector<Item> _items;
  std::uint32_t _queryStamp = 0;
};

template <class Visit>
void UniformGrid::Query(const Bounds& bounds, Visit&& visit) {
  ++_queryStamp;
  auto offer = [&](int item) {
    Item& record = _items[static_cast<size_t>(item)];
    if (record.seen == _queryStamp) return;
    record.seen = _queryStamp;
    visit(item);
  };
  for (int item : _oversized) offer(item);
  CellRange range = RangeOf(bounds);
  for (int x = range.x0; x <= range.x1; ++x) {
    for (int z = range.z0; z <= range.z1; ++z) {
      auto cell = _cells.find(Key(x, z));
      if (cell == _cells.end()) continue;
      for (int item : cell->second) offer(item);
    }
  }
}

}  // namespace tc

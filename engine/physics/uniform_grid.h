// UniformGrid: square cells over the ground plane that say which items lie near a region.
#pragma once

#include <cmath>
#include <cstdint>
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
  // The same, for the items whose bounds as filed overlap `bounds`: the test runs on the grid's
  // own compact records, before the caller looks at the item itself.
  template <class Visit>
  void QueryOverlapping(const Bounds& bounds, Visit&& visit) {
    Query(bounds, [&](int item) {
      if (_items[static_cast<size_t>(item)].bounds.Overlaps(bounds)) visit(item);
    });
  }

 private:
  struct CellRange {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    bool operator==(const CellRange&) const = default;
  };
  // The items filed under one cell, the first few kept in place: a mover stepping into a cell no
  // one stood in before then takes no memory from the heap. It keeps a list's order, and a
  // removal moves the last item into the gap, as a list would.
  class CellList {
   public:
    size_t size() const { return _count; }
    int operator[](size_t i) const { return i < kInPlace ? _inPlace[i] : _more[i - kInPlace]; }
    void PushBack(int item) {
      if (_count < kInPlace) {
        _inPlace[_count] = item;
      } else {
        _more.push_back(item);
      }
      ++_count;
    }
    void Erase(int item);

   private:
    static constexpr size_t kInPlace = 6;
    int& At(size_t i) { return i < kInPlace ? _inPlace[i] : _more[i - kInPlace]; }

    int _inPlace[kInPlace] = {};
    std::uint32_t _count = 0;
    std::vector<int> _more;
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
  // The items filed under a cell, or null for a cell nothing was ever filed under.
  CellList* FindCell(std::int64_t key);
  CellList& CellFor(std::int64_t key);
  size_t TableIndex(std::int64_t key) const;
  void GrowTable();

  float _cellSize;
  // Cells by key in an open-addressed table of indices into `_cellLists`: every step looks up
  // each cell every mover covers, and probing a flat table costs much less than a hash map's
  // node chase. An emptied cell keeps its list (and the list its room).
  std::vector<int> _cellTable;
  std::vector<std::int64_t> _cellKeys;
  std::vector<CellList> _cellLists;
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
      const CellList* cell = FindCell(Key(x, z));
      if (!cell) continue;
      for (size_t i = 0; i < cell->size(); ++i) offer((*cell)[i]);
    }
  }
}

inline size_t UniformGrid::TableIndex(std::int64_t key) const {
  std::uint64_t mixed = static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(mixed ^ (mixed >> 32)) & (_cellTable.size() - 1);
}

inline UniformGrid::CellList* UniformGrid::FindCell(std::int64_t key) {
  if (_cellTable.empty()) return nullptr;
  for (size_t at = TableIndex(key);; at = (at + 1) & (_cellTable.size() - 1)) {
    int list = _cellTable[at];
    if (list < 0) return nullptr;
    if (_cellKeys[static_cast<size_t>(list)] == key) return &_cellLists[static_cast<size_t>(list)];
  }
}

}  // namespace tc

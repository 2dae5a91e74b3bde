/*
 * Files numbered items under the ground-plane cells their bounds cover. Place works out a cell
 * range and stores it in the item's record; Unfile later walks that stored range to take the item
 * out again. Cells are found through a hash table of indices into `_cellLists`, with `_cellKeys`
 * kept in step so that the table can be rebuilt.
 */
#include "engine/physics/uniform_grid.h"

#include <algorithm>

namespace tc {

void UniformGrid::SetCellSize(float cellSize) {
  if (cellSize <= 0 || cellSize == _cellSize) return;
  std::vector<std::pair<int, Bounds>> filed;
  for (size_t i = 0; i < _items.size(); ++i) {
    if (_items[i].filed) filed.emplace_back(static_cast<int>(i), _items[i].bounds);
  }
  // Unfiling clears `filed`; otherwise Place would return early for an item whose range came out
  // the same, and leave it out of the new cells.
  for (const auto& [item, bounds] : filed) Unfile(item);
  _cellTable.clear();
  _cellKeys.clear();
  _cellLists.clear();
  _cellSize = cellSize;
  for (const auto& [item, bounds] : filed) Place(item, bounds);
}

UniformGrid::CellRange UniformGrid::RangeOf(const Bounds& bounds) const {
  // Far-off bounds are clamped so that the cell numbers stay in range.
  auto cell = [this](float coordinate) {
    // Floor, not truncation: with cells of 2, -0.5 belongs to cell -1, not 0.
    float index = std::floor(coordinate / _cellSize);
    return static_cast<int>(std::clamp(index, -1.0e9f, 1.0e9f));
  };
  return CellRange{cell(bounds.min.x), cell(bounds.min.z), cell(bounds.max.x), cell(bounds.max.z)};
}

void UniformGrid::Place(int item, const Bounds& bounds) {
  if (item < 0) return;
  if (static_cast<size_t>(item) >= _items.size()) _items.resize(static_cast<size_t>(item) + 1);
  Item& record = _items[static_cast<size_t>(item)];
  CellRange range = RangeOf(bounds);
  // Stored even when the cells stay the same, because QueryOverlapping tests these bounds.
  record.bounds = bounds;
  // Still under the same cells? Then nothing moves.
  if (record.filed && record.range == range) return;
  if (record.filed) Unfile(item);
  record.range = range;
  record.filed = true;
  // 64 bits, as clamped ranges can span two billion cells a side.
  std::int64_t width = static_cast<std::int64_t>(range.x1) - range.x0 + 1;
  std::int64_t depth = static_cast<std::int64_t>(range.z1) - range.z0 + 1;
  record.oversized = width * depth > kMaxCellsPerItem;
  if (record.oversized) {
    _oversized.push_back(item);
    return;
  }
  for (int x = range.x0; x <= range.x1; ++x) {
    for (int z = range.z0; z <= range.z1; ++z) CellFor(Key(x, z)).PushBack(item);
  }
}

void UniformGrid::Remove(int item) {
  if (!Contains(item)) return;
  Unfile(item);
}

void UniformGrid::Unfile(int item) {
  Item& record = _items[static_cast<size_t>(item)];
  record.filed = false;
  if (record.oversized) {
    auto found = std::find(_oversized.begin(), _oversized.end(), item);
    if (found == _oversized.end()) return;
    *found = _oversized.back();
    _oversized.pop_back();
    return;
  }
  const CellRange& range = record.range;
  for (int x = range.x0; x <= range.x1; ++x) {
    for (int z = range.z0; z <= range.z1; ++z) {
      // An emptied cell stays, with its list's room: movers leave and re-enter the same cells
      // all the time.
      if (CellList* cell = FindCell(Key(x, z))) cell->Erase(item);
    }
  }
}

void UniformGrid::CellList::Erase(int item) {
  for (size_t i = 0; i < _count; ++i) {
    if (At(i) != item) continue;
    // The last item fills the gap before `_more` shrinks: with 7 items, `_more[0]` is copied
    // first, then popped.
    At(i) = At(_count - 1);
    if (_count > kInPlace) _more.pop_back();
    --_count;
    return;
  }
}

UniformGrid::CellList& UniformGrid::CellFor(std::int64_t key) {
  if (CellList* cell = FindCell(key)) return *cell;
  // At most half full, so that a probe for a missing cell ends soon.
  if (2 * (_cellLists.size() + 1) > _cellTable.size()) GrowTable();
  // Hashed after any growth, since the slot depends on the table's size.
  size_t at = TableIndex(key);
  while (_cellTable[at] >= 0) at = (at + 1) & (_cellTable.size() - 1);
  _cellTable[at] = static_cast<int>(_cellLists.size());
  _cellKeys.push_back(key);
  // Adding a cell may move the lists, so a returned reference holds only until the next new cell.
  return _cellLists.emplace_back();
}

void UniformGrid::GrowTable() {
  // Starting at 64 and doubling keeps the size a power of two, which the probe mask needs.
  _cellTable.assign(std::max<size_t>(64, 2 * _cellTable.size()), -1);
  for (size_t list = 0; list < _cellKeys.size(); ++list) {
    size_t at = TableIndex(_cellKeys[list]);
    while (_cellTable[at] >= 0) at = (at + 1) & (_cellTable.size() - 1);
    _cellTable[at] = static_cast<int>(list);
  }
}

}  // namespace tc

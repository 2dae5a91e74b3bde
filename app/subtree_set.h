// SubtreeSet: a few nodes, and whether a node lies within one of them — asked by walking up from
// the node through its handful of parents, not by listing everything below each of them.
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/node.h"

namespace tc {

class SubtreeSet {
 public:
  void Clear() { _roots.clear(); }
  // Roots may be added in any order; Holds needs them sorted first.
  void Add(const Node& root) { _roots.push_back(&root); }
  void Sort() { std::sort(_roots.begin(), _roots.end()); }
  bool Empty() const { return _roots.empty(); }

  // Whether `node` is one of the roots or lies below one.
  bool Holds(const Node& node) const {
    if (_roots.empty()) return false;
    for (const Node* at = &node; at; at = at->Parent()) {
      if (std::binary_search(_roots.begin(), _roots.end(), at)) return true;
    }
    return false;
  }

 private:
  std::vector<const Node*> _roots;
};

}  // namespace tc

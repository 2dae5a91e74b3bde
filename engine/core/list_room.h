// Room in lists that are refilled many times (a terrain block's mesh and walls, rebuilt every
// frame something digs in it): they take new contents into the room they have and grow with room
// to spare, so a list that gains a point at each refill reallocates now and then, not each time.
#pragma once

#include <cstddef>
#include <vector>

namespace tc {

template <class T>
void ReserveWithRoom(std::vector<T>& list, std::size_t size) {
  if (list.capacity() < size) list.reserve(size + size / 2 + 8);
}

template <class T>
void AssignWithRoom(std::vector<T>& list, const std::vector<T>& from) {
  ReserveWithRoom(list, from.size());
  list.assign(from.begin(), from.end());
}

}  // namespace tc

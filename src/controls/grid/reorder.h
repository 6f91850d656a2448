// Moving one row or column to another place, for everything that is kept by position.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/ui/list_support.h"

namespace pelmora {

/// Where `index` ends up when the entry at `from` moves to `to`.
constexpr int IndexAfterMove(int index, int from, int to) {
  if (index == from) return to;
  if (from < index && index <= to) return index - 1;
  if (to <= index && index < from) return index + 1;
  return index;
}

/// Moves the entry at `from` to `to`; those between shift by one. A list that ends before one of
/// the two positions is first padded with `blank`.
template <class T>
void MoveEntry(std::vector<T>& list, int from, int to, const T& blank = T()) {
  if (std::min(from, to) >= std::ssize(list)) return;
  if (std::max(from, to) >= std::ssize(list)) list.resize(std::max(from, to) + 1, blank);
  MoveWithin(list, from, to);
}

/// Rearranges the entries from `first` on: position first + i takes the entry at order[i].
template <class T>
void Reorder(std::vector<T>& list, int first, const std::vector<int>& order) {
  std::vector<T> arranged;
  arranged.reserve(order.size());
  for (const int source : order) arranged.push_back(std::move(list[source]));
  std::move(arranged.begin(), arranged.end(), list.begin() + first);
}

}  // namespace pelmora

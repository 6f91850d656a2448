// What the ordered lists of this floor share.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/core/exception.h"
#include "platform/core/gbk.h"
#include "platform/core/string_list.h"

namespace pelmora {

/// Raises EListError unless 0 <= index < count.
inline int CheckedIndex(int index, int count) {
  if (index < 0 || index >= count) throw EListError::IndexOutOfBounds(index);
  return index;
}

/// -1 when absent. The list may hold plain or smart pointers.
template <class Pointer, class T>
int IndexIn(const std::vector<Pointer>& list, const T* item) {
  const auto found = std::ranges::find_if(list, [item](const Pointer& each) { return &*each == item; });
  return found == list.end() ? -1 : int(found - list.begin());
}

/// `to` is brought into range.
template <class T>
void MoveWithin(std::vector<T>& list, int from, int to) {
  T moved = std::move(list[from]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + std::clamp(to, 0, int(list.size())), std::move(moved));
}

/// The children of a windowed control that are a T.
template <class T, class Parent>
std::vector<T*> ChildrenOf(const Parent& parent) {
  std::vector<T*> found;
  for (auto* child : parent.Controls())
    if (auto* typed = dynamic_cast<T*>(child)) found.push_back(typed);
  return found;
}

/// Sorts a list that its control keeps sorted. True when it was not in order, so its listener has run again.
inline bool SortIfNeeded(TStringList& lines) {
  if (std::ranges::is_sorted(lines, [](const QString& a, const QString& b) { return CompareText(a, b) < 0; }))
    return false;
  lines.Sort();
  return true;
}

}  // namespace pelmora

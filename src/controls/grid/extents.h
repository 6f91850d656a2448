// The widths of a grid's columns or the heights of its rows.
#pragma once

#include <optional>
#include <vector>

#include "controls/grid/reorder.h"

namespace pelmora {

/// A default size, and the sizes that were set one by one. Only those cost memory.
class Extents {
 public:
  explicit Extents(int default_size) : default_(default_size) {}

  int Default() const { return default_; }
  int operator[](int index) const {
    return index >= 0 && index < std::ssize(sizes_) ? sizes_[index].value_or(default_) : default_;
  }
  void Set(int index, int size) {
    if (index >= std::ssize(sizes_)) sizes_.resize(index + 1);
    sizes_[index] = size;
  }
  /// The sizes up to the last one that was set.
  std::vector<int> List() const {
    std::vector<int> list;
    for (const std::optional<int>& size : sizes_) list.push_back(size.value_or(default_));
    return list;
  }
  void Truncate(int count) {
    if (count < std::ssize(sizes_)) sizes_.resize(count);
  }
  void Move(int from, int to) { MoveEntry(sizes_, from, to); }

 private:
  int default_;
  std::vector<std::optional<int>> sizes_;
};

}  // namespace pelmora

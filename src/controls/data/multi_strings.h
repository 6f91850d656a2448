// The drop-down item table of a grid column.
#pragma once

#include <vector>

#include "platform/core/exception.h"
#include "platform/core/string_list.h"

namespace pelmora {

/// Each list is one column of the drop-down: its first line is the title, the rest are the items.
class TMultiStrings {
 public:
  int Count() const { return int(lists_.size()); }
  /// Adds empty lists or drops the last ones.
  void SetCount(int count) { lists_.resize(std::max(count, 0)); }
  void Clear() { *this = {}; }

  TStringList& operator[](int index) { return lists_[Checked(index)]; }
  const TStringList& operator[](int index) const { return lists_[Checked(index)]; }

  /// The captions of the buttons below the drop-down, as a comma text.
  QString ButtonText;

  bool operator==(const TMultiStrings&) const = default;

 private:
  int Checked(int index) const {
    if (index >= 0 && index < Count()) return index;
    throw EListError::IndexOutOfBounds(index);
  }

  std::vector<TStringList> lists_;
};

}  // namespace pelmora

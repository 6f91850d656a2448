// The order that sorting by a column gives the rows of a grid. No widgets.
#pragma once

#include <vector>

#include "controls/grid/cell_store.h"

namespace pelmora {

/// The rows from `first` to before `end`.
struct RowBlock {
  int first = 0;
  int end = 0;
};

struct SortKey {
  int col = 0;
  bool numeric = false;  ///< else by GBK bytes
  bool ascending = true;
};

/// Sorts each of the blocks, which are in row order and do not overlap, by itself. Rows with equal
/// keys keep their order in both directions. A numeric key that is no number raises EConvertError
/// before any row has moved.
void SortBlocks(CellStore& cells, const std::vector<RowBlock>& blocks, SortKey key);

}  // namespace pelmora

#include "controls/grid/row_tree.h"

#include <algorithm>
#include <utility>

#include "platform/ui/list_support.h"

namespace pelmora {

void RowTree::Resize(int count) {
  nodes_.resize(count);
  if (count == 0) ever_collapsed_ = false;
}

void RowTree::SetCollapsed(int row, bool collapsed) {
  At(row).collapsed = collapsed;
  ever_collapsed_ |= collapsed;
}

void RowTree::BuildParents() {
  // The parent is the nearest row above at a shallower level, also where levels are skipped. A row that begins a
  // tree has none, and the walk from a row below it goes by parents only, so it never passes above that row.
  for (int row = 1; row < Count(); ++row) {
    int parent = nodes_[row].begins_tree ? 0 : row - 1;
    while (parent > 0 && nodes_[parent].level >= nodes_[row].level) parent = nodes_[parent].parent;
    nodes_[row].parent = parent;
  }
}

bool RowTree::HasChildren(int row) const {
  return row > 0 && row + 1 < Count() && nodes_[row].level < nodes_[row + 1].level && !nodes_[row + 1].begins_tree;
}

int RowTree::BranchEnd(int row) const {
  int end = row + 1;
  while (end < Count() && nodes_[end].level > nodes_[row].level && !nodes_[end].begins_tree) ++end;
  return end;
}

bool RowTree::IsShown(int row) const {
  if (!ever_collapsed_ || row >= Count()) return true;
  // A parent always lies above its child, so the walk ends at any depth.
  for (; row > 0; row = nodes_[row].parent) {
    if (nodes_[nodes_[row].parent].collapsed) return false;
  }
  return true;
}

void RowTree::Insert(int row) {
  if (row < 1 || row >= Count()) return;
  Node& added = *nodes_.insert(nodes_.begin() + row, Node(nodes_[row]));
  added.icon = -1;
  for (int below = row + 1; below < Count(); ++below) {
    if (nodes_[below].parent >= row) ++nodes_[below].parent;
  }
}

void RowTree::Remove(int first, int end) {
  end = std::min(end, Count());
  if (first < 1 || first >= end) return;
  // The rows after a branch that began a tree found no parent above it, and still have none.
  if (nodes_[first].begins_tree && end < Count()) nodes_[end].begins_tree = true;
  nodes_.erase(nodes_.begin() + first, nodes_.begin() + end);
  for (int below = first; below < Count(); ++below) {
    int& parent = nodes_[below].parent;
    // Levels changed since the last BuildParents can leave a row whose parent was removed.
    if (parent >= first) parent = parent >= end ? parent - (end - first) : 0;
  }
}

const RowTree::Node& RowTree::At(int row) const { return nodes_[CheckedIndex(row, Count())]; }

RowTree::Node& RowTree::At(int row) { return const_cast<Node&>(std::as_const(*this).At(row)); }

}  // namespace pelmora

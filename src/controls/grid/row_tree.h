// The outline of a tree grid: each row's level and parent, and which branches are collapsed.
#pragma once

#include <cstdint>
#include <vector>

namespace pelmora {

/// One entry per grid row; row 0, the header, is the root. The rows that follow a row at a deeper
/// level are its descendants, up to a row that begins a tree of its own. A row outside the tree raises
/// EListError unless said otherwise.
class RowTree {
 public:
  int Count() const { return static_cast<int>(nodes_.size()); }
  /// New rows are expanded children of the root at level 0.
  void Resize(int count);

  int Level(int row) const { return At(row).level; }
  void SetLevel(int row, int level) { At(row).level = level; }
  /// The icon that the tree column shows, an index into the grid's image list; -1 for none. Kept here rather than
  /// beside the cell, so that a tree of many rows takes no room per row for it.
  int Icon(int row) const { return At(row).icon; }
  void SetIcon(int row, int icon) { At(row).icon = static_cast<std::int16_t>(icon); }
  /// Such a row has no parent above it, whatever the levels: a list that leaves out a row's ancestors shows it
  /// as a top row rather than under the branch that happens to come before it. Rows that Resize adds begin none.
  bool BeginsTree(int row) const { return At(row).begins_tree; }
  void SetBeginsTree(int row, bool begins) { At(row).begins_tree = begins; }
  bool Collapsed(int row) const { return At(row).collapsed; }
  void SetCollapsed(int row, bool collapsed);
  /// Valid after BuildParents; insertion and removal keep it so.
  int Parent(int row) const { return At(row).parent; }
  void BuildParents();

  /// False for a row outside the tree.
  bool HasChildren(int row) const;
  /// The first row after the descendants of `row`.
  int BranchEnd(int row) const;
  /// Whether no ancestor is collapsed; true for a row outside the tree.
  bool IsShown(int row) const;
  bool MayHideRows() const { return ever_collapsed_; }

  /// The new row starts as a copy of the one it pushes down, without its icon. Nothing happens at or after the end.
  void Insert(int row);
  /// Removes the rows from `first` to before `end`, which must be whole branches. When the first of them begins a tree,
  /// the row that takes its place begins it.
  void Remove(int first, int end);

 private:
  struct Node {
    int level = 0;
    int parent = 0;
    bool collapsed = false;
    bool begins_tree = false;
    std::int16_t icon = -1;
  };

  const Node& At(int row) const;
  Node& At(int row);

  std::vector<Node> nodes_;
  bool ever_collapsed_ = false;
};

}  // namespace pelmora

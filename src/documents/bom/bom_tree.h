// What the trees of BOMs in the batch editor and the browser share.
#pragma once

#include "platform/ui/tree_view.h"

namespace pelmora {

inline constexpr int kAssemblyImage = 0;
inline constexpr int kComponentImage = 1;

TTreeNode& AddBomNode(TTreeNode& parent, const QString& text, int image);

struct BomNodeData {
  /// What lies below the node was loaded when it was first selected.
  bool is_loaded = false;
  /// Of a sub-assembly: the BOM that its children are from.
  QString bom;
};

BomNodeData& DataOf(TTreeNode& node);

/// True the first time that it is asked of a node.
inline bool TakeFirstVisit(TTreeNode& node) { return !std::exchange(DataOf(node).is_loaded, true); }

/// Finds nodes by a part of their text, which it remembers. It goes on from the selection and does not wrap.
class TreeSearch {
 public:
  bool HasText() const { return !text_.isEmpty(); }
  void AskAndFind(TTreeView& tree, const QString& caption);
  void FindNext(TTreeView& tree) const;

 private:
  QString text_;
};

}  // namespace pelmora

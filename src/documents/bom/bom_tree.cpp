/*
 * Adds nodes to BOM trees, attaches their data on demand, and searches them by text. AskAndFind
 * stores the text that later calls of FindNext use.
 */
#include "documents/bom/bom_tree.h"

#include "frame/binding/trees.h"
#include "platform/ui/modal.h"

namespace pelmora {

TTreeNode& AddBomNode(TTreeNode& parent, const QString& text, int image) {
  TTreeNode& node = *parent.TreeView().Items().AddChild(&parent, text);
  node.SetImageIndex(image);
  return node;
}

BomNodeData& DataOf(TTreeNode& node) {
  if (!node.Data.has_value()) node.Data = BomNodeData();
  // The cast is by reference, so changes reach the node itself. It throws if Data holds another
  // type.
  return std::any_cast<BomNodeData&>(node.Data);
}

void TreeSearch::AskAndFind(TTreeView& tree, const QString& caption) {
  QString text = text_;
  // Cancelling or an empty entry keeps the text of the last search.
  if (!InputQuery(caption, "输入要查找的编号", text) || text.isEmpty()) return;
  text_ = text;
  FindNext(tree);
}

void TreeSearch::FindNext(TTreeView& tree) const {
  if (TTreeNode* found = FindTreeNodeText(tree, text_, false, TextMatch::kContains)) tree.SetSelected(found);
}

}  // namespace pelmora

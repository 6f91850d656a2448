/*
 * Builds a tree control on QTreeWidget in which the widget's rows are the record of the structure:
 * parents, children, order and counts are read from the rows on demand. A row owns its node and
 * the node refers back to its row and tree, so deleting a row ends the node too. Selection flows
 * from the widget's signal into SelectionChanged, which compares it with the last known node,
 * refreshes both icons and raises OnChange. Removals and selection from code run with quiet_ set,
 * so that signals Qt sends midway are ignored.
 */
#include "platform/ui/tree_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QTreeWidget>

#include "platform/core/scope_guards.h"
#include "platform/ui/image_list.h"
#include "platform/ui/list_support.h"
#include "platform/ui/look.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

/// The widget's rows are the tree; each owns its node.
struct NodeRow : QTreeWidgetItem {
  using QTreeWidgetItem::QTreeWidgetItem;

  std::unique_ptr<TTreeNode> node;
};

// The cast holds because AddChild makes every row as a NodeRow. Null passes through, which the
// getters below use when Qt has no such parent or child.
TTreeNode* NodeOf(const QTreeWidgetItem* row) { return row ? static_cast<const NodeRow*>(row)->node.get() : nullptr; }

// Qt reports no parent for a top-level row, so the hidden root stands in and sibling lookups work
// alike at every level.
QTreeWidgetItem& RowAbove(QTreeWidgetItem& row) {
  return row.parent() ? *row.parent() : *row.treeWidget()->invisibleRootItem();
}

// A row comes before its descendants, which gives the top-to-bottom order that AbsoluteIndex and
// Item count by.
void CollectNodes(const QTreeWidgetItem& row, bool deep, std::vector<TTreeNode*>& nodes) {
  for (int i = 0; i < row.childCount(); ++i) {
    nodes.push_back(NodeOf(row.child(i)));
    if (deep) CollectNodes(*row.child(i), deep, nodes);
  }
}

std::vector<TTreeNode*> NodesUnder(const QTreeWidgetItem& row, bool deep) {
  std::vector<TTreeNode*> nodes;
  CollectNodes(row, deep, nodes);
  return nodes;
}

}  // namespace

PELMORA_PUBLISH(TTreeNode) {
  PROPERTY(ImageIndex);
  PROPERTY(SelectedIndex);
  PROPERTY(Text);
}

QString TTreeNode::Text() const { return row_.text(0); }
void TTreeNode::SetText(const QString& text) { row_.setText(0, text); }

// Asks the tree which node is selected, so the tree must have stored the new node before it calls
// this.
void TTreeNode::UpdateIcon() {
  const bool other_image = tree_.Selected() == this && SelectedIndex() >= 0;
  if (tree_.Images()) row_.setIcon(0, tree_.Images()->Icon(other_image ? SelectedIndex() : ImageIndex()));
}

TTreeNode* TTreeNode::Parent() const { return NodeOf(row_.parent()); }
std::vector<TTreeNode*> TTreeNode::Children() const { return NodesUnder(row_, false); }
int TTreeNode::Count() const { return row_.childCount(); }
int TTreeNode::Level() const { return Parent() ? Parent()->Level() + 1 : 0; }
int TTreeNode::Index() const { return RowAbove(row_).indexOfChild(&row_); }
int TTreeNode::AbsoluteIndex() const { return IndexIn(tree_.Items().All(), this); }
TTreeNode* TTreeNode::GetFirstChild() const { return NodeOf(row_.child(0)); }
// Without children this asks for child -1, for which Qt returns null.
TTreeNode* TTreeNode::GetLastChild() const { return NodeOf(row_.child(Count() - 1)); }
TTreeNode* TTreeNode::GetNextSibling() const { return NodeOf(RowAbove(row_).child(Index() + 1)); }

TTreeNode* TTreeNode::GetNext() const {
  if (HasChildren()) return GetFirstChild();
  // Climbs until the node or an ancestor has a following sibling; past the last node of the tree
  // the climb ends at null.
  for (const TTreeNode* node = this; node; node = node->Parent())
    if (TTreeNode* next = node->GetNextSibling()) return next;
  return nullptr;
}

bool TTreeNode::Expanded() const { return row_.isExpanded(); }

void TTreeNode::Expand(bool recurse) {
  row_.setExpanded(true);
  if (!recurse) return;
  // The list already holds the whole subtree, so each node is expanded without recursing again.
  for (TTreeNode* node : NodesUnder(row_, true)) node->Expand();
}

void TTreeNode::Collapse() { row_.setExpanded(false); }

void TTreeNode::MakeVisible() {
  for (TTreeNode* above = Parent(); above; above = above->Parent()) above->Expand();
  tree_.Tree()->scrollToItem(&row_);
}

QRect TTreeNode::DisplayRect() const { return tree_.Tree()->visualItemRect(&row_); }

void TTreeNode::Delete() {
  // The lambda holds the row and not the node, because deleting the row destroys this node while
  // Delete is still running.
  tree_.Remove([row = &row_] { delete row; });
}

void TTreeNode::DeleteChildren() {
  // takeChildren hands the rows over to the caller, so they must be deleted here; each takes its
  // node and its own subtree along.
  tree_.Remove([this] { qDeleteAll(row_.takeChildren()); });
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const QString& text) {
  // Constructing the row under its parent appends it there and gives the tree ownership. The node
  // follows as a second step because it needs a reference to the finished row.
  auto* row = new NodeRow(parent ? &parent->row_ : tree_.Tree()->invisibleRootItem(), QStringList{text});
  row->node.reset(new TTreeNode(tree_, *row));
  row->node->UpdateIcon();
  return row->node.get();
}

void TTreeNodes::Clear() {
  tree_.Remove([this] { tree_.Tree()->clear(); });
}

TTreeNode* TTreeNodes::GetFirstNode() const { return NodeOf(tree_.Tree()->topLevelItem(0)); }
std::vector<TTreeNode*> TTreeNodes::TopNodes() const { return NodesUnder(*tree_.Tree()->invisibleRootItem(), false); }
std::vector<TTreeNode*> TTreeNodes::All() const { return NodesUnder(*tree_.Tree()->invisibleRootItem(), true); }

TTreeNode* TTreeNodes::Item(int absolute_index) const {
  const std::vector<TTreeNode*> all = All();
  return all[CheckedIndex(absolute_index, int(all.size()))];
}

PELMORA_PUBLISH(TTreeView) {
  PROPERTY(BorderStyle);
  PROPERTY(Images);
  PROPERTY(Indent);
  EVENT(OnChange);
}

TTreeView::TTreeView() : TWinControl(std::make_unique<QTreeWidget>()) {
  SetSize(160, 120);
  Tree()->setHeaderHidden(true);
  Tree()->setUniformRowHeights(true);
  ApplyOptions();
  Connect(Tree(), &QTreeWidget::itemSelectionChanged, [this] { SelectionChanged(); });
}

QTreeWidget* TTreeView::Tree() const { return static_cast<QTreeWidget*>(Widget()); }

void TTreeView::ApplyOptions() {
  ShowFrame(*Tree(), BorderStyle() != bsNone);
  Tree()->setIndentation(Indent());
}

void TTreeView::SetImages(TImageList* images) {
  images_ = images;
  if (images) Tree()->setIconSize(images->Size());
  for (TTreeNode* node : nodes_.All()) node->UpdateIcon();
}

void TTreeView::SetSelected(TTreeNode* node) {
  {
    // Holds back the signal that setCurrentItem sends. The block must end before SelectionChanged
    // runs, which returns at once while quiet_ is set; OnChange then comes once, with the node
    // already visible.
    const ScopedValue quiet(quiet_, true);
    Tree()->setCurrentItem(node ? &node->row_ : nullptr, 0, QItemSelectionModel::ClearAndSelect);
    if (node) node->MakeVisible();
  }
  SelectionChanged();
}

void TTreeView::SelectionChanged() {
  if (quiet_) return;
  TTreeNode* node = NodeOf(Tree()->selectedItems().value(0));
  // Stored before the icons are refreshed, since UpdateIcon compares each node with Selected().
  TTreeNode* before = std::exchange(selected_, node);
  if (before == node) return;
  if (before) before->UpdateIcon();
  if (node) node->UpdateIcon();
  // Raised last, so a handler that deletes nodes leaves no later line here to touch them.
  OnChange(this, node);
}

/// Qt would move the selection to a neighbour.
void TTreeView::Remove(const std::function<void()>& removal) {
  const ScopedValue quiet(quiet_, true);
  removal();
  // The weak selected_ is null once its node has been deleted. Whatever Qt selected instead is
  // then cleared while still quiet; if the selected node survived, the selection stays.
  if (!selected_) Tree()->selectionModel()->clear();
}

TTreeNode* TTreeView::GetNodeAt(int x, int y) const { return NodeOf(Tree()->itemAt(x, y)); }
void TTreeView::FullExpand() { Tree()->expandAll(); }
void TTreeView::FullCollapse() { Tree()->collapseAll(); }

void TTreeView::Navigate(int key) {
  // With nothing selected, any key selects the first node; in an empty tree that is null and
  // selects none.
  if (!selected_) return SetSelected(nodes_.GetFirstNode());
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
  // Called through QObject, where event() is public. The widget gets the key without needing the
  // focus, and a moved selection comes back through SelectionChanged.
  static_cast<QObject*>(Tree())->event(&event);
}

}  // namespace pelmora

// A tree of texts.
#pragma once

#include <any>

#include "platform/ui/control.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace pelmora {

class TImageList;
class TTreeView;

/// It belongs to its tree. Keep it in a Weak when the tree may be filled again meanwhile.
class TTreeNode : public TObject {
  PELMORA_CLASS(TTreeNode, TObject);

 public:
  QString Text() const;
  void SetText(const QString& text);
  NOTIFYING_PROPERTY(int, ImageIndex, UpdateIcon, 0);
  /// The image while selected; -1 for ImageIndex.
  NOTIFYING_PROPERTY(int, SelectedIndex, UpdateIcon, -1);
  /// Whatever the filler wants to keep with the node.
  std::any Data;

  TTreeView& TreeView() const { return tree_; }
  /// Null at the top level.
  TTreeNode* Parent() const;
  std::vector<TTreeNode*> Children() const;
  int Count() const;
  bool HasChildren() const { return Count() > 0; }
  /// 0 at the top.
  int Level() const;
  /// Among its siblings.
  int Index() const;
  /// In the whole tree, read from top to bottom.
  int AbsoluteIndex() const;
  // Null when there is none.
  TTreeNode* GetFirstChild() const;
  TTreeNode* GetLastChild() const;
  TTreeNode* GetNextSibling() const;
  TTreeNode* GetNext() const;

  bool Expanded() const;
  void Expand(bool recurse = false);
  void Collapse();
  void MakeVisible();
  QRect DisplayRect() const;

  void Delete();
  void DeleteChildren();

 private:
  friend class TTreeNodes;
  friend class TTreeView;

  TTreeNode(TTreeView& tree, QTreeWidgetItem& row) : tree_(tree), row_(row) {}
  void UpdateIcon();

  TTreeView& tree_;
  QTreeWidgetItem& row_;
};

/// All nodes of a tree.
class TTreeNodes {
 public:
  explicit TTreeNodes(TTreeView& tree) : tree_(tree) {}

  /// Adds a last child; at the top level without a parent.
  TTreeNode* AddChild(TTreeNode* parent, const QString& text);
  /// Adds a last sibling.
  TTreeNode* Add(TTreeNode* sibling, const QString& text) {
    return AddChild(sibling ? sibling->Parent() : nullptr, text);
  }
  void Clear();

  TTreeNode* GetFirstNode() const;
  std::vector<TTreeNode*> TopNodes() const;
  /// From top to bottom. Count and Item walk the tree each time, so loops use this.
  std::vector<TTreeNode*> All() const;
  int Count() const { return static_cast<int>(All().size()); }
  TTreeNode* Item(int absolute_index) const;

 private:
  TTreeView& tree_;
};

/// Node texts are not edited in place.
class TTreeView : public TWinControl {
  PELMORA_CLASS(TTreeView, TWinControl);

 public:
  TTreeView();

  TTreeNodes& Items() { return nodes_; }
  TTreeNode* Selected() const { return selected_; }
  /// Also makes the node visible.
  void SetSelected(TTreeNode* node);
  TTreeNode* GetNodeAt(int x, int y) const;
  void FullExpand();
  void FullCollapse();
  /// Moves the selection as that key would: for a tree that is steered from an edit.
  void Navigate(int key);

  TImageList* Images() const { return images_; }
  void SetImages(TImageList* images);
  NOTIFYING_PROPERTY(TBorderStyle, BorderStyle, ApplyOptions, bsSingle);
  NOTIFYING_PROPERTY(int, Indent, ApplyOptions, 18);

  /// Another node is selected, by the user or from code. Deleting the selected node selects none and raises nothing.
  Event<void(TObject* sender, TTreeNode* node)> OnChange;

 private:
  friend class TTreeNode;
  friend class TTreeNodes;

  QTreeWidget* Tree() const;
  void ApplyOptions();
  void SelectionChanged();
  void Remove(const std::function<void()>& removal);

  TTreeNodes nodes_{*this};
  Weak<TTreeNode> selected_;
  Weak<TImageList> images_;
  bool quiet_ = false;
};

}  // namespace pelmora

// An edit whose text is picked from a tree.
#pragma once

#include "controls/edits/pick_edit.h"

namespace pelmora {

class TTreeNode;
class TTreeView;

/// The first node whose text is `text` or, with `partial`, contains it; null when there is none.
TTreeNode* kvFindNode(TTreeView& tree, const QString& text, bool partial);

class TkvCustomComboTree : public PickEdit {
  PELMORA_CLASS(TkvCustomComboTree, PickEdit);

 public:
  TkvCustomComboTree();

  /// Filled by the owner, or by the form from InitScript.
  TTreeView& Tree() const { return *tree_; }
  /// Raises OnSetNewText even when the text stays the same.
  void SetNewText(const QString& text) override;

  void KeyDown(int& key, TShiftState shift) override;
  void KeyPress(QChar& key) override;

 protected:
  void AfterConstruction() override;
  void Loaded() override;
  void InitPopupFormData() override;
  void CalcPopupFormSize() override;
  void AfterDropDown() override;

 private:
  void OnTreeChange();
  void OnTreeClick();
  void Search(QChar typed);

  TTreeView* tree_ = nullptr;
};

class TkvComboTree : public TkvCustomComboTree {
  PELMORA_CLASS(TkvComboTree, TkvCustomComboTree);
};

}  // namespace pelmora

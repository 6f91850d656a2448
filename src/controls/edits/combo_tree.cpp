/*
 * Keeps an edit's text in step with the selected node of a tree in its popup. Opening the popup
 * selects the node whose text is the edit's, a node selected in the tree becomes the text, and a
 * typed character goes through Search, which completes the text from the tree. IsDroppingDown
 * keeps the opening from acting as a choice.
 */
#include "controls/edits/combo_tree.h"

#include "platform/ui/publish.h"
#include "platform/ui/tree_view.h"

namespace pelmora {

TTreeNode* kvFindNode(TTreeView& tree, const QString& text, bool partial) {
  for (TTreeNode* node : tree.Items().All()) {
    if (partial ? node->Text().contains(text) : node->Text() == text) return node;
  }
  return nullptr;
}

PELMORA_PUBLISH(TkvCustomComboTree) {}
PELMORA_PUBLISH(TkvComboTree) {}

TkvCustomComboTree::TkvCustomComboTree() {
  SetPopupListWidth(120);
  SetPopupListHeight(120);
}

void TkvCustomComboTree::AfterConstruction() {
  Inherited::AfterConstruction();
  tree_ = Create<TTreeView>(this);
  tree_->SetBorderStyle(bsNone);
  tree_->SetParent(&PopupWindow());
  tree_->OnChange = [this](TObject*, TTreeNode*) { OnTreeChange(); };
  tree_->OnDblClick = [this](TObject*) { OnTreeClick(); };
}

void TkvCustomComboTree::Loaded() {
  Inherited::Loaded();
  InitScriptData(true);
}

void TkvCustomComboTree::SetNewText(const QString& text) {
  SetText(text);
  OnSetNewText(this, text);
}

void TkvCustomComboTree::InitPopupFormData() {
  if (TTreeNode* first = tree_->Items().GetFirstNode()) first->Expand();
}

void TkvCustomComboTree::CalcPopupFormSize() {
  LayOutPopup(*tree_, WantedPopupWidth(), PopupListHeight() > 20 ? PopupListHeight() : tree_->Height());
}

void TkvCustomComboTree::AfterDropDown() { tree_->SetSelected(kvFindNode(*tree_, Text(), false)); }

void TkvCustomComboTree::OnTreeChange() {
  // A selection that changes while the popup opens is no choice of the user's, and a cleared
  // selection leaves the text standing, as Search needs for free text.
  if (!IsDroppingDown() && tree_->Selected()) SetText(tree_->Selected()->Text());
}

void TkvCustomComboTree::OnTreeClick() {
  OnTreeChange();
  DoDropUp();
}

void TkvCustomComboTree::KeyDown(int& key, TShiftState shift) {
  if (IsStepKey(key) && !ReadOnly()) tree_->Navigate(key);
  Inherited::KeyDown(key, shift);
}

void TkvCustomComboTree::KeyPress(QChar& key) {
  if (key < u' ') return Inherited::KeyPress(key);
  // Blanked for a read-only edit too, so the character is not also inserted by the edit itself.
  const QChar typed = std::exchange(key, QChar());
  if (!ReadOnly()) Search(typed);
}

void TkvCustomComboTree::Search(QChar typed) {
  const QString head = TextBeforeCaret() + typed;
  TTreeNode* node = kvFindNode(*tree_, head, true);
  if (!node && !TakesFreeText()) return;
  SetText(node ? node->Text() : head + TextAfterSelection());
  tree_->SetSelected(node);
  // Placed last, because selecting the node can set the text once more through OnTreeChange. With
  // "oa" as the head and "oak" found, only the "k" becomes selected.
  node ? SelectFrom(int(head.size())) : SetSelStart(int(head.size()));
}

}  // namespace pelmora

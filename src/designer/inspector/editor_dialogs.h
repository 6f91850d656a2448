// The dialogs in which the inspector edits a list of lines, a long text and a collection.
#pragma once

#include "platform/ui/collection.h"
#include "platform/ui/form.h"

namespace pelmora {

class TListBox;
class TMemo;
class TZPropList;

class TfrmEdit : public TForm {
  PELMORA_CLASS(TfrmEdit, TForm);

 public:
  COMPONENT(TMemo, Memo1);
};

class TfrmStringEditor : public TfrmEdit {
  PELMORA_CLASS(TfrmStringEditor, TfrmEdit);
};

/// Every edit changes the collection at once.
class TfrmCollectionEditor : public TForm {
  PELMORA_CLASS(TfrmCollectionEditor, TForm);

 public:
  /// The items may refer to the components of `root`.
  TfrmCollectionEditor(TCollection& collection, TComponent* root) : collection_(collection), root_(root) {}

  COMPONENT(TZPropList, PropList);
  COMPONENT(TListBox, ListBox1);

 private:
  void FormShow();
  void FormClose();
  void ListBox1Click();
  void btnUpClick() { MoveItem(-1); }
  void btnDownClick() { MoveItem(1); }
  void btnAddClick();
  void btnDeleteClick();
  void MoveItem(int by);
  void AddLabel();

  TCollection& collection_;
  TComponent* root_;
};

}  // namespace pelmora

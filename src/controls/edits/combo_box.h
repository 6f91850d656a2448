// The combo box: a list of several columns, from which typed text is completed.
#pragma once

#include "controls/edits/pick_edit.h"

namespace pelmora {

class TkvCustomComboBox;
class TkvInplaceGrid;

using TItemChangeEvent = Event<void(TObject* sender, int item_index, const QString& value)>;
/// A handler that sets `handled` has made the right row current itself.
using TkvInitPopupDataEvent = Event<void(TkvCustomComboBox* sender, bool& handled)>;

/// The value is the first cell of a row. Row 0 holds the titles and is never shown, so the first
/// item is 1.
class TkvCustomComboBox : public PickEdit {
  PELMORA_CLASS(TkvCustomComboBox, PickEdit);

 public:
  /// The drop-down list (controls/grid/inplace_grid.h), for those who fill or read it.
  TkvInplaceGrid& List();
  /// Its first column, title included.
  QStringList Items();
  /// Makes these the items of the first column.
  void SetItems(const TStringList& items);
  /// The row of the text, in any case; -1 when it is empty or not in the list.
  int GetItemIndex();

  void SetText(const QString& text) override;
  /// Unless it is the text already: sets it, raises OnSetNewText and has AfterSetTextScript run.
  void SetNewText(const QString& text) override;
  /// Sets the text and leaves the list's current row where it is.
  void SetTextOnly(const QString& text);
  /// Makes the row that holds the whole text current, or none. That is no choice: the text stays.
  void FollowText();
  /// Makes the first cell of the current row the text. False when no row is current.
  bool TakeCurrentRow();

  /// Typing opens the list.
  PLAIN_PROPERTY(bool, AutoDropDown, true);
  /// The open list shows only the rows that begin with what was typed.
  PLAIN_PROPERTY(bool, CompleteClear, true);

  // The list's own.
  int ColCount() const;
  void SetColCount(int count);
  /// The last column in which typed text is looked for.
  int CompleteCol() const;
  void SetCompleteCol(int column);
  int DefaultColWidth() const;
  void SetDefaultColWidth(int width);
  int DefaultRowHeight() const;
  void SetDefaultRowHeight(int height);
  int ItemHeight() const { return DefaultRowHeight(); }
  /// At least the height of a line of text.
  void SetItemHeight(int height);
  int TopIndex() const;
  void SetTopIndex(int row);

  /// A row was chosen.
  TItemChangeEvent OnItemChange;
  TkvInitPopupDataEvent OnInitPopupData;

  void WndProc(TMessage& message) override;
  void KeyDown(int& key, TShiftState shift) override;
  void KeyPress(QChar& key) override;
  void Change() override;
  void DoExit() override;

 protected:
  /// The items of the form file or of SetItems. The list follows every change.
  TStringList& GivenItems() { return items_; }

  void AfterConstruction() override;
  void InitPopupFormData() override;
  void CalcPopupFormSize() override;
  void AfterDropDown() override;
  void HidePopupForm() override;

 private:
  void LoadGivenItems();
  int RowOf(const QString& text, int column);
  void GridChange(int row);
  void Complete(QChar typed);
  void StepBack();

  TkvInplaceGrid* list_ = nullptr;
  TStringList items_;
  bool items_changed_ = false;
  /// While set, neither the text nor the list follows the other.
  bool typing_ = false;
  /// A key is moving the list's row.
  bool stepping_ = false;
};

class TkvComboBox : public TkvCustomComboBox {
  PELMORA_CLASS(TkvComboBox, TkvCustomComboBox);
};

class TkvComboListBox : public TkvCustomComboBox {
  PELMORA_CLASS(TkvComboListBox, TkvCustomComboBox);
};

}  // namespace pelmora

#include "controls/edits/combo_box.h"

#include <QStyle>

#include "controls/grid/inplace_grid.h"
#include "platform/core/gbk.h"
#include "platform/core/scope_guards.h"
#include "platform/core/text.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr int kFirstItem = 1;
constexpr int kEmptyListHeight = 10;

}  // namespace

PELMORA_PUBLISH(TkvCustomComboBox) {
  PROPERTY(AutoDropDown);
  PROPERTY(CompleteClear);
  PROPERTY(ColCount);
  PROPERTY(CompleteCol);
  PROPERTY(DefaultColWidth);
  PROPERTY(DefaultRowHeight).NotStored();
  PROPERTY(ItemHeight);
  publisher.Part(
      "Items", +[](Self& combo) -> TStringList& { return combo.items_; });
  EVENT(OnItemChange);
  EVENT(OnInitPopupData);
}

PELMORA_PUBLISH(TkvComboBox) {}
PELMORA_PUBLISH(TkvComboListBox) {}

void TkvCustomComboBox::AfterConstruction() {
  Inherited::AfterConstruction();
  list_ = Create<TkvInplaceGrid>(this);
  list_->SetColCount(1);
  list_->SetRowCount(1);
  list_->SetBorderStyle(bsNone);
  list_->SetScrollBars(ssVertical);
  list_->SetParent(&PopupWindow());
  list_->on_row_set = [this](int row) { GridChange(row); };
  list_->on_column_widened = [this] { CalcPopupFormSize(); };
  list_->on_released = [this] { DoDropUp(); };
  // Loaded when next needed, so that adding items one by one stays cheap.
  items_.SetOnChange([this] { items_changed_ = true; });
}

TkvInplaceGrid& TkvCustomComboBox::List() {
  if (std::exchange(items_changed_, false)) LoadGivenItems();
  return *list_;
}

void TkvCustomComboBox::LoadGivenItems() {
  const ScopedValue quiet(typing_, true);
  list_->SetRowCount(items_.Count() + 1);
  list_->SetCols(0, QStringList{"title"} + items_.Lines());
}

QStringList TkvCustomComboBox::Items() { return List().GetCols(0).Lines(); }

void TkvCustomComboBox::SetItems(const TStringList& items) {
  items_ = items;
  items_changed_ = true;
}

int TkvCustomComboBox::ColCount() const { return list_->ColCount(); }
void TkvCustomComboBox::SetColCount(int count) { list_->SetColCount(count); }
int TkvCustomComboBox::CompleteCol() const { return list_->CompleteCol(); }
void TkvCustomComboBox::SetCompleteCol(int column) { list_->SetCompleteCol(column); }
int TkvCustomComboBox::DefaultColWidth() const { return list_->DefaultColWidth(); }
void TkvCustomComboBox::SetDefaultColWidth(int width) { list_->SetDefaultColWidth(width); }
int TkvCustomComboBox::DefaultRowHeight() const { return list_->DefaultRowHeight(); }
void TkvCustomComboBox::SetDefaultRowHeight(int height) { list_->SetDefaultRowHeight(height); }
int TkvCustomComboBox::TopIndex() const { return list_->TopRow(); }
void TkvCustomComboBox::SetTopIndex(int row) { List().SetTopRow(row); }

void TkvCustomComboBox::SetItemHeight(int height) {
  SetDefaultRowHeight(std::max(height, Widget()->fontMetrics().height() + 4));
}

/// The first item with exactly that text in the column, else the first in another letter case.
int TkvCustomComboBox::RowOf(const QString& text, int column) {
  if (text.isEmpty()) return -1;
  const TkvInplaceGrid& list = List();
  int similar = -1;
  for (int row = kFirstItem; row < list.RowCount(); ++row) {
    const QString cell = list.GetCells(column, row);
    if (cell == text) return row;
    if (similar < 0 && SameText(cell, text)) similar = row;
  }
  return similar;
}

int TkvCustomComboBox::GetItemIndex() { return RowOf(Text(), 0); }

void TkvCustomComboBox::FollowText() {
  TkvInplaceGrid& list = List();
  int row = -1;
  for (int column = 0; row < 0 && column <= CompleteCol() && column < ColCount(); ++column) {
    row = RowOf(Text(), column);
    // Among rows that read alike, the one that the user chose stays.
    const bool current_is_item = list.Row() >= kFirstItem && list.Row() < list.RowCount();
    if (row >= 0 && current_is_item && list.GetCells(column, list.Row()) == Text()) row = list.Row();
  }
  const ScopedValue quiet(typing_, true);
  list.SetRow(row);
}

void TkvCustomComboBox::SetText(const QString& text) {
  if (text == Text()) return;
  Inherited::SetText(text);
  if (Style() != cskvDropDown && !IsLoading() && !typing_) InitPopupFormData();
}

void TkvCustomComboBox::SetTextOnly(const QString& text) {
  const ScopedValue quiet(typing_, true);
  TkvCustomMaskEdit::SetText(text);
}

void TkvCustomComboBox::SetNewText(const QString& text) {
  if (text == Text()) return;
  const QString chosen = text;  // The handlers may change what `text` refers to.
  SetText(chosen);
  OnSetNewText(this, chosen);
  if (!AfterSetTextScript().isEmpty()) AskOwningForm(*this, CDBAfterSetText, AfterSetTextScript());
}

bool TkvCustomComboBox::TakeCurrentRow() {
  // A closed list may have been filled anew since its row was set.
  if (!DroppedDown()) FollowText();
  if (List().Row() < kFirstItem) return false;
  const ScopedValue quiet(typing_, true);
  SetText2(list_->GetCells(0, list_->Row()));
  return true;
}

void TkvCustomComboBox::GridChange(int row) {
  // The list also sets its row while it is being filled.
  if (row < kFirstItem || typing_ || !(DroppedDown() || stepping_)) return;
  const ScopedValue quiet(typing_, true);
  const QString value = list_->GetCells(0, row);
  SetText2(value);
  OnItemChange(this, row, value);
  SelectAll();
}

void TkvCustomComboBox::Change() {
  Inherited::Change();
  if (!typing_ && Visible()) FollowText();
}

void TkvCustomComboBox::DoExit() {
  if (!Text().isEmpty() && !ReadOnly()) TakeCurrentRow();
  list_->SetVisibleCol(0);
  Inherited::DoExit();
}

void TkvCustomComboBox::WndProc(TMessage& message) {
  if (message.Msg != CDBAppendItemText) return Inherited::WndProc(message);
  if (Text().isEmpty() || GetItemIndex() >= 0) return;
  const int row = List().RowCount();
  list_->SetRowCount(row + 1);
  list_->SetCells(0, row, Text());
}

void TkvCustomComboBox::HidePopupForm() {
  if (CompleteClear()) list_->SetVisibleString({});
}

void TkvCustomComboBox::InitPopupFormData() {
  InitScriptData();
  bool handled = false;
  OnInitPopupData(this, handled);
  if (!handled) FollowText();
}

void TkvCustomComboBox::CalcPopupFormSize() {
  const int items = List().RowCount() - kFirstItem;
  const int rows = std::min(items, DropDownCount() - 1);
  if (rows <= 0) return LayOutPopup(*list_, WantedPopupWidth(), kEmptyListHeight);

  int needed = 2 + (items > rows ? Widget()->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0);
  int last_shown = 0;
  for (int column = 0; column < ColCount(); ++column) {
    needed += list_->GetColWidths(column) + 1;
    if (list_->GetColWidths(column) > 0) last_shown = column;
  }
  const int width = std::max(WantedPopupWidth(), needed);
  // The last column takes what is left over, so that the current row is marked from edge to edge.
  list_->SetColWidths(last_shown, list_->GetColWidths2(last_shown) + width - needed);
  LayOutPopup(*list_, width, rows * ItemHeight());
  if (DroppedDown())
    PopupWindow().SetBoundsRect({PopupWindow().CalculatePosition(), PopupWindow().BoundsRect().size()});
}

void TkvCustomComboBox::AfterDropDown() {
  // Only now does the list know how many rows it shows.
  const ScopedValue quiet(typing_, true);
  if (list_->Row() >= kFirstItem) list_->MoveColRow(list_->Col(), list_->Row(), true, true);
}

void TkvCustomComboBox::KeyDown(int& key, TShiftState shift) {
  const bool backwards = key == Qt::Key_Up || key == Qt::Key_PageUp;
  if (IsStepKey(key) && (backwards || DroppedDown()) && !ReadOnly()) {
    const ScopedValue stepping(stepping_, true);
    int list_key = key;
    List().KeyDown(list_key, {});
  } else if (key == Qt::Key_Return && !ReadOnly() && TakeCurrentRow()) {
    SelectAll();
  }
  Inherited::KeyDown(key, shift);
}

void TkvCustomComboBox::KeyPress(QChar& key) {
  if (key == u'\r') return;
  if (key < u' ' && key != u'\b') return Inherited::KeyPress(key);
  const QChar typed = std::exchange(key, QChar());
  if (ReadOnly()) return;
  typed == u'\b' ? StepBack() : Complete(typed);
  SetModified(true);
  if (CompleteClear() && DroppedDown()) list_->SetVisibleString(TextBeforeCaret());
}

/// Gives the last typed character back to the completion, which is the selection.
void TkvCustomComboBox::StepBack() {
  if (SelStart() == 0) return SetText2({});
  SelectFrom(SelStart() - (EditText()[SelStart() - 1].isLowSurrogate() ? 2 : 1));
}

void TkvCustomComboBox::Complete(QChar typed) {
  const QString head = TextBeforeCaret() + typed;
  const QString free_text = head + TextAfterSelection();
  const ScopedValue quiet(typing_, true);
  // An item that is typed out in full wins over a longer one above it.
  int column = 0;
  int row = RowOf(head, 0);
  if (row < 0) row = List().FindS(head, column);

  if (row >= 0) {
    list_->SetVisibleCol(column);
    list_->SetRow(row);
    SetText2(list_->GetCells(column, row));
    SelectFrom(int(head.size()));
  } else if (TakesFreeText() && (MaxLength() == 0 || GbkLength(free_text) <= MaxLength())) {
    list_->SetRow(-1);
    SetText2(free_text);
    SetSelStart(int(head.size()));
  }
  if (AutoDropDown()) DoDropDown();
}

}  // namespace pelmora

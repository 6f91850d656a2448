// What follows when a cell of the data grid takes a text, from the editor or from SetNewCells.
#include <QFontMetrics>

#include "controls/data/protocol.h"
#include "controls/edits/combo_box.h"
#include "controls/grid/data_grid.h"
#include "controls/grid/editor_link.h"
#include "controls/grid/formulas.h"
#include "controls/grid/inplace_grid.h"
#include "controls/library_texts.h"
#include "controls/popups/message_dialog.h"
#include "platform/core/scope_guards.h"
#include "platform/core/text.h"

namespace pelmora {

// Decides which cells open an editor and carries a text into a cell. A text enters through
// SetEditText, which may turn down a duplicate key, and goes on to StoreEdit, which writes the
// cell and recomputes what depends on it. BeginEdit keeps the old text in text_before_edit_ and
// clears edit_changed_; CancelEdit and EndEdit rely on both, so it has to run before them. EndEdit
// judges the key, runs the handlers and then fills other cells from the row chosen in the
// drop-down list.
bool TkvGrid::CanEditColumn(int col) const {
  const TCDColumn* column = Definition(col);
  return column && !column->GetRdOnly() && column->DataType() != cdCheck && column->DataType() != cdImage &&
         !Options().Has(goRowSelect);
}

bool TkvGrid::SelectCell(int col, int row) {
  if (!TkvStringGrid::SelectCell(col, row)) return false;
  PutOption(goEditing, CanEditColumn(col));
  return true;
}

bool TkvGrid::OpensEditorAtOnce() const {
  const TkvColumnDataType kind = GetColStyle(Col());
  return kind == cdDropDown || kind == cdDropDownAndMate || kind == cdButton;
}

Owned<TkvInplaceEdit> TkvGrid::CreateEditor() {
  Owned<TkvInplaceEdit> editor = CreateOwned<TkvInplaceEdit>();
  editor->SetGrid(editor_link_.get());
  return editor;
}

TkvInplaceGrid* TkvGrid::GetEditorGrid() const {
  TkvCustomComboBox* combo = InplaceEditor() ? InplaceEditor()->ComboEditor() : nullptr;
  return combo ? &combo->List() : nullptr;
}

QRect TkvGrid::EditorRect() const {
  const QRect cell = TkvStringGrid::EditorRect();
  if (cell.isEmpty() || GetColStyle(EditedCell().X) != cdMemo) return cell;
  // The cell's own size is the minimum. A text of 100 by 32 in a cell of 80 by 20 gives an editor
  // of 114 by 42.
  const QSize text = Widget()->fontMetrics().size(0, InplaceEditor()->GetText().remove(u'\r'));
  constexpr QSize kMargins(14, 10);
  return {cell.topLeft(), cell.size().expandedTo(text + kMargins)};
}

void TkvGrid::SetEditText(int col, int row, const QString& text) {
  // An unchanged text stops here, so it neither marks the grid as modified nor starts a script.
  if (text == cells_.Text(col, row)) return;
  const bool in_editor = EditedCell() == TGridCoord{col, row};
  // Half a text is judged only when the editor closes: "A10" passes through "A1", and ".5" through ".".
  const bool still_typing = in_editor && text == InplaceEditor()->GetText();
  if (!still_typing && RefusesKey(col, row, text)) return;
  // Read before edit_changed_ is set on the next line; the other way round, no change would count
  // as the first.
  const EditStep step = !in_editor ? EditStep::kNone : edit_changed_ ? EditStep::kChange : EditStep::kFirstChange;
  edit_changed_ |= in_editor;
  const ScopedValue stepping(edit_step_, step);
  StoreEdit(col, row, text, still_typing);
}

void TkvGrid::StoreEdit(int col, int row, const QString& text, bool still_typing) {
  SetCells(col, row, text);
  SetModified(true);
  if (still_typing) {
    formulas_->Recalculate(col, row);
    UpdateTotals();
    if (GetColStyle(col) == cdMemo) InvalidateLayout();  // the editor grows with its text
  } else {
    CalcScript(col, row);
  }
  // While the cell is still in the editor the script waits, and EndEdit runs the same two calls
  // for the finished text.
  const bool runs_script = IsKeyCol(col) || (Definition(col) && Definition(col)->AfterSetRun());
  if (runs_script && EditedCell() != TGridCoord{col, row}) {
    AskOwningForm(*this, CDBAfterSetText, QPoint(col, row));
    OnSetEditScript(this, col, row, text);
  }
  TkvStringGrid::SetEditText(col, row, text);
}

bool TkvGrid::RefusesKey(int col, int row, const QString& text) {
  if (!Unique() || text.isEmpty() || !IsKeyCol(col)) return false;
  // A call that arrives while the message is open is refused without a second message.
  if (refusing_key_) return true;
  const int other = cells_.FindDuplicate(col, text, row, RowCount());
  if (other < 0) return false;
  const ScopedValue refusing(refusing_key_, true);
  MessageDlg2(InLibraryLanguage("此数据已在第 %1 行", "此數據已在第 %1 行", "Exist data on line %1").arg(other),
              mtWarning, {mbOK});
  SetFocus();
  return true;
}

void TkvGrid::BeginEdit() {
  ForgetQuietRows();
  text_before_edit_ = GetCells(Col(), Row());
  edit_changed_ = false;
}

// Typing has already written the cell and what its formulas compute from it.
void TkvGrid::CancelEdit() {
  if (InEdit() && edit_changed_) {
    const ScopedValue cancelling(edit_step_, EditStep::kCancel);
    // Passing true takes the typing branch: formulas and totals are computed again from the old
    // text, and CalcScript does not run.
    StoreEdit(EditedCell().X, EditedCell().Y, text_before_edit_, true);
  }
  DiscardEdit();
  SetModified(false);
}

// Every step may delete or move the row, so each asks afresh where the cell is.
void TkvGrid::EndEdit() {
  const ScopeExit done([this] { SetModified(false); });
  const auto col = [this] { return EditedCell().X; };
  const auto row = [this] { return EditedCell().Y; };
  const auto text = [&] { return GetCells(col(), row()); };
  UpdateText();
  if (!edit_changed_ || !InEdit()) return;
  // Only a text that differs from the one at the start is judged, so opening and closing a cell
  // whose key is already a duplicate brings no message.
  if (text() != text_before_edit_ && RefusesKey(col(), row(), text())) {
    if (InEdit()) StoreEdit(col(), row(), text_before_edit_, false);
    return;
  }
  // Noted now: a handler that rewrites the cell makes the list look for another row.
  const QList<PickedValue> picked = MakeRowScriptText(col());
  OnEndEdit(this, InplaceEditor()->Editor(), col(), row(), text());
  if (InEdit()) AskOwningForm(*this, CDBAfterSetText, QPoint(col(), row()));
  if (InEdit()) OnSetEditScript(this, col(), row(), text());
  for (const PickedValue& value : picked) {
    if (InEdit()) SetNewShownCell(value.header, row(), value.text);
  }
  if (InEdit()) TotalColData(col());
}

/// What the column's AfterRowScript copies from the chosen row of the drop-down list.
QList<TkvGrid::PickedValue> TkvGrid::MakeRowScriptText(int col) const {
  TkvInplaceGrid* list = GetEditorGrid();
  const QString script = Definition(col) ? Trim(Definition(col)->AfterRowScript()) : QString();
  // Row 0 of the list holds its titles, so a chosen row below 1 gives nothing to copy.
  if (script.isEmpty() || !list || list->Row() < 1 || list->ColCount() < 2) return {};
  TStringList entries = SplitCommaText(script);
  for (const QString& title : list->GetRows(0).Lines()) {
    if (!title.isEmpty() && entries.IndexOf(title) < 0) entries.Add(title);
  }
  // The edited column is left out, or the copying would write over the text just entered.
  if (const int own = entries.IndexOf(GetCells(col, 0)); own >= 0) entries.Delete(own);

  QList<PickedValue> values;
  for (const QString& entry : entries) {
    // "Code:Item" reads the list's column Code and fills the grid's column Item. A plain "Code"
    // names both, and "Code:" has no target and is dropped.
    const int source = list->FindColumn(entry.section(u':', 0, 0));
    const QString target = entry.contains(u':') ? entry.section(u':', 1) : entry;
    if (source >= 0 && !target.isEmpty()) values.append({target, list->GetCells(source, list->Row())});
  }
  return values;
}

}  // namespace pelmora

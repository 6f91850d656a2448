/*
 * Lays an editor over the edited cell of a grid, with one cached for each column that has been
 * edited. UpdateContents shows the column's editor, fills its list if it is a combo and gives it
 * the cell's text. Keys then reach the host before the editor: KeyDown2 and KeyPress2 pass them to
 * the grid or let the editor have them, and EditorChanged reports new text back. CommitInput
 * settles what was typed. While setting_text_ is on, the host itself is writing and EditorChanged
 * stays silent.
 */
#include "controls/edits/inplace_edit.h"

#include <QApplication>
#include <QKeyEvent>

#include "controls/edits/combo_box.h"
#include "controls/edits/date_edit.h"
#include "controls/grid/inplace_grid.h"
#include "platform/core/scope_guards.h"
#include "platform/ui/application.h"
#include "platform/ui/publish.h"

namespace pelmora {

/// An editor that shows its input to the host first. To everybody else it is of the class `Base`.
template <class Base>
class HostedEditor : public Base {
 public:
  explicit HostedEditor(TkvInplaceEdit* host) : host_(*host) {}

  void KeyDown(int& key, TShiftState shift) override {
    // The host passes the key on to the grid and its handlers, which may destroy this editor. The
    // base class gets the key only if the editor is still there and nobody has set the key to 0.
    const Weak<TObject> alive = this;
    host_.KeyDown2(key, shift);
    if (alive && key != 0) Base::KeyDown(key, shift);
  }
  void KeyUp(int& key, TShiftState shift) override {
    int grid_key = key;
    Grid().KeyUp(grid_key, shift);
  }
  void KeyPress(QChar& key) override {
    const Weak<TObject> alive = this;
    host_.KeyPress2(key);
    if (alive && !key.isNull()) Base::KeyPress(key);
  }
  void Change() override {
    Base::Change();
    // Editors of other columns stay in the cache, and a change in one of them must not be written
    // to the edited cell.
    if (host_.editor_ == this) host_.EditorChanged();
  }
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override {
    Base::MouseDown(button, shift, x, y);
    if (button == mbLeft && host_.CompletesDoubleClick(shift)) DblClick();
  }
  void DblClick() override { Grid().DblClick(); }
  bool DoMouseWheel(TShiftState shift, int delta, QPoint position) override {
    // The editor fills the host from its top left corner, so adding the host's place turns the
    // position into one in the grid: (3, 4) in a host at (100, 40) becomes (103, 44).
    return Grid().DoMouseWheel(shift, delta, position + host_.BoundsRect().topLeft());
  }
  void CutToClipboard() override {
    if (host_.EditCanModify()) Base::CutToClipboard();
  }
  void PasteFromClipboard() override {
    if (host_.EditCanModify()) Base::PasteFromClipboard();
  }
  /// What the cell gets was settled by CommitInput; a masked edit must not take the focus back.
  void ValidateEdit() override {}

 private:
  TWinControl& Grid() const { return host_.grid_->GridControl(); }

  TkvInplaceEdit& host_;
};

namespace {

bool IsComboKind(TkvColumnDataType kind) {
  // A button column counts as a combo too, so ComboEditor answers for it and its text takes the
  // combo's path in SetText, EditorChanged and CommitInput.
  return kind == cdDropDown || kind == cdDropDownAndMate || kind == cdDropDownSimple || kind == cdButton;
}

bool IsMemo(const TkvCustomMaskEdit* editor) { return dynamic_cast<const TkvCustomMemo*>(editor); }

}  // namespace

PELMORA_PUBLISH(TkvInplaceEdit) {}

TkvInplaceEdit::TkvInplaceEdit() {
  SetTabStop(false);
  SetVisible(false);
}

// Null while there is no editor yet, as well as for an editor of another class.
TkvCustomComboBox* TkvInplaceEdit::ComboEditor() const { return dynamic_cast<TkvCustomComboBox*>(editor_); }

TkvCustomMaskEdit* TkvInplaceEdit::GetEditor(int col) {
  if (col >= std::ssize(cache_)) cache_.resize(col + 1);
  const EditorColumn column = grid_->EditorColumnAt(col);
  Cached& cached = cache_.at(col);
  // A column that has changed its kind gets a new editor. The whole cache entry is replaced, so
  // the note of the table loaded into the old list goes with it.
  if (!cached.editor || cached.kind != column.kind) {
    cached = {MakeEditor(column.kind), column.kind};
    cached.editor->SetBorderStyle(bsNone);
    cached.editor->SetTabStop(false);
    cached.editor->SetVisible(false);
    cached.editor->SetParent(this);
  }
  // The column's settings are applied on each call, since they can change while the kind stays the
  // same. A new mask may alter the editor's text, and that must not reach the cell.
  const ScopedValue quiet(setting_text_, true);
  if (column.kind == cdString) cached.editor->SetEditMask(column.mask_text);
  if (auto* combo = dynamic_cast<TkvCustomComboBox*>(cached.editor)) {
    combo->SetCompleteClear(column.complete_clear);
    combo->SetAutoDropDown(column.auto_drop_down);
    combo->SetCompleteCol(column.complete_col);
  }
  return cached.editor;
}

TkvCustomMaskEdit* TkvInplaceEdit::MakeEditor(TkvColumnDataType kind) {
  if (IsComboKind(kind)) return MakeComboEditor(kind);
  if (kind == cdDateTime) {
    auto* date = Create<HostedEditor<TkvPopupCalendar>>(this, this);
    date->OnNCRClick = [this](TObject* sender) { grid_->InplaceEditNCRClick(sender); };
    return date;
  }
  if (kind != cdMemo) return Create<HostedEditor<TkvMaskEdit>>(this, this);
  auto* memo = Create<HostedEditor<TkvMemo>>(this, this);
  memo->SetWordWrap(false);
  return memo;
}

TkvCustomMaskEdit* TkvInplaceEdit::MakeComboEditor(TkvColumnDataType kind) {
  auto* combo = Create<HostedEditor<TkvComboBox>>(this, this);
  // In this kind the text can only be picked, not typed.
  combo->SetCanInput(kind != cdDropDownAndMate);
  if (kind == cdDropDownSimple) combo->SetStyle(cskvSimple);
  if (kind == cdButton) combo->SetStyle(cskvButton);
  combo->OnNCClick = std::bind_front(&EditedGrid::GridButtonClick, grid_);
  combo->OnNCRClick = std::bind_front(&EditedGrid::InplaceEditNCRClick, grid_);
  combo->OnItemClick = std::bind_front(&EditedGrid::GridInplaceItemButtonClick, grid_);
  combo->OnItemChange = std::bind_front(&EditedGrid::GridItemChange, grid_);
  combo->OnInitPopupData = std::bind_front(&EditedGrid::PopupGridComboBoxForm, grid_);
  return combo;
}

void TkvInplaceEdit::MoveEditor(int from, int to) {
  // Editors are cached by column index and have to travel with their columns. The cache is first
  // made long enough for both indexes; moving 0 to 2 then turns A, B, C into B, C, A.
  cache_.resize(std::max({int(cache_.size()), from + 1, to + 1}));
  Cached moved = std::move(cache_.at(from));
  cache_.erase(cache_.begin() + from);
  cache_.insert(cache_.begin() + to, std::move(moved));
}

// An editor that is dropped may be in the middle of a key, so it is left for the host's end.
void TkvInplaceEdit::DropEditors() { cache_.clear(); }

void TkvInplaceEdit::UpdateContents() {
  // The order matters: the next two steps work on the current editor, and SetText looks for the
  // text in the list that InitEditorData has filled.
  DispEditor();
  const QPoint cell = grid_->EditedCell();
  if (ComboEditor()) InitEditorData();
  SetText(grid_->GetEditText(cell.x(), cell.y()));
}

void TkvInplaceEdit::DispEditor() {
  TkvCustomMaskEdit* next = GetEditor(grid_->EditedCell().x());
  TkvCustomMaskEdit* before = std::exchange(editor_, next);
  editor_->SetBoundsRect(ClientRect());
  editor_->Show();
  if (!before || before == editor_) return;
  // The new editor is already visible and takes the focus before the old one is hidden; otherwise
  // hiding the focused editor would send the focus elsewhere.
  if (before->Focused()) editor_->SetFocus();
  before->Hide();
}

void TkvInplaceEdit::InitEditorData() {
  const QPoint cell = grid_->EditedCell();
  const EditorColumn column = grid_->EditorColumnAt(cell.x());
  // A column with its own table needs neither the script nor FillEditorData.
  if (column.item_table) return LoadItemTable(*column.item_table, cell.x());

  // Asked before the next line, while the help context still holds the row this editor was last
  // used for.
  const bool stale = grid_->NeedsEditorData(editor_, cell.x(), cell.y());
  editor_->SetHelpContext(cell.y());  // tells the form's scripts which row they are about
  if (!stale) return;
  if (!column.init_data_script.isEmpty()) AskOwningForm(*editor_, CDBInitScript, column.init_data_script);
  grid_->FillEditorData(editor_, cell.x(), cell.y());
}

// The editor of `col` must be the current one, as DispEditor leaves it, because the cache entry
// and ComboEditor have to mean the same column.
void TkvInplaceEdit::LoadItemTable(const TMultiStrings& table, int col) {
  // A list of all materials is not copied again for every cell that the cursor passes.
  if (cache_[col].loaded_table == table) return;
  cache_[col].loaded_table = table;
  TkvInplaceGrid& list = ComboEditor()->List();
  // The first column decides the number of rows. An empty table keeps one, the title row.
  list.SetRowCount(table.Count() > 0 ? table[0].Count() : 1);
  list.SetColCount(table.Count());
  for (int column = 0; column < table.Count(); ++column) {
    list.GetCols(column).Clear();
    list.SetCols(column, table[column].Lines());
  }
  ComboEditor()->SetButtonText(table.ButtonText);
}

QString TkvInplaceEdit::GetText() const {
  if (!editor_) return {};
  // A text that the editor cannot show as it is, such as one that does not fit its mask, is not
  // changed by merely being looked at.
  return editor_->EditText() == shown_text_ ? given_text_ : editor_->Text();
}

void TkvInplaceEdit::SetText(const QString& text) {
  TkvCustomComboBox* combo = ComboEditor();
  // An open list keeps its text, so refreshing the cell does not undo a choice in progress.
  if (!editor_ || (combo && combo->DroppedDown())) return;
  const ScopedValue quiet(setting_text_, true);
  given_text_ = text;
  if (combo) {
    combo->SetTextOnly(given_text_);
    combo->FollowText();
  } else {
    editor_->SetText(given_text_);
  }
  // Read back after the editor has fitted the text to its mask. GetText and CommitInput compare
  // against this, not against the given text, to tell whether the user changed anything.
  shown_text_ = editor_->EditText();
}

void TkvInplaceEdit::EditorChanged() {
  if (setting_text_ || !Visible()) return;
  const QPoint cell = grid_->EditedCell();
  if (cell.x() < 0 || cell.y() < 0) return;
  // A combo's text may be half typed, so it is not written to the cell on each change; the grid is
  // only told that something was typed.
  if (!ComboEditor()) grid_->SetEditText(cell.x(), cell.y(), GetText());
  grid_->EditorTyped();
}

void TkvInplaceEdit::TypeIntoEditor(const QString& text) {
  if (!editor_) return;
  if (text != "\b") return editor_->TypeText(text);
  // Backspace is a command rather than text and is sent as a key press. sendEvent delivers it
  // before returning and does not take ownership, so the event may live on the stack.
  QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, text);
  QCoreApplication::sendEvent(editor_->Widget(), &backspace);
}

void TkvInplaceEdit::CommitInput() {
  if (!editor_ || !Visible()) return;
  // Input still pending has to be in the text before the comparison below, or it would pass for
  // unchanged.
  editor_->CommitPendingInput();
  if (auto* popup = dynamic_cast<TkvCustomPopupEdit*>(editor_)) popup->DoDropUp();
  // An editor that was only visited is left as it is, even if its text would not pass the checks
  // below.
  if (editor_->EditText() == shown_text_) return;
  if (TkvCustomComboBox* combo = ComboEditor()) {
    // With no current row in the list this changes nothing, and free text stays.
    combo->TakeCurrentRow();
  } else if (auto* date = dynamic_cast<TkvCustomPopupCalendar*>(editor_)) {
    // "2024-3-5" would not sort among dates that are written in full.
    if (const std::optional<TDateTime> typed = date->TypedValue()) date->SetDateTime(*typed);
  } else if (!editor_->IsValid()) {
    editor_->Reset();
  }
}

void TkvInplaceEdit::Move(const QRect& place) {
  if (place.isEmpty()) return Hide();
  SetBoundsRect(place);
  BringToFront();
  Show();
  // Focus moves in only from the grid itself, so placing the editor does not take it from another
  // control. The host has to be shown by now, because SetFocus ignores a hidden one.
  if (grid_->GridControl().Focused()) SetFocus();
}

void TkvInplaceEdit::Hide() {
  if (!Visible()) return;
  // The grid gets the focus before the host disappears, so further keys still arrive there.
  if (Focused()) grid_->GridControl().SetFocus();
  SetVisible(false);
}

void TkvInplaceEdit::SetFocus() {
  if (!Visible() || !editor_) return;
  editor_->SetFocus();
  editor_->SelectAll();
}

void TkvInplaceEdit::Resize() {
  Inherited::Resize();
  if (editor_) editor_->SetBoundsRect(ClientRect());
}

void TkvInplaceEdit::NoteGridClick() { grid_click_.start(); }

// The first click of a double click can land on the grid and the second on the editor that has
// just appeared under the mouse. With an interval of 400 ms, a click 250 ms after the grid's
// completes the pair and one after 450 ms does not.
bool TkvInplaceEdit::CompletesDoubleClick(TShiftState shift) {
  const bool soon = grid_click_.isValid() && grid_click_.elapsed() < QApplication::doubleClickInterval();
  // Each grid click counts once, so a third quick click does not make another double click.
  grid_click_.invalidate();
  return soon && !shift.Has(ssDouble);
}

bool TkvInplaceEdit::GoesToGrid(int key, TShiftState shift) const {
  const bool ctrl = shift.Has(ssCtrl);
  TkvCustomComboBox* combo = ComboEditor();
  const bool date = dynamic_cast<TkvCustomPopupCalendar*>(editor_);
  const bool memo = IsMemo(editor_);
  const int start = editor_->SelStart();
  const int stop = start + editor_->SelLength();
  const bool reaches_end = stop == editor_->EditText().size();
  // A text that is selected as a whole counts as both sides. In "abc", a caret at 0 is only on the
  // left side and a caret at 3 only on the right, while a selection of "bc" is on neither.
  const bool left_side = start == 0 && (stop == 0 || reaches_end);
  const bool right_side = (start == 0 || start == stop) && reaches_end;
  switch (key) {
    case Qt::Key_Tab: return !shift.Has(ssAlt);
    // In a memo one of Return and Ctrl+Return goes to the grid and the other stays with the memo;
    // the grid's setting decides which.
    case Qt::Key_Return: return !memo || ctrl == grid_->LeavesMemoByCtrlReturn();
    case Qt::Key_Escape: return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: return !combo || !combo->DroppedDown();
    case Qt::Key_Home: return ctrl || left_side;
    case Qt::Key_End: return ctrl || right_side;
    // A date editor keeps these keys even with Ctrl, since it walks from part to part with them.
    case Qt::Key_Left: return (ctrl || left_side) && !date;
    case Qt::Key_Right: return (ctrl || right_side) && !date;
    // Up leaves a combo only when no item is current, row 0 being the titles. Down without Ctrl
    // stays with the combo.
    case Qt::Key_Up: return ctrl || (combo ? combo->List().Row() <= 0 : !date && !memo);
    case Qt::Key_Down: return ctrl || (!combo && !date && !memo);
    case Qt::Key_Insert: return !shift.HasAny({ssShift, ssAlt, ssCtrl});
    default: return false;
  }
}

void TkvInplaceEdit::KeyDown2(int& key, TShiftState shift) {
  TWinControl& grid = grid_->GridControl();
  if (GoesToGrid(key, shift)) {
    // The key is set to 0 before the grid acts on it, which tells the editor to do nothing more.
    // The grid works on its own copy.
    int grid_key = std::exchange(key, 0);
    if (grid_key == Qt::Key_Escape && ComboEditor()) ComboEditor()->DoDropUp();
    return grid.KeyDown(grid_key, shift);
  }
  // Delete and Shift+Insert change the text without passing KeyPress2, so leave to modify is asked
  // for here.
  const bool modifies = key == Qt::Key_Delete || (key == Qt::Key_Insert && shift.Has(ssShift));
  if (modifies && !EditCanModify()) {
    key = 0;
    return;
  }
  const Weak<TkvInplaceEdit> alive = this;
  const QPoint cell = grid_->EditedCell();
  if (ShortCutOf(key, shift) == grid_->LoadDataKey()) grid_->LoadData(cell.x(), cell.y());
  // Only the grid's event is raised, not its KeyDown: handlers see the key, but the grid does not
  // act on a key that belongs to the editor. LoadData may have destroyed the host, hence the
  // check.
  if (alive) grid.OnKeyDown(&grid, key, shift);
}

void TkvInplaceEdit::KeyPress2(QChar& key) {
  const Weak<TkvInplaceEdit> alive = this;
  // The grid gets a copy, and only its being cleared matters; a character the grid replaces does
  // not reach the editor.
  QChar seen = key;
  if (key != u'\r' || !IsMemo(editor_)) grid_->GridControl().KeyPress(seen);
  if (!alive || seen.isNull()) {
    // Tested first, because after the host's end no member may be touched.
    key = QChar();
  } else if (key >= u' ' && !grid_->CanEditAcceptKey(key)) {
    key = QChar();
    // A character the column refuses ends here with a beep, before EditCanModify is asked. Control
    // characters other than Backspace, such as Ctrl+C, skip both checks.
    Beep();
  } else if ((key >= u' ' || key == u'\b') && !EditCanModify()) {
    key = QChar();
  }
}

}  // namespace pelmora

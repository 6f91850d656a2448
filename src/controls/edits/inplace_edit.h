// The window that a grid lays over its current cell. It shows the editor that suits the column and
// shares the keys out between that editor and the grid.
#pragma once

#include <QElapsedTimer>
#include <QKeySequence>
#include <memory>

#include "controls/data/column_kind.h"
#include "controls/data/multi_strings.h"
#include "platform/ui/control.h"

namespace pelmora {

class TkvCustomComboBox;
class TkvCustomMaskEdit;

/// What an editor takes from its column.
struct EditorColumn {
  TkvColumnDataType kind = cdString;
  QString mask_text = {};
  bool complete_clear = true;
  bool auto_drop_down = true;
  int complete_col = 1;
  QString init_data_script = {};
  /// The item table in the header cell, if there is one.
  std::shared_ptr<TMultiStrings> item_table = {};
};

/// The grid, as its editor sees it.
class EditedGrid {
 public:
  /// Gets the keys that leave the editor (KeyDown), every KeyUp and KeyPress (which may refuse the
  /// character, and must not open the editor), double clicks, the wheel, and OnKeyDown.
  virtual TWinControl& GridControl() = 0;
  /// The in-place column and row.
  virtual QPoint EditedCell() const = 0;
  virtual EditorColumn EditorColumnAt(int col) const = 0;

  virtual QString GetEditText(int col, int row) = 0;
  /// Called at each keystroke, except from a combo box.
  virtual void SetEditText(int col, int row, const QString& text) = 0;
  /// Called at each keystroke from any editor, after SetEditText.
  virtual void EditorTyped() {}
  virtual bool CanEditModify() = 0;
  virtual bool CanEditAcceptKey(QChar key) = 0;
  /// Whether a memo is left by Ctrl+Enter rather than by Enter.
  virtual bool LeavesMemoByCtrlReturn() const = 0;
  virtual QKeySequence LoadDataKey() const = 0;
  virtual void LoadData(int col, int row) = 0;

  /// Raises OnCanInitEditorData, and answers the column's stale-list flag as that leaves it.
  virtual bool NeedsEditorData(TWinControl* /*editor*/, int /*col*/, int /*row*/) { return false; }
  /// Raises OnInitEditorData.
  virtual void FillEditorData(TWinControl* /*editor*/, int /*col*/, int /*row*/) {}

  // The events of a combo box editor; a date editor has the last one too.
  virtual void GridItemChange(TObject* /*sender*/, int /*item_index*/, const QString& /*text*/) {}
  virtual void GridButtonClick(TObject* /*sender*/) {}
  virtual void GridInplaceItemButtonClick(TObject* /*sender*/, int& /*item_index*/) {}
  virtual void PopupGridComboBoxForm(TkvCustomComboBox* /*combo*/, bool& /*handled*/) {}
  virtual void InplaceEditNCRClick(TObject* /*sender*/) {}

 protected:
  ~EditedGrid() = default;
};

/// Hidden at first. The grid makes it, calls SetGrid and becomes its parent.
class TkvInplaceEdit : public TCustomControl {
  PELMORA_CLASS(TkvInplaceEdit, TCustomControl);

 public:
  TkvInplaceEdit();

  void SetGrid(EditedGrid* grid) { grid_ = grid; }
  /// Shows the editor of the EditedCell's column, with the cell's list and text.
  virtual void UpdateContents();
  /// The one shown last; null before the first cell.
  TkvCustomMaskEdit* Editor() const { return editor_; }
  /// The editor when it is a combo box, else null.
  TkvCustomComboBox* ComboEditor() const;
  /// Made on first use, and kept with its list.
  TkvCustomMaskEdit* GetEditor(int col);
  /// The editors follow a column that is moved, or are made anew after the columns were replaced.
  void MoveEditor(int from, int to);
  void DropEditors();

  QString GetText() const;
  /// Does nothing while a combo box has its list open. The grid is not told.
  void SetText(const QString& text);
  /// Types into the editor, as the keyboard would; "\b" is a backspace.
  void TypeIntoEditor(const QString& text);
  /// For the start of a hand-over: delivers what the input method is composing, turns a name that
  /// was typed into a combo box into its row's value, and closes the drop-down.
  void CommitInput();

  /// Shows it there, and takes the focus if the grid has it. An empty rectangle hides it.
  void Move(const QRect& place);
  void UpdateLoc(const QRect& place) { Move(place); }
  bool PosEqual(const QRect& place) const { return BoundsRect() == place; }
  /// Gives the focus back to the grid.
  void Hide();
  bool Focused() const { return ContainsFocus(); }
  /// Focuses the editor and selects its text.
  void SetFocus() override;
  /// The grid was pressed just now: a press on the editor may complete a double click.
  void NoteGridClick();
  virtual bool EditCanModify() { return grid_->CanEditModify(); }

  std::vector<TComponent*> NestedComponents() const override { return {}; }

 protected:
  void Resize() override;

 private:
  template <class Base>
  friend class HostedEditor;

  struct Cached {
    TkvCustomMaskEdit* editor = nullptr;
    TkvColumnDataType kind = cdString;
    TMultiStrings loaded_table = {};
  };

  TkvCustomMaskEdit* MakeEditor(TkvColumnDataType kind);
  TkvCustomMaskEdit* MakeComboEditor(TkvColumnDataType kind);
  void DispEditor();
  void InitEditorData();
  void LoadItemTable(const TMultiStrings& table, int col);
  void EditorChanged();
  bool CompletesDoubleClick(TShiftState shift);

  bool GoesToGrid(int key, TShiftState shift) const;
  void KeyDown2(int& key, TShiftState shift);
  void KeyPress2(QChar& key);

  EditedGrid* grid_ = nullptr;
  std::vector<Cached> cache_;
  TkvCustomMaskEdit* editor_ = nullptr;
  /// The cell's text, and how the editor showed it.
  QString given_text_, shown_text_;
  QElapsedTimer grid_click_;
  bool setting_text_ = false;
};

}  // namespace pelmora

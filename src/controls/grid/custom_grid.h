// The grid core with what editing documents needs: the in-place editor, tree rows, the bottom band and two menus.
#pragma once

#include <QKeySequence>

#include "controls/data/column_kind.h"
#include "controls/grid/grid_core.h"
#include "controls/grid/row_tree.h"
#include "platform/ui/image_list.h"
#include "platform/ui/menu.h"

namespace pelmora {

class TkvInplaceEdit;

using TLoadDataEvent = Event<void(TObject* sender, int col, int row)>;
using TCellMoveEvent = Event<void(TObject* sender, int from_col, int from_row, int to_col, int to_row)>;
using TVisibleEvent = Event<void(TObject* sender, int index, bool& visible, bool& handled)>;
using TGetEditEvent = Event<void(TObject* sender, int col, int row, QString& value)>;
using TSetEditEvent = Event<void(TObject* sender, int col, int row, const QString& value)>;
using TEndEditEvent = Event<void(TObject* sender, TControl* editor, int col, int row, const QString& value)>;
using TGridButtonClickEvent = Event<void(TObject* sender, int item_index, int col)>;

class TkvCustomGrid : public GridCore {
  PELMORA_CLASS(TkvCustomGrid, GridCore);

 public:
  /// Pixels per tree level.
  static constexpr int kTreeIndent = 13;

  TkvCustomGrid();
  ~TkvCustomGrid() override;

  void SetRowCount(int count) override;
  bool IsColVisible(int col) const override;
  bool IsRowVisible(int row) const override;
  virtual TkvColumnDataType GetColStyle(int /*col*/) const { return cdString; }
  /// Steps to the next visible column, or on to the first one of the next visible row.
  void MoveToNextCell(int& col, int& row) const;
  /// Steps to the previous visible column; -1 when there is none.
  void MoveToLastCell(int& col) const;

  /// Enter goes on to the next row after this column.
  PLAIN_PROPERTY(int, MaxRight, 100);
  /// Whether Ctrl+Enter leaves a cell; in a memo, Enter then breaks the line.
  PLAIN_PROPERTY(bool, UseCtrlReturn, true);
  /// Raises OnLoadData for the current cell.
  PLAIN_PROPERTY(QKeySequence, ShortCutKey);
  void LoadData(int col, int row) { OnLoadData(this, col, row); }
  /// What the cells' icons are taken from.
  PLAIN_PROPERTY(Weak<TImageList>, ImageList);

  /// The header text of the column that shows the tree; empty for no tree. To fill a tree, set each row's level and
  /// then call BuildRowParents. A row outside the tree raises EListError.
  const QString& TreeCol() const { return tree_col_; }
  void SetTreeCol(const QString& header);
  int RowLevels(int row) const { return tree_.Level(row); }
  void SetRowLevels(int row, int level);
  int RowParents(int row) const { return tree_.Parent(row); }
  /// Whether the row has an expander: what is shown as an assembly, a branch or a BOM of its own asks this.
  bool RowHasChildren(int row) const { return tree_.HasChildren(row); }
  /// A row that begins a tree has no parent above it, whatever the levels; it takes effect with BuildRowParents.
  bool RowBeginsTree(int row) const { return tree_.BeginsTree(row); }
  void SetRowBeginsTree(int row, bool begins);
  void BuildRowParents();
  bool RowCollapsed(int row) const { return tree_.Collapsed(row); }
  void SetRowCollapsed(int row, bool collapsed);

  /// 1 shows a band below the rows, for the totals.
  int FixBottomRow() const { return fix_bottom_row_; }
  void SetFixBottomRow(int count);
  int FixBottomHeight() const { return fix_bottom_height_; }
  void SetFixBottomHeight(int height);

  // The in-place editor.
  bool EditorMode() const { return editor_mode_; }
  void SetEditorMode(bool on) { on ? ShowEditor() : HideEditor(); }
  void ShowEditor();
  void HideEditor();
  bool InEdit() const;
  /// Null before the first edit.
  TkvInplaceEdit* InplaceEditor() const { return editor_.get(); }
  /// Writes the open editor's text into its cell, and leaves it open.
  void UpdateText();
  /// The hand-over: writes the editor's text into its cell, runs what follows from a change, and closes the editor.
  void HideEdit();
  /// Esc: puts back the text that the cell had when the editor opened, and closes the editor.
  virtual void CancelEdit() { DiscardEdit(); }

  /// The menus of a right click on the header, on the rest, and on the open editor.
  PLAIN_PROPERTY(Weak<TPopupMenu>, TopPopupMenu);
  PLAIN_PROPERTY(Weak<TPopupMenu>, ContentPopupMenu);
  PLAIN_PROPERTY(Weak<TPopupMenu>, NCMenu);
  /// The points are on the screen.
  void DoTopPopup(QPoint point);
  void DoContentPopup(QPoint point);
  void InplaceEditNCRClick(QPoint point);

  void FocusCell(int col, int row, bool move_anchor = true) override;
  void KeyPress(QChar& key) override;
  bool WantsKey(int key, TShiftState shift) const override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void DoExit() override;
  std::vector<TComponent*> NestedComponents() const override { return {}; }

  TLoadDataEvent OnLoadData;
  TCellMoveEvent OnCellMove;
  TVisibleEvent OnRowVisible;
  TVisibleEvent OnColVisible;
  TContextPopupEvent OnTopContextPopupEvent;
  TContextPopupEvent OnContentContextPopupEvent;
  TContextPopupEvent OnNCMenuPopup;
  /// An entry of a drop-down editor was chosen; `row` carries its index in the list.
  TSetEditEvent OnItemChange;
  /// A key was typed into the editor, or the editor closed: what it shows may differ from what the cell holds.
  TNotifyEvent OnEditorChange;

 protected:
  virtual QString GetEditText(int /*col*/, int /*row*/) { return {}; }
  virtual void SetEditText(int /*col*/, int /*row*/, const QString& /*text*/) {}
  /// Null for a grid whose cells cannot be edited.
  virtual Owned<TkvInplaceEdit> CreateEditor();
  virtual bool CanEditShow() const;
  /// Gives the current cell to the editor and places it, when it is to be shown.
  void UpdateEdit();
  /// Whether the current cell shows its editor without being asked.
  virtual bool OpensEditorAtOnce() const { return false; }
  /// The text of the edited cell has changed.
  void ShowInEditor(const QString& text);
  /// The editor is being given a cell.
  virtual void BeginEdit() {}
  /// The middle of the hand-over, with the editor still open on EditedCell.
  virtual void EndEdit() { UpdateText(); }
  virtual QRect EditorRect() const;
  /// Closes the editor and forgets its text.
  void DiscardEdit();
  /// The cell that the editor holds, or (-1, -1). It follows its row when a handler inserts or deletes rows.
  TGridCoord EditedCell() const { return edited_; }
  bool IsHandingOver() const { return handing_over_; }
  /// To be called before the rows from `first` on shift: down by `count`, or up over `-count` removed ones.
  void PrepareRowShift(int first, int count);

  virtual bool IsTreeColumn(int /*col*/) const { return false; }
  virtual bool PassesFilter(int /*row*/) const { return true; }
  bool HasTree() const { return !tree_col_.isEmpty(); }
  RowTree& Tree() { return tree_; }
  const RowTree& Tree() const { return tree_; }
  void SetTreeRowCount(int count, bool clear);
  /// The pixels at the left of a cell that the tree takes.
  int TreeBandWidth(int col, int row) const;

  /// Between the change of the current cell and the hand-over.
  virtual void CellChange(TGridCoord from, TGridCoord to);
  void MoveCurrent(int col, int row, bool move_anchor, bool show) override;
  void ResetPosition() override;
  void FindKeyTarget(int& key, TShiftState shift, KeyTarget& target) override;
  bool PressCell(TGridCoord cell, TShiftState shift) override;
  void PressEditableCell(TGridCoord cell) override;
  int BottomBandHeight() const override { return fix_bottom_row_ > 0 ? fix_bottom_height_ : 0; }
  bool MayHideRows() const override { return OnRowVisible || tree_.MayHideRows(); }
  void DrawBCells(QPainter& painter, const TGridDrawInfo& layout) override;
  void Paint(QPainter& painter) override;
  void SizeChanged(int old_col_count, int old_row_count) override;
  void OptionsChanged() override;
  void TopLeftChanged() override;
  void LayoutUpdated() override;
  void ColumnMoved(int from, int to) override;
  void RowMoved(int from, int to) override;
  bool WidgetEvent(QWidget& receiver, QEvent& event) override;
  void BeforeDestruction() override;

 private:
  void FindEnterTarget(KeyTarget& target) const;
  void ShowEditorChar(QChar character);
  void CloseEditor();

  QString tree_col_;
  RowTree tree_;
  int fix_bottom_row_ = 0;
  int fix_bottom_height_ = 30;
  Owned<TkvInplaceEdit> editor_;
  TGridCoord edited_;
  QString composing_;  ///< what the input method shows before any editor is open
  bool editor_mode_ = false;
  bool handing_over_ = false;
};

/// Turns the editor's hooks into events.
class TkvDrawGrid : public TkvCustomGrid {
  PELMORA_CLASS(TkvDrawGrid, TkvCustomGrid);

 public:
  /// May change the text that the editor opens with.
  TGetEditEvent OnGetEditText;
  /// May change the editor's mask.
  TGetEditEvent OnGetEditMask;
  /// A cell has taken a new text: after each keystroke, and after SetNewCells.
  TSetEditEvent OnSetEditText;
  /// The editor is closing on a cell that it changed.
  TEndEditEvent OnEndEdit;
  /// The button of a cdButton cell; `item_index` carries the row.
  TGridButtonClickEvent OnGridButtonClick;
  /// One of the buttons below a drop-down list.
  TGridButtonClickEvent OnInplaceButtonClick;

 protected:
  void DrawCell(QPainter& painter, int col, int row, QRect rect, TGridDrawState state) override;
  void SetEditText(int col, int row, const QString& text) override { OnSetEditText(this, col, row, text); }
};

}  // namespace pelmora

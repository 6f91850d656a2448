// The data grid as its in-place editor sees it.
#pragma once

#include "controls/edits/inplace_edit.h"

namespace pelmora {

class TkvGrid;

class GridEditorLink final : public EditedGrid {
 public:
  explicit GridEditorLink(TkvGrid& grid) : grid_(grid) {}

  TWinControl& GridControl() override;
  QPoint EditedCell() const override;
  EditorColumn EditorColumnAt(int col) const override;
  QString GetEditText(int col, int row) override;
  void SetEditText(int col, int row, const QString& text) override;
  void EditorTyped() override;
  bool CanEditModify() override;
  // No key is turned away here; whether the column may be changed at all is the matter of
  // CanEditModify().
  bool CanEditAcceptKey(QChar /*key*/) override { return true; }
  bool LeavesMemoByCtrlReturn() const override;
  QKeySequence LoadDataKey() const override;
  void LoadData(int col, int row) override;
  bool NeedsEditorData(TWinControl* editor, int col, int row) override;
  void FillEditorData(TWinControl* editor, int col, int row) override;
  void GridItemChange(TObject* sender, int item_index, const QString& text) override;
  void GridButtonClick(TObject* sender) override;
  void GridInplaceItemButtonClick(TObject* sender, int& item_index) override;
  void PopupGridComboBoxForm(TkvCustomComboBox* combo, bool& handled) override;
  void InplaceEditNCRClick(TObject* sender) override;

 private:
  // Not owned: the grid has to outlive the link.
  TkvGrid& grid_;
};

}  // namespace pelmora

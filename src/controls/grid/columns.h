// The definitions of a data grid's columns: what each holds, how it is shown, edited, computed and stored.
#pragma once

#include <optional>

#include "controls/data/column_kind.h"
#include "platform/ui/collection.h"
#include "platform/ui/control.h"

namespace pelmora {

class TkvGrid;

PELMORA_ENUM(TVAlignment, tvTop, tvCenter, tvBottom);

/// The kinds that are typed straight into the cell.
constexpr bool kvIsSimpleStyle(TkvColumnDataType kind) {
  return kind == cdNumeric || kind == cdString || kind == cdJinE || kind == cdCurrency || kind == cdMemo;
}

/// The kinds that formulas, sorting and the bottom totals read as numbers.
constexpr bool IsNumberKind(TkvColumnDataType kind) {
  return kind == cdNumeric || kind == cdJinE || kind == cdCurrency;
}

/// A definition stays with its column when columns move.
class TCDColumn : public TCollectionItem {
  PELMORA_CLASS(TCDColumn, TCollectionItem);

 public:
  /// The header text: the column's cell in row 0.
  QString DispText() const;
  void SetDispText(const QString& text);
  /// The grid's width of the column, also while it is hidden.
  int Width() const;
  void SetWidth(int width);
  /// Counts when it is above 10.
  NOTIFYING_PROPERTY(int, MinWidth, MinWidthChanged, 0);
  /// cdJinE also sets the width to 121; cdSequence sets it to 40, and ReadOnly.
  NOTIFYING_PROPERTY(TkvColumnDataType, DataType, DataTypeChanged, cdString);
  NOTIFYING_PROPERTY(bool, Visible, VisibleChanged, true);
  PLAIN_PROPERTY(TAlignment, Alignment, taLeftJustify);
  PLAIN_PROPERTY(TVAlignment, VAlignment, tvCenter);

  PLAIN_PROPERTY(bool, ReadOnly, false);
  /// A second flag, which forms switch by situation.
  PLAIN_PROPERTY(bool, TmpRdOnly, false);
  bool GetRdOnly() const { return ReadOnly() || TmpRdOnly(); }

  // Numbers. The names of the two flags are historical and mislead.
  PLAIN_PROPERTY(int, Decimal, 2);
  /// Shows thousands separators.
  PLAIN_PROPERTY(bool, IgnoreZero, false);
  /// Shows trailing zeros.
  PLAIN_PROPERTY(bool, DispZero, false);
  QString FormatValue(long double value) const;
  /// How the column shows a number that it holds as such, a stored one or one of a number cell: by its display where
  /// that keeps the number, else in full.
  QString NumberText(double value) const;
  /// How a number cell is painted: by the display where that keeps the number, else with up to eight decimals, as the
  /// analyses write their figures, so that a stored third reads 0.33333333 rather than with fifteen digits.
  QString PaintedNumber(double value) const;
  /// The same for a worked-out value given as text, when the column shows numbers. Empty text, a fraction such as "1/3"
  /// and any other text stay as they are.
  QString ShownText(const QString& text) const;
  /// The formula that computes the column from others of its row: `[单位用量]*[数量]`.
  PLAIN_PROPERTY(QString, Script);
  /// Summed into the bottom band and into total rows.
  PLAIN_PROPERTY(bool, Total, false);
  /// The subtotal level that the column groups by, from 1 for the outermost; 0 for none.
  PLAIN_PROPERTY(int, Group, 0);
  /// With the grid's ShowFilter, only rows with exactly this text are shown.
  NOTIFYING_PROPERTY(QString, Filter, FilterChanged);

  // Loading and saving.
  PLAIN_PROPERTY(QString, FieldName);
  /// Loaded but never saved.
  PLAIN_PROPERTY(bool, FieldRdOnly, false);
  /// Loaded as if typed.
  PLAIN_PROPERTY(bool, NewText, false);
  /// Keeps its texts when the grid is reset.
  PLAIN_PROPERTY(bool, ContainData, false);

  // The editor.
  PLAIN_PROPERTY(QString, MaskText);
  PLAIN_PROPERTY(int, CompleteCol, 1);
  PLAIN_PROPERTY(bool, CompleteClear, true);
  PLAIN_PROPERTY(bool, AutoDropDown, true);
  /// The source of the drop-down list, which the form runs.
  NOTIFYING_PROPERTY(QString, InitDataScript, MarkListStale);
  /// Whether the editor must ask for the list again.
  PLAIN_PROPERTY(bool, ListStale, true);
  /// What a pick copies from the list's row into the grid's: "list column:grid column,…".
  PLAIN_PROPERTY(QString, AfterRowScript);
  /// What the form runs after a cell was edited.
  PLAIN_PROPERTY(QString, AfterSetScript);
  /// Asks for that also when the cell is set from code. The key column always does.
  PLAIN_PROPERTY(bool, AfterSetRun, false);

  // For the forms; the grid does not read these.
  PLAIN_PROPERTY(QString, AfterSaveScript);
  PLAIN_PROPERTY(QString, SN);
  PLAIN_PROPERTY(bool, SaveGrlSN, false);
  PLAIN_PROPERTY(QString, BK1);
  PLAIN_PROPERTY(QString, BK2);
  PLAIN_PROPERTY(int, Tag, 0);

  /// Hides the column from this user: the layout file, which the next user may read, keeps it as it was.
  void HoldBack();
  /// As the layout has it, also while held back.
  bool LaidOutVisible() const { return laid_out_visible_.value_or(Visible()); }
  bool IsHeldBack() const { return laid_out_visible_.has_value(); }

 private:
  TkvGrid* Grid() const;
  void MinWidthChanged();
  void DataTypeChanged();
  void VisibleChanged();
  void FilterChanged();
  void MarkListStale() { SetListStale(true); }

  std::optional<bool> laid_out_visible_;
};

/// One definition per grid column. Adding, deleting or moving one does the same to the column.
class TCDColumns : public CollectionOf<TCDColumn> {
 public:
  explicit TCDColumns(TkvGrid& grid);

  TCDColumn* GetItem(int index) const { return Item(index); }
  /// Copies the attributes, but not the header text and the width.
  void SetItem(int index, const TCDColumn& source);
  /// These two move definitions only; the cells, headers and widths stay.
  void MoveItem(int from, int to);
  void SwapItem(int a, int b);

 protected:
  void Update(TCollectionItem* item) override;
  void ItemInserted(int index) override;
  void ItemDeleted(int index) override;
  void ItemMoved(int from, int to) override;

 private:
  friend class TkvGrid;

  void FitCount(int count);
  void MoveGridColumn(int from, int to);

  TkvGrid& grid_;
  /// While one side follows the other, it must not report back.
  bool following_ = false;
};

}  // namespace pelmora

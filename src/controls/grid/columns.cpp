/*
 * Keeps a grid's column definitions in step with its columns and turns numbers into the text a
 * column shows. A definition's header and width live in the grid, at the definition's index, so
 * they depend on the two orders matching. Item hooks and Update carry changes to the grid, and
 * FitCount carries a new column count back. While following_ is set, those hooks, Update and
 * FitCount do nothing, which stops one side's adjustment from echoing back.
 */
#include "controls/grid/columns.h"

#include <cmath>

#include "controls/grid/cell_painting.h"
#include "controls/grid/data_grid.h"
#include "controls/library_texts.h"
#include "platform/core/number_text.h"
#include "platform/core/scope_guards.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

/// Everything that a definition holds itself.
void CopyAttributes(TCDColumn& target, const TCDColumn& source) {
  // Header and width belong to the target's place in the grid, so they are put back last, whatever
  // Assign did to them.
  const QString header = target.DispText();
  const int width = target.Width();
  target.Assign(source);
  target.SetDispText(header);
  target.SetWidth(width);
}

}  // namespace

PELMORA_PUBLISH(TCDColumn) {
  PROPERTY(FieldName);
  PROPERTY(DispText);
  PROPERTY(Alignment);
  PROPERTY(VAlignment);
  PROPERTY(DataType);
  PROPERTY(CompleteCol);
  PROPERTY(Visible);
  PROPERTY(ReadOnly);
  PROPERTY(TmpRdOnly);
  PROPERTY(FieldRdOnly);
  PROPERTY(Total);
  PROPERTY(Group);
  PROPERTY(NewText);
  PROPERTY(ContainData);
  PROPERTY(IgnoreZero);
  PROPERTY(DispZero);
  PROPERTY(AutoDropDown);
  PROPERTY(MinWidth);
  PROPERTY(Width);
  PROPERTY(Script);
  PROPERTY(BK1);
  PROPERTY(BK2);
  PROPERTY(Filter).NotStored();
  PROPERTY(CompleteClear);
  PROPERTY(InitDataScript);
  PROPERTY(AfterSaveScript);
  PROPERTY(AfterSetScript);
  PROPERTY(SN);
  PROPERTY(SaveGrlSN);
  PROPERTY(AfterRowScript);
  PROPERTY(MaskText);
  PROPERTY(AfterSetRun);
  PROPERTY(Tag);
  PROPERTY(Decimal);
}

TkvGrid* TCDColumn::Grid() const { return Collection() ? static_cast<TkvGrid*>(Collection()->Owner()) : nullptr; }

QString TCDColumn::DispText() const { return Grid() ? Grid()->GetCells(Index(), 0) : QString(); }

void TCDColumn::SetDispText(const QString& text) {
  if (Grid() && text != DispText()) Grid()->SetCells(Index(), 0, text);
}

int TCDColumn::Width() const { return Grid() ? Grid()->GetColWidths2(Index()) : 0; }

void TCDColumn::SetWidth(int width) {
  if (Grid() && width > 0) Grid()->SetColWidths(Index(), width);
}

QString TCDColumn::FormatValue(long double value) const {
  return kvFmtFloat(value, Decimal(), IgnoreZero(), DispZero());
}

namespace {

/// The most decimals of a figure that the analyses write, and so of one that a grid paints.
constexpr int kFigureDecimals = 8;

bool Keeps(const QString& shown, double value) {
  return value == std::trunc(value) || double(CellNumber(shown)) == value;
}

}  // namespace

QString TCDColumn::NumberText(double value) const {
  const QString shown = FormatValue(value);
  return Keeps(shown, value) ? shown : FloatToStr(value);
}

// Differs from NumberText in the fallback, which is limited to kFigureDecimals decimals and takes
// its thousands separators from IgnoreZero.
QString TCDColumn::PaintedNumber(double value) const {
  const QString shown = FormatValue(value);
  return Keeps(shown, value) ? shown : FormatDecimal(value, {.decimals = kFigureDecimals, .thousands = IgnoreZero()});
}

QString TCDColumn::ShownText(const QString& text) const {
  if (text.isEmpty() || text.contains(u'/') || (DataType() != cdNumeric && DataType() != cdCurrency)) return text;
  const std::optional<long double> number = TryStrToFloat(kvTrimComma(text, ","));
  return number ? NumberText(double(*number)) : text;
}

void TCDColumn::MinWidthChanged() {
  if (Width() < MinWidth()) SetWidth(MinWidth());
}

void TCDColumn::DataTypeChanged() {
  constexpr int kSequenceWidth = 40;
  if (DataType() == cdJinE) SetWidth(kMoneyPlaces * kMoneyPlaceWidth);
  if (DataType() == cdSequence) {
    SetWidth(kSequenceWidth);
    SetReadOnly(true);
  }
  if (Grid()) Grid()->InvalidateGrid();
}

void TCDColumn::HoldBack() {
  // A second call must not replace the remembered visibility with the false set by the first.
  if (!laid_out_visible_) laid_out_visible_ = Visible();
  SetVisible(false);
}

void TCDColumn::VisibleChanged() {
  if (!Grid()) return;
  Grid()->UpdateFirstColSize();
  Grid()->InvalidateLayout();
}

void TCDColumn::FilterChanged() {
  if (Grid()) Grid()->FiltersChanged();
}

TCDColumns::TCDColumns(TkvGrid& grid) : CollectionOf(&grid), grid_(grid) {}

void TCDColumns::SetItem(int index, const TCDColumn& source) { CopyAttributes(*Item(index), source); }

// Moves the definition alone: with following_ set, ItemMoved leaves the grid's column, and so its
// header and width, in place.
void TCDColumns::MoveItem(int from, int to) {
  {
    const ScopedValue following(following_, true);
    Move(from, to);
  }
  grid_.FiltersChanged();
}

void TCDColumns::SwapItem(int a, int b) {
  if (a == b) return;
  // For 1 and 4, the first move takes 1 to 4 and shifts the old 4 down to 3, from where the second
  // takes it to 1. Equal indexes would disturb a neighbour.
  MoveItem(std::min(a, b), std::max(a, b));
  MoveItem(std::max(a, b) - 1, std::min(a, b));
}

/// The grid's column count has changed.
void TCDColumns::FitCount(int count) {
  if (following_) return;
  const ScopedValue following(following_, true);
  while (Count() > count) Delete(Count() - 1);
  while (Count() < count) Add();
}

void TCDColumns::MoveGridColumn(int from, int to) {
  const ScopedValue following(following_, true);
  grid_.MoveColumn(from, to);
}

void TCDColumns::ItemInserted(int index) {
  if (following_) return;
  // While a whole list is read, the grid still has its old columns and the new items take them over one by one.
  const int last = Count() - 1;
  // Inserting at 1 into three columns makes last 3, so the grid grows to four, and column 3 gets
  // an empty header and moves to 1.
  if (last >= grid_.ColCount()) {
    const ScopedValue following(following_, true);
    grid_.SetColCount(Count());
  }
  grid_.SetCells(last, 0, {});
  MoveGridColumn(last, index);
}

void TCDColumns::ItemDeleted(int index) {
  // The column goes behind the remaining ones, where SetColCount in Update cuts it off.
  if (!following_ && !IsUpdating()) MoveGridColumn(index, Count());
}

void TCDColumns::ItemMoved(int from, int to) {
  if (!following_) MoveGridColumn(from, to);
}

void TCDColumns::Update(TCollectionItem* item) {
  if (following_ || item) return;
  grid_.SetColCount(Count());
  // With no definitions left, the grid keeps one column and this adds a definition for it.
  FitCount(grid_.ColCount());  // a grid has at least one column
  grid_.ColumnsChanged();
}

}  // namespace pelmora

// The pick window, whose ticked rows become lines.

#include "docbase/document_form.h"
#include "frame/grids/grid_loading.h"
#include "frame/windows/panel_popup.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

// A query fills a list grid, the user ticks rows in a popup, and on confirmation the ticked rows
// become lines of the document. A tick is any text in column 0; the count label and the row colour
// are both worked out from it. Columns are paired by header text, through the mapping kept in a
// label's hint. Clearing the old lines and adding the new ones both read the ticks, and adding
// wipes them, so clearing has to run first.
constexpr int kTickCol = 0;
constexpr auto kTickedRowColor = TColor(0xBEECF8);

std::vector<int> TickedRows(const TkvGrid& grid) {
  std::vector<int> rows;
  for (int row = 1; row < grid.RowCount(); ++row) {
    if (!grid.GetCells(kTickCol, row).isEmpty()) rows.push_back(row);
  }
  return rows;
}

struct ColumnPair {
  int source;
  int target;
};

/// The columns that the mapping names, in its order, and then every other into the one of the same header.
std::vector<ColumnPair> MapColumns(const QString& mapping, const TkvGrid& source, const TkvGrid& target) {
  TStringList lines = SplitLines(mapping);
  for (int col = kTickCol + 1; col < source.ColCount(); ++col) {
    // A mapping line counts as naming a column here when it is the bare header. For "A,B" the
    // header "A" is not found, so A is added as a line of its own as well.
    if (lines.IndexOf(source.GetCells(col, 0)) < 0) lines.Add(source.GetCells(col, 0));
  }
  std::vector<ColumnPair> pairs;
  for (const QString& line : lines) {
    const QStringList names = SplitCommaText(line);
    if (names.isEmpty()) continue;
    // A line with a single name stands for both sides: "A" copies A to A, while "A,B" copies A to
    // B.
    const ColumnPair pair{source.FindColumn(names[0]), target.FindColumn(names.value(1, names[0]))};
    // The tick column cannot be a source, and a pair whose header is missing on either side is
    // dropped silently.
    if (pair.source > kTickCol && pair.target >= 0) pairs.push_back(pair);
  }
  return pairs;
}

}  // namespace

void TfdCustomBaseClass::aLoadAttDataExecute() {
  CommitTyping();
  QString text = palAttData->Hint();
  PrepareAttDataSQL(text);
  if (!LoadAttDataList(text)) return;
  LoadClassTree(att_query_);
  if (ShowPanelInPopup(*palAttData, this, "选取窗口", grdAttData) != mrOk) return;
  ClearLinesForAttData();
  AddAttDataToGrid();
  AfterAttDataAdded();
}

bool TfdCustomBaseClass::LoadAttDataList(const QString& text) {
  if (text.isEmpty()) return false;
  // The first six characters are the word "script"; what follows is evaluated, and its result is
  // the query.
  QString query =
      text.startsWith("script") ? RegExCalc(text.sliced(6), ScriptVariables(), ScriptFunctions()).ToText() : text;
  att_shown_columns_ = TakeShownColumnCount(query);
  att_query_ = ExpandStatement(query, nullptr, Variables());
  ShowAttData(att_query_);
  return true;
}

void TfdCustomBaseClass::ShowAttData(const Sql& query) {
  OpenQueryToListGrid(query, *grdAttData, kTickCol + 1);
  for (int col = kTickCol + 1; col < grdAttData->ColCount(); ++col) {
    // With a count of 3, columns 1 to 3 show and the rest are hidden; a negative count shows all.
    // Hidden columns can still be copied, because MapColumns does not look at visibility.
    grdAttData->Columns()[col]->SetVisible(att_shown_columns_ < 0 || col <= att_shown_columns_);
    grdAttData->Columns()[col]->SetReadOnly(true);
    grdAttData->WideCell(col);
  }
  grdAttDataCheck();
}

void TfdCustomBaseClass::ClearLinesForAttData() {
  // Without a tick the present lines stay as they are.
  if (!TickedRows(*grdAttData).empty()) Grid1->Reset2();
}

void TfdCustomBaseClass::AddAttDataToGrid() {
  if (lblTotalHint->Hint().isEmpty()) return;
  const std::vector<ColumnPair> columns = MapColumns(lblTotalHint->Hint(), *grdAttData, *Grid1);
  for (const int ticked : TickedRows(*grdAttData)) {
    // Asked again for each ticked row, since the row just filled moves the first free one down.
    const int row = Grid1->GetMaxPos();
    for (const auto& [source, target] : columns) Grid1->SetNewCells(target, row, grdAttData->GetCells(source, ticked));
    grdAttData->SetCells(kTickCol, ticked, {});
  }
  grdAttDataCheck();
}

void TfdCustomBaseClass::TickAllAttData(const QString& mark) {
  for (int row = 1; row < grdAttData->RowCount(); ++row) {
    // Ticking reaches the visible rows alone, so a filtered list ticks what the user sees. An
    // empty mark clears hidden rows too.
    if (grdAttData->IsRowVisible(row) || mark.isEmpty()) grdAttData->SetCells(kTickCol, row, mark);
  }
  grdAttDataCheck();
}

void TfdCustomBaseClass::grdAttDataCheck() {
  lblAttSum->SetTag(int(TickedRows(*grdAttData).size()));
  // Row 0 is the header: 11 grid rows with two ticks read "2 / 10".
  lblAttSum->SetCaption(IntToStr(lblAttSum->Tag()) + " / " + IntToStr(grdAttData->RowCount() - 1));
}

void TfdCustomBaseClass::grdAttDataGetCellColor(TObject*, int, int row, TColor& brush_color, TColor&) {
  if (row >= 1 && !grdAttData->GetCells(kTickCol, row).isEmpty()) brush_color = kTickedRowColor;
}

}  // namespace pelmora

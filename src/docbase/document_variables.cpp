// The names and functions through which scripts, formulas and print formats see the document.

#include "docbase/document_form.h"
#include "frame/data/sql_filters.h"
#include "frame/data/system_variables.h"
#include "frame/grids/grid_lookup.h"
#include "frame/text/chinese_capitals.h"
#include "frame/text/conversions.h"
#include "platform/core/number_text.h"
#include "platform/core/scope_guards.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

// Bounds names that lead to names. If the value of a is itself "[a]", the lookup would otherwise
// call itself without end; at this depth it answers false.
constexpr int kDeepestIndirection = 32;

/// "[name]", also in further brackets.
bool IsIndirect(const QString& name) {
  // From the first closing bracket on, there may be nothing but closing brackets. "[[a]]" has 5
  // characters and its first one at 3, so 2 must follow and 2 do. "[a]+[b]" would need 5 and has
  // 2, so it is no indirect name.
  const qsizetype close = name.indexOf(u']');
  return name.startsWith(u'[') && close > 0 && name.sliced(close).count(u']') == name.size() - close;
}

/// The column that "function(header)" names; -1 when there is none.
int ArgumentColumn(const TkvGrid& grid, const QString& name, const QString& opening) {
  // Callers check that opening occurs, as a -1 from indexOf would shift the start. In "sumg(数量)"
  // the start is 5 and the close 7, which leaves 数量.
  const qsizetype start = name.indexOf(opening) + opening.size();
  const qsizetype close = name.indexOf(u')', start);
  return close < 0 ? -1 : grid.FindColumn(name.sliced(start, close - start));
}

// Indexes the columns directly, so callers must sort out -1 first.
bool HasBottomTotal(const TkvGrid& grid, int col) { return grid.FixBottomRow() > 0 && grid.Columns()[col]->Total(); }

long double ColumnTotal(const TkvGrid& grid, int col) {
  if (col < 0) return 0;
  // A total already standing in the bottom row is preferred to adding up the lines, so that both
  // total functions agree with what the grid shows.
  return HasBottomTotal(grid, col) ? TextToFloatDef(grid.GetBCells(col), 0) : SumGridColumn(grid, col);
}

QString ColumnTotalText(const TkvGrid& grid, int col) {
  // A missing column gives empty text here, but 0 in ColumnTotal, which has to return a number.
  if (col < 0) return {};
  return HasBottomTotal(grid, col) ? grid.GetBCells(col)
                                   : FormatNumber(grid.Decimal(), false, true, SumGridColumn(grid, col), false);
}

}  // namespace

VariableCallback TfdCustomBaseClass::Variables() { return std::bind_front(&TfdCustomBaseClass::GetVarValue, this); }

TGetVariableEvent TfdCustomBaseClass::ScriptVariables() {
  // The lambda holds a bare this, so it must not be called once the form is gone. The answer of
  // GetVarValue is dropped: a name nobody knows yields the Variant as it was constructed.
  return [this](TObject*, const QString& name) {
    Variant value;
    GetVarValue(name, value);
    return value;
  };
}

TGetFunctionEvent TfdCustomBaseClass::ScriptFunctions() {
  return [this](TObject*, const QString& name, ArgArray arguments) {
    Variant value;
    GetFunctionValue(name, arguments, value);
    return value;
  };
}

void TfdCustomBaseClass::Grid1GetValue(TObject*, const QString& name, Variant& value) { GetVarValue(name, value); }

void TfdCustomBaseClass::Grid1GetFunction(TObject*, const QString& name, ArgArray arguments, Variant& value) {
  GetFunctionValue(name, arguments, value);
}

// The first source that knows the name wins: brackets, then the grid, head controls, system
// variables, components and last the status filters. A grid header therefore hides a head field of
// the same name.
bool TfdCustomBaseClass::GetVarValue(const QString& name, Variant& value, TObject* extra) {
  if (IsIndirect(name)) {
    if (indirection_depth_ == kDeepestIndirection) return false;
    const ScopedValue deeper(indirection_depth_, indirection_depth_ + 1);
    Variant real_name;
    // The inner name is resolved first and its value is then looked up as a name. If a holds 数量,
    // "[a]" gives the value of 数量.
    GetVarValue(name.sliced(1, name.size() - 2), real_name);
    return GetVarValue(real_name.ToText(), value, extra);
  }
  std::optional<QString> text = GridVariable(name);
  if (TControl* control = text ? nullptr : FindControlByFieldNameInList(HeadContainers(), name, true))
    text = BoundTextOf(*control);
  if (text) {
    value = *text;
    return true;
  }
  if (GetSystemVariable(name, value) || ComponentVariable(name, value)) return true;

  const bool means_open = name.startsWith("单据有效");
  // Both prefixes are four characters long; what follows them goes to the filter as SQL text.
  // While printing, these names count as unknown.
  if (IsPrinting() || !(means_open || name.startsWith("单据无效"))) return false;
  value = Variant(BuildBillStatusFilter(means_open, Sql(name.sliced(4))));
  return true;
}

// An empty text is an answer and ends the lookup in GetVarValue; nullopt passes the name on to the
// head controls and the sources after them.
std::optional<QString> TfdCustomBaseClass::GridVariable(const QString& name) {
  if (SameText(name, "RECNO")) return print_position_.has_lines ? IntToStr(print_position_.record) : "error";
  if (!current_grid_) return std::nullopt;
  const TkvGrid& grid = *current_grid_;
  // Row 0 of the grid holds the headers, so record 0 belongs to row 1.
  if (SameText(name, "LEV") && !Trim(grid.TreeCol()).isEmpty()) {
    return IsPastLastLine() ? QString() : IntToStr(grid.RowLevels(print_position_.record + 1));
  }
  if (SameText(name, "ROW")) return IntToStr(grid.Row());
  // The function is looked for anywhere in the name and in lower case only, unlike the names
  // above, which ignore case.
  if (name.contains("sumg(")) return ColumnTotalText(grid, ArgumentColumn(grid, name, "sumg("));
  if (name.contains("sumbig(")) return MoneyToChineseCapitals(ColumnTotal(grid, ArgumentColumn(grid, name, "sumbig(")));
  if (const int col = name.isEmpty() ? -1 : grid.FindColumn(name); col >= 0) return LineValue(col);
  // The rows that only fill up a page show nothing at all.
  if (IsPrinting() && print_position_.IsWalking() && IsPastLastLine()) return QString();
  return std::nullopt;
}

// GetMaxPos is the row after the last line. With three lines it is 4: record 2 compares 4 with 3
// and is still a line, record 3 compares 4 with 4 and is past the end. Needs a current grid.
bool TfdCustomBaseClass::IsPastLastLine() const { return current_grid_->GetMaxPos() <= print_position_.record + 1; }

QString TfdCustomBaseClass::LineValue(int col) const {
  const TkvGrid& grid = *current_grid_;
  if (!IsPrinting()) return grid.GetCells(col, grid.Row());
  if (print_position_.IsWalking()) {
    // Record 0 is read even when the grid has no lines, so the first row printed shows whatever
    // row 1 holds.
    return print_position_.record > 0 && IsPastLastLine() ? QString() : grid.GetCells(col, print_position_.record + 1);
  }
  const bool follows_last_line = print_position_.has_lines && print_position_.in_group_footer;
  // Outside the walk, a group footer takes the last line and everything else the first. With no
  // lines GetMaxPos - 1 would be 0, the header row, hence the lower limit of 1.
  return grid.GetCells(col, follows_last_line ? std::max(grid.GetMaxPos() - 1, 1) : 1);
}

/// "grid@header" or "component@property".
bool TfdCustomBaseClass::ComponentVariable(const QString& name, Variant& value) const {
  const qsizetype at = name.indexOf(u'@');
  // Something must stand before the @. If it names no grid, the whole name is treated as a
  // component's property.
  const auto* grid = at > 0 ? FindComponent<TkvGrid>(name.first(at)) : nullptr;
  if (!grid) return GetComponentPropText(*this, name, value);
  const bool is_walking = print_position_.IsWalking();
  value = is_walking && IsPastLastLine()
              ? QString()
              : grid->GetValueCell(Trim(name.sliced(at + 1)), is_walking ? print_position_.record + 1 : 1);
  return true;
}

void TfdCustomBaseClass::GetFunctionValue(const QString& name, ArgArray arguments, Variant& value) {
  if (SameText(name, "SUMG") && !arguments.empty() && current_grid_) {
    QString header = arguments[0].ToText();
    // The header may arrive as a quoted literal: '数量' with its quotes becomes 数量. A pair of quotes
    // with nothing between them is left alone.
    if (header.size() > 2 && header.startsWith(u'\'') && header.endsWith(u'\''))
      header = Trim(header.sliced(1, header.size() - 2));
    if (const int col = current_grid_->FindColumn(header); col >= 0) {
      value = ColumnTotal(*current_grid_, col);
      return;
    }
  }
  // Also reached by SUMG when no column bears the header. Variables() lets the called function
  // resolve names as this document does.
  CallProgramFunction(name, arguments, value, Variables());
}

}  // namespace pelmora

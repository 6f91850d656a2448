/*
 * Works out the cells of columns that have a script whenever a cell they refer to changes.
 * Recalculate() follows the dependent columns from the changed one and writes each result into the
 * grid, where the next formula reads it. The parser gets its values through GetValues(), which
 * takes them from the row held in `row_` during an evaluation. Parsers are kept by script text, so
 * each script is set up once.
 */
#include "controls/grid/formulas.h"

#include <algorithm>

#include "controls/grid/data_grid.h"
#include "controls/library_texts.h"
#include "platform/core/number_text.h"
#include "platform/core/scope_guards.h"
#include "platform/core/text.h"
#include "script/function_registry.h"
#include "script/script_parser.h"

namespace pelmora {
namespace {

/// The 3 of "COL3"; nothing for a name such as "COLOR".
std::optional<int> ColumnNumber(const QString& name) {
  // Four characters are the least that leave a digit after "COL".
  if (name.size() < 4 || !name.startsWith(u"COL", Qt::CaseInsensitive)) return std::nullopt;
  if (!std::all_of(name.begin() + 3, name.end(), IsDigit)) return std::nullopt;
  return StrToIntDef(name.mid(3), -1);
}

}  // namespace

std::vector<int> GridFormulas::Dependents(int col) const {
  std::vector<int> dependents;
  const QString header = grid_.GetCells(col, 0);
  for (int other = 0; other < grid_.Columns().Count(); ++other) {
    const QString& script = grid_.Columns()[other]->Script();
    if (other == col || script.isEmpty()) continue;
    const bool by_number = script.contains(u"COL") && script.contains("COL" + QString::number(col));
    // Every script contains the empty text, so a column without a header would otherwise count as
    // used by all of them.
    if (by_number || (!header.isEmpty() && script.contains(header))) dependents.push_back(other);
  }
  return dependents;
}

// Returns the columns that were written, for the caller to total. `col` itself is never among
// them, since it starts the chain and columns in the chain are skipped.
std::vector<int> GridFormulas::Recalculate(int col, int row) {
  std::vector<int> chain{col};
  std::vector<int> written;
  CalcScript(chain, row, written);
  return written;
}

void GridFormulas::CalcScript(std::vector<int>& chain, int row, std::vector<int>& written) {
  for (const int dependent : Dependents(chain.back())) {
    // In a cycle (金额 from 单价, 单价 from 金额) the value that the chain began with stands.
    if (std::ranges::find(chain, dependent) != chain.end() || dependent >= grid_.ColCount()) continue;
    // Written before going deeper, because the next formula reads this cell. If column 4 uses 2
    // and column 5 uses 4, a change in 2 writes 4 and then 5.
    grid_.SetCells(dependent, row, Evaluate(dependent, row));
    written.push_back(dependent);
    chain.push_back(dependent);
    CalcScript(chain, row, written);
    chain.pop_back();
  }
}

QString GridFormulas::Evaluate(int col, int row) {
  // Tells GetValues() which row to read, and is put back even when the formula throws.
  const ScopedValue calculated_row(row_, row);
  try {
    const Variant result = ParserFor(grid_.Columns()[col]->Script()).F({1, 2, 3});
    if (result.IsNull() || result.IsText()) return result.ToText();
    return grid_.Columns()[col]->FormatValue(result.ToDouble());
  } catch (const Exception&) {
    return {};  // a row being typed is often incomplete; its calculated cell is simply empty
  }
}

TScriptParser& GridFormulas::ParserFor(const QString& script) {
  Owned<TComponent>& kept = parsers_[script];
  if (!kept) {
    QString formula = Trim(script);
    // Takes out all brackets, not just the outer pair: "[a]+[b]" becomes "a+b". A formula that
    // starts otherwise keeps its brackets.
    if (formula.startsWith(u'[')) formula.remove(u'[').remove(u']');
    Owned<TScriptParser> parser = CreateOwned<TScriptParser>();
    parser->SetRegFuncs(Create<TScriptRegFuncs>(parser.get()));
    parser->Expression().SetText(formula);
    parser->OnVariable = [this](TObject*, const QString& name) { return GetValues(name); };
    parser->SetOnFunction([this](TObject*, const QString& name, ArgArray arguments) {
      Variant result;
      grid_.OnGetFunction(&grid_, name, arguments, result);
      return result;
    });
    // Stored only when fully set up, so a failure on the way leaves the place empty and the next
    // call tries again.
    kept = std::move(parser);
  }
  return static_cast<TScriptParser&>(*kept);
}

// A name is tried as a column number, then as a header or field name, and only then given to
// OnGetValue. An empty cell in a number column gives Null instead of 0.
Variant GridFormulas::GetValues(const QString& name) {
  Variant value;
  int col = -1;
  if (const std::optional<int> number = ColumnNumber(name)) {
    col = *number;
  } else if (!grid_.FindCell(name, col)) {
    grid_.OnGetValue(&grid_, name, value);
  }
  if (col < 0 || col >= grid_.ColCount()) return value;
  const QString text = grid_.GetCells(col, row_);
  if (!IsNumberKind(grid_.GetColStyle(col))) return text;
  return TrimView(text).isEmpty() ? Variant::Null() : Variant(CellNumber(text));
}

}  // namespace pelmora

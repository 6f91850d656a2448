/*
 * Fills combo lists, and completes a record or grid row after a value was entered, from texts that
 * hold queries, items or scripts. HandleMessage passes each message to the method for it. Grid and
 * Row are shared state: the methods set them before expanding a text, and GetVarValue reads
 * variables from that row, then asks OnGetVarValue. Entering values can start further texts that
 * move both, so they must be set again before each query.
 */
#include "frame/scripts/row_data.h"

#include "controls/data/data_combo_boxes.h"
#include "controls/data/protocol.h"
#include "controls/grid/data_grid.h"
#include "controls/grid/inplace_grid.h"
#include "frame/binding/bound_controls.h"
#include "frame/binding/item_lists.h"
#include "frame/data/queries.h"
#include "frame/grids/field_cells.h"
#include "frame/host_objects.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "platform/ui/form.h"

namespace pelmora {
namespace {

// Leaves the text alone when the prefix is missing, so that several prefixes can be tried in turn.
bool TakePrefix(QString& text, const QString& prefix) {
  if (!text.startsWith(prefix)) return false;
  text.remove(0, prefix.size());
  return true;
}

TkvGrid* GridOfEditor(const TControl& control) {
  for (TWinControl* parent = control.Parent(); parent; parent = parent->Parent()) {
    if (auto* grid = dynamic_cast<TkvGrid*>(parent)) return grid;
  }
  return nullptr;
}

/// The form's own combo boxes ask at every entry, so for them the list text alone tells whether to fill again.
bool AsksEveryTime(const TkvCustomComboBox& combo) {
  return dynamic_cast<const TCDBComboBox*>(&combo) || dynamic_cast<const TCDBCustomInplaceComboGrid*>(&combo);
}

void FillFromQuery(TkvCustomComboBox& combo, const Sql& query, int shown_count) {
  // TCDBComboBox must be tested first: AsksEveryTime is true for it too, and would send it to the
  // grid loader.
  if (auto* plain = dynamic_cast<TCDBComboBox*>(&combo)) return LoadSQLToStrings(plain->Items(), query);
  if (AsksEveryTime(combo)) return LoadSQLToGridCombo(query, shown_count, combo);

  LoadSQLToKvGridCombo(query, -1, combo);
  // From here on InitControl skips the query while its text stays the same, until the list is
  // marked stale again.
  combo.SetListStale(false);
  // With 2 shown columns out of 4, the marks in row 0 become 0, 0, 1, 1. A count of -1 or 0 leaves
  // them as they are.
  for (int col = 0; shown_count > 0 && col < combo.List().ColCount(); ++col)
    combo.List().SetObjects(col, 0, int(col >= shown_count));
}

void EnterRecord(DataSet& record, TkvGrid& grid, int row) {
  for (const Field& field : record.Fields()) {
    // Fields without a column of the same name are passed over.
    const int col = grid.FindColumn(field.FieldName());
    if (col < 0) continue;
    const FieldCell cell(field, *grid.Columns()[col], {});
    cell.IsPicture() ? cell.LoadPicture(grid, col, row) : grid.SetNewCells(col, row, cell.Text());
  }
}

}  // namespace

// Cuts the marker and all that follows it from the text. "SELECT a, b, c FROM t$$$2" returns 2 and
// keeps the statement; at most two characters are read as the number. Without a marker the answer
// is -1, and with no number behind it 0.
int TakeShownColumnCount(QString& text) {
  const qsizetype at = text.indexOf("$$$");
  if (at < 0) return -1;
  const int count = StrToIntDef(text.mid(at + 3, 2), 0);
  text.truncate(at);
  return count;
}

TGridRowData::TGridRowData(TkvGrid* grid) : Grid(grid) {}

bool TGridRowData::HandleMessage(TMessage& message, TkvGrid* list_grid) {
  auto* control = message.WParam.As<TControl>();
  if (!control) return false;
  switch (message.Msg) {
    case CDBInitScript: message.Result = InitControl(*control, message.LParam.Text(), list_grid); return true;
    // Passes both parameters on unread, since the second is a cell for a grid but a text for other
    // controls.
    case CDBAfterSetText: LoadControl(message.WParam, message.LParam); return true;
    case CDBAfterSave: SaveControls(*control, message.LParam.Text()); return true;
    default: return false;
  }
}

int TGridRowData::InitControl(TControl& control, const QString& text, TkvGrid* grid, int row) {
  TkvGrid* edited = GridOfEditor(control);
  // An editor inside a grid reads its variables from that grid's current row, whatever grid and
  // row were passed.
  Grid = edited ? edited : grid;
  Row = edited ? edited->Row() : row;

  QString source = text;
  const bool has_items = TakePrefix(source, "TEXT");
  // A text with none of the three prefixes is taken as a statement, just like one that begins with
  // "SQL".
  const bool is_script = !has_items && !TakePrefix(source, "SQL") && TakePrefix(source, "script");
  if (is_script) source = RunScript(source);
  // Taken after the script has run, so that its result may carry the marker too.
  const int shown_count = TakeShownColumnCount(source);

  const Sql list = has_items ? Sql(ExpandSystemVariables(source, nullptr, Variables()))
                             : ExpandStatement(source, nullptr, Variables());
  // If expanding changed nothing and no script ran, the list cannot depend on other values and is
  // reported as fixed. This is settled before the cast, so controls that are no combo box get the
  // answer too.
  const int answer = is_script || list.Text() != source ? kDependentList : kFixedList;

  auto* combo = dynamic_cast<TkvCustomComboBox*>(&control);
  if (!combo) return answer;
  const QString filled_from = list.Render();
  if (combo->LastListScript() == filled_from && (AsksEveryTime(*combo) || !combo->ListStale())) return answer;
  combo->SetLastListScript(filled_from);
  has_items ? SetKvComboItemsText(list.Text(), *combo) : FillFromQuery(*combo, list, shown_count);
  return answer;
}

void TGridRowData::LoadControl(const TParam& sender, const TParam& text_or_cell) {
  // The grid must be tested first, since it is a TControl as well.
  if (auto* grid = sender.As<TkvGrid>()) {
    LoadGridRow(grid, text_or_cell.Point().x(), text_or_cell.Point().y());
  } else if (auto* control = sender.As<TControl>()) {
    LoadDataControl(*control, text_or_cell.Text());
  }
}

void TGridRowData::LoadDataControl(TControl& control, const QString& text) {
  if (Trim(text).isEmpty()) return;
  // This row serves a script in the text, which AfterSetQueries runs before the loop starts; the
  // queries themselves are expanded with row 1.
  if (control.HelpContext() > 0) Row = control.HelpContext();
  for (const QString& query : AfterSetQueries(control.Name(), text)) {
    Row = 1;
    const PooledQuery record = HostDB->OpenSQL(ExpandStatement(query, nullptr, Variables()));
    for (const Field& field : record->Fields()) {
      TControl* target =
          FindControlByFieldNameInList({control.Parent(), OwningForm(control)}, field.FieldName(), false);
      if (target) target->Perform(CDBGetData, record.get(), target->Tag());
    }
    if (auto* edit = dynamic_cast<TkvCustomEdit*>(&control)) edit->OnAfterTextScript(edit, record.get());
  }
}

void TGridRowData::LoadGridRow(TkvGrid* grid, int col, int row) {
  if (!grid || col < 0 || col >= grid->Columns().Count()) return;
  const QString text = grid->Columns()[col]->AfterSetScript();
  if (Trim(text).isEmpty()) return;

  const auto make_current = [&] {
    Grid = grid;
    Row = row;
  };
  // Needed before AfterSetQueries, because a script in the text already reads its variables from
  // this row.
  make_current();
  for (const QString& query : AfterSetQueries(grid->Name() + grid->GetCells(col, 0), text)) {
    make_current();  // entering the last query's cells may have run the texts of other rows
    const PooledQuery record = HostDB->OpenSQL(ExpandStatement(query, nullptr, Variables()));
    // An empty result leaves the row as it was.
    if (!record->IsEmpty()) EnterRecord(record, *grid, row);
  }
}

bool TGridRowData::GetVarValue(const QString& name, Variant& value, TObject* extra) const {
  // A column of the grid hides a variable of the same name from OnGetVarValue.
  const int col = Grid ? Grid->FindColumn(name) : -1;
  if (col < 0) return OnGetVarValue && OnGetVarValue(name, value, extra);
  value = Grid->GetCells(col, Row);
  return true;
}

Variant TGridRowData::GetScriptVariable(TObject*, const QString& name) const {
  Variant value;
  GetVarValue(name, value);
  return value;
}

// Bound to this object, not to a copy: the callback sees Grid and Row as they are when it is
// called, and must not outlive the object.
VariableCallback TGridRowData::Variables() const { return std::bind_front(&TGridRowData::GetVarValue, this); }

QString TGridRowData::RunScript(const QString& script) const {
  return RegExCalc(script, std::bind_front(&TGridRowData::GetScriptVariable, this), OnFunction).ToText();
}

// Needs a text that is not blank, because it reads the first line; both callers check this. The
// list is returned by value, so nested calls that change ItemLists do not disturb a caller's loop.
QStringList TGridRowData::AfterSetQueries(const QString& key, const QString& text) {
  QStringList lines = SplitLines(Trim(text));
  const bool is_script = lines.first().startsWith("script");
  if (is_script) {
    // The first line only marks the script. In its result "**" separates queries, so "A**B" gives
    // two. A script runs each time, as its result may differ by row, while a plain text is split
    // once and then found by its key.
    lines = SplitLines(RunScript(lines.sliced(1).join(kLineBreak)).replace("**", kLineBreak));
  } else if (const auto known = ItemLists.constFind(UpperCase(key)); known != ItemLists.cend()) {
    return *known;
  }
  for (QString& line : lines) line = Trim(line);
  lines.removeAll(QString());
  return ItemLists[UpperCase(key)] = lines;
}

}  // namespace pelmora

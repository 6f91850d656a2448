// The engine behind the small texts that a form file attaches to controls and grid columns:
//
//   a list text         fills a drop-down: a query, "TEXT a,b", or "script …" that makes a query;
//                       "$$$2" at its end shows two columns
//   an after-set text   queries, one a line, whose fields fill the controls or cells of the same names;
//                       or "script" and, on the next lines, a script that makes them, parted by "**"
//   an after-save text  "table,key source:column,source:column,…" writes into another table;
//                       "@table" only inserts
//
// Their [markers] are answered from the current row of the current grid, and then by the form.
#pragma once

#include <QHash>
#include <functional>
#include <optional>

#include "frame/scripts/script_runner.h"
#include "platform/ui/control.h"

namespace pelmora {

class DataSet;
class TkvGrid;

/// Takes "$$$n" off the end of a text and answers n; -1 when it has none.
int TakeShownColumnCount(QString& text);

class TGridRowData {
 public:
  /// What InitControl answers.
  static constexpr int kFixedList = -1;
  static constexpr int kDependentList = 1;

  explicit TGridRowData(TkvGrid* grid = nullptr);

  /// For a form's WndProc: answers CDBInitScript, CDBAfterSetText and CDBAfterSave, and no other message.
  /// `list_grid` is the grid whose columns the list text of a plain control may name.
  bool HandleMessage(TMessage& message, TkvGrid* list_grid = nullptr);

  /// Fills a control's list. A grid's editor has its own grid and row, whatever is given.
  int InitControl(TControl& control, const QString& text, TkvGrid* grid = nullptr, int row = -1);
  /// Takes the parameters of CDBAfterSetText.
  void LoadControl(const TParam& sender, const TParam& text_or_cell);
  void LoadDataControl(TControl& control, const QString& text);
  void LoadGridRow(TkvGrid* grid, int col, int row);
  void SaveControls(TControl& control, const QString& text);
  /// What a column's cell held when the row was loaded or last saved; nothing for a row that is new.
  using LoadedCell = std::function<std::optional<QString>(int col)>;
  /// Runs the after-save texts of all columns. A record that exists takes from the row only the cells that
  /// changed since it was loaded, and never an empty one over a filled field: a line read with an old or empty
  /// name must not change the record it names.
  void SaveGridRow(TkvGrid& grid, int row, const LoadedCell& loaded = {});

  /// A VariableCallback.
  bool GetVarValue(const QString& name, Variant& value, TObject* extra = nullptr) const;
  /// A TGetVariableEvent.
  Variant GetScriptVariable(TObject* sender, const QString& name) const;

  Weak<TkvGrid> Grid;
  int Row = 0;
  VariableCallback OnGetVarValue;
  TGetFunctionEvent OnFunction;

 private:
  VariableCallback Variables() const;
  QString RunScript(const QString& script) const;
  QStringList AfterSetQueries(const QString& key, const QString& text);

  /// The queries of the texts that are no scripts, by control name or by grid name and header.
  QHash<QString, QStringList> ItemLists;
};

}  // namespace pelmora

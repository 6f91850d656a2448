// Between the grids of an analysis and their tables. A plan has tens of thousands of rows, so they travel in bulk.
// Failures raise.
#pragma once

#include <functional>

#include "controls/grid/data_grid.h"
#include "frame/data/queries.h"
#include "platform/db/read_record.h"

namespace pelmora {

/// The records behind one grid of one analysis.
struct StoredRows {
  QString table;
  Sql condition;
  /// What each record is given, beside or in place of its row's cells.
  ColumnValues stamps = {};

  /// " FROM … WHERE …"
  Sql Source() const { return Sql(" FROM " + table + " WHERE ") + condition; }
  Sql Query() const { return "SELECT *" + Source() + " ORDER BY ID"; }
  void Stamp(DataSet& record) const;
};

/// Replaces the grid's rows and runs no handler. A number has more decimals than its column's when it needs them,
/// since it will be calculated with and stored again.
void LoadRows(TkvGrid& grid, const Sql& query);

/// Where a record goes: to which of the grids (to none when below 0), and where among the others. Records of equal
/// rank keep the order in which they came.
struct RecordPlace {
  int grid = 0;
  int rank = 0;
};
/// `fields` names the fields of the record, in their order (see FieldIndex).
using PlaceRecord = std::function<RecordPlace(const ReadRecord& record, const QStringList& fields)>;
/// Where `fields` has `name`, in any case: -1 if nowhere.
int FieldIndex(const QStringList& fields, const QString& name);
/// The same for the stored records of several grids, read once and as they come. Only ID, the fields that the grids
/// have columns for and `also` are read. The 物料订单编号 of suggestions, which is not stored, is made of each row's
/// order and material.
void LoadStoredRows(std::initializer_list<TkvGrid*> grids, const StoredRows& stored, const QStringList& also = {},
                    const PlaceRecord& place = {});

/// Replaces the records by the rows that have a key, so that their IDs ascend in the order of the grid.
void RewriteRows(TkvGrid& grid, const StoredRows& stored);

/// Whether some row was loaded from a record, or saved to one.
bool HasStoredRows(const TkvGrid& grid);

/// Gives suggestions without a 单据号 the one that another window or desk has stored for them meanwhile.
void TakeOverDocumentLinks(TkvGrid& suggestions, const StoredRows& stored);

/// What a window loaded of its suggestions, to tell its own changes from those that another window, such as the list
/// that splits suggestions, has stored meanwhile.
class LoadedRows {
 public:
  /// What the rows from `first` on hold now.
  void Remember(const TkvGrid& suggestions, int first = 1);
  /// Takes into the grid what was stored since: the rows added, and the 建议量 and 供应商 where the grid still has
  /// what it loaded.
  void TakeOverChanges(TkvGrid& suggestions, const StoredRows& stored);

 private:
  struct Loaded {
    int id;
    QString suggested, supplier;
  };
  Loaded* Find(int id);

  std::vector<Loaded> rows_;  ///< by ID
};

/// The 单据号 and 已下单量 of each row.
using DocumentLinks = std::vector<std::pair<QString, QString>>;
DocumentLinks LinksOf(TkvGrid& suggestions);
void RestoreLinks(TkvGrid& suggestions, const DocumentLinks& links);
/// Writes the links that differ from `before` into the records of their rows, and nothing else of them. Raises when a
/// row's record is no longer the analysis's.
void StoreDocumentLinks(TkvGrid& suggestions, const StoredRows& stored, const DocumentLinks& before);

}  // namespace pelmora

// The result of a query: held in memory, walked record by record, and edited in place.
//
//     DataSet lines(connection, Sql("SELECT * FROM CGDDB_ITEM WHERE 订单号=? ORDER BY ID", {number}));
//     for (; !lines.Eof(); lines.Next()) total += lines["数量"].AsFloat();
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/sql.h"
#include "platform/db/errors.h"
#include "platform/db/field.h"

namespace pelmora {

class Connection;
class RowStore;

enum class DataSetState { kInactive, kBrowse, kEdit, kInsert };

/// A closed DataSet reads as having no fields and no records; editing it raises EDatabaseError.
class DataSet {
 public:
  explicit DataSet(Connection& connection);
  /// Opens at once.
  DataSet(Connection& connection, const Sql& query);
  DataSet(const DataSet&) = delete;
  DataSet& operator=(const DataSet&) = delete;
  ~DataSet();

  /// Runs a SELECT or a procedure and stands on the first record. A failure raises and leaves it closed.
  void Open(const Sql& query);
  /// Opens the last query again, also one that failed.
  void Open() { Open(Sql(query_)); }
  /// Drops an edit that was not posted.
  void Close();
  /// What tells a failed query from an empty one.
  bool Active() const { return state_ != DataSetState::kInactive; }
  DataSetState State() const { return state_; }
  bool IsEditing() const { return state_ == DataSetState::kEdit || state_ == DataSetState::kInsert; }
  const Sql& Query() const { return query_; }

  int FieldCount() const { return int(fields_.size()); }
  Field& FieldAt(int index);
  /// In any case; null when absent.
  Field* FindField(const QString& name);
  /// Raises EDatabaseError when absent.
  Field& FieldByName(const QString& name);
  Field& operator[](const QString& name) { return FieldByName(name); }
  Field& operator[](int index) { return FieldAt(index); }
  std::vector<Field>& Fields() { return fields_; }
  /// For readers of very many records: the values of all records as the result holds them (RowStore::Cell), and
  /// the row of the current record among them. Only while browsing a record.
  const RowStore& Cells() const;
  int CellRow() const;

  int RecordCount() const;
  bool IsEmpty() const { return RecordCount() == 0; }
  /// From 1; 0 without records. It serves as the bookmark.
  int RecNo() const;
  /// True after a step beyond that end, which stays on the outermost record, and without records.
  bool Bof() const { return bof_; }
  bool Eof() const { return eof_; }

  // Moving, finding and sorting first post a changed record, and cancel an unchanged one.
  void First();
  void Last();
  void Next();
  void Prior();
  void SetRecNo(int number);
  /// Goes to the first record with that value, texts in any case, and stays put without one. Hashed.
  bool Locate(const QString& field, const Variant& value) { return Locate(QStringList{field}, SqlValues{value}); }
  bool Locate(const QStringList& fields, const SqlValues& values);
  /// By "a,b DESC": stable, NULL lowest, texts in any case by GBK bytes. Goes to the first record.
  void Sort(const QString& fields);

  /// Whether the query reads one table without grouping. Its key need not be selected.
  bool CanModify() const;
  /// Without records it inserts. Does nothing while editing or inserting.
  void Edit();
  void Append();
  /// Writes the changed fields. A new record's identity is readable afterwards, and NULL in a column with
  /// a default has become that default. A failure raises and leaves the record being edited.
  void Post();
  void Cancel();
  /// The next record becomes current, or else the last.
  void Delete();

  /// Calls `listener` after every opening, closing, move and change, as long as the answer is kept.
  [[nodiscard]] std::shared_ptr<void> Subscribe(std::function<void()> listener);

  /// A reference that expires when this DataSet is destroyed; it does not keep it alive.
  std::weak_ptr<DataSet> Watch() const { return self_; }

  /// The owner's to use.
  int Tag = 0;

 private:
  friend class Field;
  struct Content;

  Variant ValueOf(int column) const;
  /// As ValueOf(column).ToText().
  QString TextOf(int column) const;
  void SetValueOf(int column, const Variant& value);
  void RequireEditable() const;
  void FinishEditing();
  void MoveTo(int position);
  void Notify();

  Connection* connection_;
  Sql query_;
  DataSetState state_ = DataSetState::kInactive;
  std::unique_ptr<Content> content_;
  std::vector<Field> fields_;
  bool bof_ = true;
  bool eof_ = true;
  std::vector<std::weak_ptr<std::function<void()>>> listeners_;
  std::shared_ptr<DataSet> self_{this, [](DataSet*) {}};
};

}  // namespace pelmora

// Writes the records of an editable result back to its table.
#pragma once

#include <map>

#include "platform/db/dialect/spelling.h"
#include "platform/db/session.h"

namespace pelmora {

/// A record has one value for each column of the result, its hidden key columns included.
class RowWriter {
 public:
  RowWriter(Session& session, std::shared_ptr<const Translation> query)
      : session_(session), query_(std::move(query)), spelling_(session.GetEngine()) {}

  /// These two put into `record` what the database chose for it.
  void Insert(SqlValues& record);
  void Update(const SqlValues& stored, SqlValues& record);
  void Delete(const SqlValues& stored);

 private:
  using Columns = std::vector<int>;
  enum class Action { kInsert, kUpdate, kDelete };
  struct Statement {
    Translation translation;
    Columns read_back;
  };

  const ColumnInfo& Stored(int column) const { return query_->table->columns[query_->columns[column].table_column]; }
  bool IsAddress(int column) const;
  /// The stored columns that pass the test, each once.
  Columns ColumnsWhere(const std::function<bool(int)>& test) const;
  Columns Key() const;
  Statement Compose(Action action, const Columns& written) const;
  qint64 Run(Action action, const Columns& written, const SqlValues& stored, SqlValues& record);

  Session& session_;
  std::shared_ptr<const Translation> query_;
  Spelling spelling_;
  std::map<std::pair<Action, Columns>, Statement> statements_;
};

}  // namespace pelmora

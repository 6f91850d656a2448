/*
 * Turns changed records into INSERT, UPDATE and DELETE statements for the table behind a query.
 * Each public method picks the columns to write and passes them to Run, which has Compose build
 * the statement once for each action and set of columns, then binds the values. Compose and Run
 * must agree on the order of those values: written columns first, then the key. What the database
 * filled in comes back through RETURNING into the caller's record.
 */
#include "platform/db/row_writer.h"

namespace pelmora {

void RowWriter::Insert(SqlValues& record) {
  const Columns written = ColumnsWhere([&](int column) {
    const bool fills_itself =
        Stored(column).has_default || Stored(column).type == FieldType::kAutoInc || IsAddress(column);
    // A null is left out only where the database supplies a value, which is then read back; in
    // other columns NULL is written.
    return !fills_itself || !record.at(column).IsNull();
  });
  Run(Action::kInsert, written, {}, record);
}

void RowWriter::Update(const SqlValues& stored, SqlValues& record) {
  // Writing only what differs leaves other users' changes to the remaining columns alone.
  const Columns changed = ColumnsWhere([&](int column) { return record.at(column) != stored[column]; });
  if (!changed.empty() && Run(Action::kUpdate, changed, stored, record) == 0) {
    throw EDatabaseError("此记录已被其他用户删除或改名,无法保存");
  }
}

void RowWriter::Delete(const SqlValues& stored) {
  // Run needs a record, but a delete neither writes from it nor reads back into it.
  SqlValues unused;
  Run(Action::kDelete, {}, stored, unused);
}

bool RowWriter::IsAddress(int column) const {
  // Comparing addresses works because Stored answers a reference into the table's own list.
  return query_->table->ends_with_address && &Stored(column) == &query_->table->columns.back();
}

RowWriter::Columns RowWriter::ColumnsWhere(const std::function<bool(int)>& test) const {
  Columns columns;
  std::vector<char> is_taken(query_->table->columns.size());
  for (int column = 0; column < int(query_->columns.size()); ++column) {
    const int stored = query_->columns[column].table_column;
    // The order matters: `test` may call Stored, which needs a valid index, and a column is marked
    // as taken only once it passes. If result columns 0 and 3 show the same table column and only
    // 3 was changed, Update still gets 3.
    if (stored >= 0 && test(column) && !std::exchange(is_taken[stored], true)) columns.push_back(column);
  }
  return columns;
}

RowWriter::Columns RowWriter::Key() const {
  return ColumnsWhere([&](int column) { return Stored(column).is_key; });
}

RowWriter::Statement RowWriter::Compose(Action action, const Columns& written) const {
  Statement statement{{.kind = Translation::Kind::kChange, .table = query_->table, .reads_tables = false}};
  const QString table = spelling_.Name(query_->table->name);
  // Counts on through all lists of a statement: an update of two columns uses 1 and 2, and its key
  // starts at 3. Lists of names alone take no number.
  int placeholders = 0;
  const auto list = [&](const Columns& columns, Pattern pattern, const char* separator) {
    QStringList parts;
    for (const int column : columns) {
      const bool has_value = QLatin1StringView(pattern.sqlite).contains(QLatin1StringView("{1}"));
      const QString value = has_value ? spelling_.Placeholder(++placeholders, Stored(column).type) : "";
      parts << spelling_.Fill(pattern, {spelling_.Name(Stored(column).name), value});
    }
    return parts.join(separator);
  };

  QString& sql = statement.translation.sql;
  if (action == Action::kInsert) {
    sql = "INSERT INTO " + table;
    sql += written.empty() ? " DEFAULT VALUES"
                           : " (" + list(written, {"{0}"}, ", ") + ") VALUES (" + list(written, {"{1}"}, ", ") + ")";
    for (const int column : written) {
      if (Stored(column).type != FieldType::kAutoInc) continue;
      // Session runs this right after the insert when the record brings its own identity.
      statement.translation.follow_up = spelling_.ContinueIdentity(query_->table->name, Stored(column).name);
    }
  } else {
    sql = action == Action::kUpdate ? "UPDATE " + table + " SET " + list(written, {"{0} = {1}"}, ", ")
                                    : "DELETE FROM " + table;
    sql += " WHERE " + list(Key(), {"{0} = {1}"}, " AND ");
  }

  statement.read_back = ColumnsWhere([&](int column) {
    // Also finds a second result column of a table column that is written, so that both show the
    // stored value.
    if (action == Action::kInsert) return std::ranges::find(written, column) == written.end();
    return action == Action::kUpdate && IsAddress(column);  // PostgreSQL moves a changed row
  });
  if (!statement.read_back.empty()) sql += " RETURNING " + list(statement.read_back, {"{0}"}, ", ");
  return statement;
}

qint64 RowWriter::Run(Action action, const Columns& written, const SqlValues& stored, SqlValues& record) {
  auto known = statements_.find({action, written});
  if (known == statements_.end())
    known = statements_.emplace(std::pair(action, written), Compose(action, written)).first;
  const auto& [translation, read_back] = known->second;

  SqlValues values;
  values.reserve(written.size() + 1);
  for (const int column : written) values << record.at(column);
  if (action != Action::kInsert) {
    // From the stored record, so that a row whose key is being changed is found by its old key.
    for (const int column : Key()) values << stored[column];
  }
  std::vector<FieldType> types;
  for (const int column : read_back) types.push_back(query_->columns[column].type);
  RowStore answer(std::move(types));
  const qint64 changed = session_.Run(translation, values, &answer);
  // When no row matched, the answer is empty and the record stays as it was.
  for (int at = 0; at < answer.ColumnCount() && answer.RowCount() > 0; ++at) record[read_back[at]] = answer.Get(0, at);
  return changed;
}

}  // namespace pelmora

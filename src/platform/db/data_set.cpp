/*
 * Holds one query result in memory and keeps its position, its edit state and its listeners in
 * step. Open fills a Content with records and a writer and builds the fields from its columns;
 * every move ends in MoveTo, which sets the end flags and notifies. Edits go to a separate copy of
 * the record, which Post writes to the database first and only then to the records in memory.
 * Moving, finding and sorting call FinishEditing before anything else, so a failing post also
 * stops the move.
 */
#include "platform/db/data_set.h"

#include "platform/core/text.h"
#include "platform/db/dialect/tokens.h"
#include "platform/db/record_list.h"
#include "platform/db/row_writer.h"
#include "platform/db/values.h"

namespace pelmora {

// What lives exactly as long as one opened result, so that Close can drop it in one go.
struct DataSet::Content {
  Content(Session& session, QueryResult result)
      : query(result.translation), records(std::move(result.rows)), writer(session, query) {}

  // Declared before `writer`, whose construction uses it.
  std::shared_ptr<const Translation> query;
  RecordList records;
  RowWriter writer;
  QHash<QString, int> field_indexes;  ///< by every spelling that was asked for
  int position = 0;
  SqlValues edited;  ///< the current record while editing or inserting
  bool is_modified = false;
};

DataSet::DataSet(Connection& connection) : connection_(&connection) {}
DataSet::DataSet(Connection& connection, const Sql& query) : DataSet(connection) { Open(query); }
DataSet::~DataSet() = default;

void DataSet::Open(const Sql& query) {
  // Kept before anything can fail, so that Open() can try a failed query again.
  query_ = query;
  Close();
  Session& session = *connection_->session_;
  content_ = std::make_unique<Content>(session, session.Query(query));
  // Columns past `selected_count` get no field, yet they are part of each record; Append therefore
  // makes room for all of them.
  for (int index = 0; index < content_->query->selected_count; ++index) {
    const auto& [name, type, table_column] = content_->query->columns[index];
    fields_.push_back({*this, index, name, type, table_column >= 0 && type != FieldType::kAutoInc});
  }
  state_ = DataSetState::kBrowse;
  First();
}

void DataSet::Close() {
  if (!Active()) return;
  // The listeners hear of it last, when nothing of the old result can be reached. References to
  // its fields are invalid from here on.
  state_ = DataSetState::kInactive;
  fields_.clear();
  content_.reset();
  bof_ = eof_ = true;
  Notify();
}

Field& DataSet::FieldAt(int index) {
  if (index < 0 || index >= FieldCount()) throw EDatabaseError(QString("没有第 %1 个字段").arg(index + 1));
  return fields_[index];
}

Field* DataSet::FindField(const QString& name) {
  if (!Active()) return nullptr;
  auto known = content_->field_indexes.constFind(name);
  if (known == content_->field_indexes.constEnd()) {
    const auto field =
        std::ranges::find_if(fields_, [&](const Field& each) { return SameText(each.FieldName(), name); });
    // A miss is remembered too, as -1, so asking again for an absent field does not search the
    // fields again.
    known = content_->field_indexes.insert(name, field == fields_.end() ? -1 : field->Index());
  }
  return *known < 0 ? nullptr : &fields_[*known];
}

Field& DataSet::FieldByName(const QString& name) {
  Field* field = FindField(name);
  if (!field) throw EDatabaseError("找不到字段 '" + name + "'");
  return *field;
}

int DataSet::RecordCount() const { return Active() ? content_->records.Count() : 0; }

const RowStore& DataSet::Cells() const { return content_->records.Rows(); }

int DataSet::CellRow() const { return content_->records.RowAt(content_->position); }

int DataSet::RecNo() const { return IsEmpty() ? 0 : content_->position + 1; }

// Takes any position and stays within the records. Of three, MoveTo(3) stands on the last with Eof
// set, and MoveTo(-1) on the first with Bof set. Without records both are set and the position is
// 0.
void DataSet::MoveTo(int position) {
  if (!Active()) return;
  const int last = RecordCount() - 1;
  content_->position = std::clamp(position, 0, std::max(last, 0));
  bof_ = position < 0 || last < 0;
  eof_ = position > last || last < 0;
  Notify();
}

// Aims one before the first record, which is what sets Bof.
void DataSet::First() { SetRecNo(0); }
void DataSet::Last() { SetRecNo(std::numeric_limits<int>::max()); }

void DataSet::Next() {
  // Must come before RecNo is read, since posting a new record moves to it. With three records and
  // a changed new one, Next goes on from the fourth, not from where Append was called.
  FinishEditing();
  SetRecNo(RecNo() + 1);
}

void DataSet::Prior() {
  FinishEditing();
  SetRecNo(RecNo() - 1);
}

void DataSet::SetRecNo(int number) {
  FinishEditing();
  MoveTo(number - 1);
}

bool DataSet::Locate(const QStringList& fields, const SqlValues& values) {
  if (!Active()) return false;
  FinishEditing();
  std::vector<int> columns;
  SqlValues wanted;
  for (const QString& name : fields) {
    const Field& field = FieldByName(name);
    try {
      // `wanted` grows by one for each field, so its size is the index of the value that belongs
      // to this one. An unknown field name raises above, outside the try.
      wanted << ConvertValue(values.value(wanted.size()), field.DataType());
    } catch (const EDatabaseError&) {
      return false;  // no record can hold such a value
    }
    columns.push_back(field.Index());
  }
  const int position = content_->records.Find(columns, wanted);
  if (position >= 0) MoveTo(position);
  return position >= 0;
}

void DataSet::Sort(const QString& fields) {
  FinishEditing();
  std::vector<RecordList::SortKey> keys;
  for (const QString& key : fields.split(u',', Qt::SkipEmptyParts)) {
    // The whole key is tried as a name first, so a field with a space in its name can be sorted
    // by. Only then is it split into a name and a direction.
    if (const Field* field = FindField(Trim(key))) {
      keys.push_back({field->Index(), false});
      continue;
    }
    TokenReader words(key);
    const int column = FieldByName(words.TakeName()).Index();
    // After ASC no DESC is taken, so "a ASC DESC" fails at ExpectEnd.
    keys.push_back({column, !words.Accept("ASC") && words.Accept("DESC")});
    words.ExpectEnd();
  }
  if (!keys.empty()) content_->records.Sort(keys);
  First();
}

bool DataSet::CanModify() const { return Active() && content_->query->table; }

void DataSet::RequireEditable() const {
  if (!CanModify()) throw EDatabaseError(Active() ? "此查询的结果不能修改" : "数据集没有打开,不能修改");
}

void DataSet::Edit() {
  RequireEditable();
  if (IsEditing()) return;
  if (IsEmpty()) return Append();
  // A copy, so that Cancel has nothing to restore.
  content_->edited = content_->records.Record(content_->position);
  content_->is_modified = false;
  state_ = DataSetState::kEdit;
}

void DataSet::Append() {
  RequireEditable();
  FinishEditing();
  // The position stays on the old record, which is current again after Cancel.
  content_->edited.fill(Variant::Null(), content_->query->columns.size());
  content_->is_modified = false;
  state_ = DataSetState::kInsert;
  Notify();
}

void DataSet::Post() {
  if (!IsEditing()) throw EDatabaseError("数据集不在编辑状态");
  Content& content = *content_;
  if (state_ == DataSetState::kInsert) {
    // The database goes first: when it refuses, the records are untouched and the edit is still
    // open. The record is added to memory only afterwards, with what the insert filled in.
    content.writer.Insert(content.edited);
    content.records.Append(content.edited);
    content.position = RecordCount() - 1;
  } else {
    // Gets the record before and after the edit, to tell which fields changed.
    content.writer.Update(content.records.Record(content.position), content.edited);
    content.records.Replace(content.position, content.edited);
  }
  // Set before MoveTo notifies, so that listeners find the edit finished.
  state_ = DataSetState::kBrowse;
  MoveTo(content.position);
}

void DataSet::Cancel() {
  if (!IsEditing()) return;
  state_ = DataSetState::kBrowse;
  Notify();
}

void DataSet::FinishEditing() {
  // An untouched new record is cancelled here, so leaving it stores no blank row.
  if (IsEditing()) content_->is_modified ? Post() : Cancel();
  // A listener may have begun another edit on hearing of that. It must not be carried to the next record.
  if (IsEditing()) state_ = DataSetState::kBrowse;
}

void DataSet::Delete() {
  RequireEditable();
  const bool was_inserting = state_ == DataSetState::kInsert;
  // Changes not yet posted are dropped, and a new record has nothing in the database to delete.
  Cancel();
  if (was_inserting) return;
  if (IsEmpty()) throw EDatabaseError("没有可以删除的记录");
  content_->writer.Delete(content_->records.Record(content_->position));
  content_->records.Remove(content_->position);
  // The next record has moved up into this position. After the last of three, position 2 becomes
  // 1; after the only one it becomes -1, which sets both end flags.
  MoveTo(std::min(content_->position, RecordCount() - 1));
}

Variant DataSet::ValueOf(int column) const {
  if (IsEditing()) return content_->edited.at(column);
  return IsEmpty() ? Variant::Null() : content_->records.Get(content_->position, column);
}

QString DataSet::TextOf(int column) const {
  if (IsEditing() || IsEmpty()) return ValueOf(column).ToText();
  return content_->records.Text(content_->position, column);
}

void DataSet::SetValueOf(int column, const Variant& value) {
  const Field& field = fields_[column];
  // Failures are caught here only to put the field's name before the message.
  try {
    if (!IsEditing()) throw EDatabaseError("数据集不在编辑状态");
    // An import brings its own identities.
    const bool is_new_identity = state_ == DataSetState::kInsert && field.DataType() == FieldType::kAutoInc;
    if (!field.CanModify() && !is_new_identity) throw EDatabaseError("不能修改");
    // A value that cannot be converted raises before the assignment, so the old one stays and the
    // record does not count as modified.
    content_->edited[column] = ConvertValue(value, field.DataType());
  } catch (const EDatabaseError& error) {
    throw EDatabaseError("字段 " + field.FieldName() + ": " + error.Message());
  }
  content_->is_modified = true;
  Notify();
}

// Only a weak reference is kept, so a listener ends when its owner lets go of the answer. Those
// that have ended are cleared out at the next subscription.
std::shared_ptr<void> DataSet::Subscribe(std::function<void()> listener) {
  std::erase_if(listeners_, [](const auto& each) { return each.expired(); });
  auto subscription = std::make_shared<std::function<void()>>(std::move(listener));
  listeners_.push_back(subscription);
  return subscription;
}

void DataSet::Notify() {
  // Goes by index because a listener may subscribe another, which can move the list in memory. The
  // lock keeps a listener alive through its call even when it gives up its own subscription.
  for (size_t at = 0; at < listeners_.size(); ++at) {
    if (const auto listener = listeners_[at].lock()) (*listener)();
  }
}

}  // namespace pelmora

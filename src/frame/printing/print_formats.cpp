/*
 * Keeps an in-memory list of one owner's print formats beside their rows in PRINTS. The list is
 * read at the first call of List and then changed in place: renaming, deleting and choosing the
 * default run their SQL first and touch the list only if it succeeded. Load and Design bring a
 * format's stored data into the report.
 */
#include "frame/printing/print_formats.h"

#include "frame/data/queries.h"
#include "frame/host_objects.h"
#include "frame/windows/messages.h"
#include "platform/ui/menu.h"

namespace pelmora {

void PrintFormats::Read() {
  formats_.clear();
  DataSet row(*HostDB, Sql("SELECT name, DEFT FROM PRINTS WHERE owner=? ORDER BY name", {Owner()}));
  for (; !row.Eof(); row.Next()) formats_.append({row[0].AsString(), !row[1].AsString().isEmpty()});
  // The partition is stable, so the names stay sorted behind the default: A, B, C with B as
  // default becomes B, A, C.
  std::stable_partition(formats_.begin(), formats_.end(), [](const Format& format) { return format.is_default; });
  is_listed_ = true;
}

const QList<PrintFormats::Format>& PrintFormats::List() {
  if (!is_listed_) Read();
  return formats_;
}

bool PrintFormats::CheckAny() {
  if (List().isEmpty()) ShowInfoMessage("没有创建打印格式,点击新增创建");
  return !List().isEmpty();
}

void PrintFormats::FillMenu(TMenuItem& menu, int first, const std::function<void(const QString&)>& on_click,
                            DefaultAt place) {
  while (menu.Count() > first) menu.Item(first)->Free();
  // This is a copy, so moving the default to the end for a menu leaves the indexes of the real
  // list unchanged.
  QList<Format> formats = List();
  if (place == DefaultAt::kLast)
    std::stable_partition(formats.begin(), formats.end(), [](const Format& format) { return !format.is_default; });
  for (const Format& format : formats)
    menu.Add(QString(format.name).replace("&", "&&"), [on_click, name = format.name](TObject*) { on_click(name); });
}

std::optional<QByteArray> PrintFormats::ReadData(const QString& name) {
  DataSet row(*HostDB, "SELECT Data FROM PRINTS" + IsFormat(name));
  return row.Eof() ? std::nullopt : std::optional(row[0].AsBytes());
}

bool PrintFormats::Load(const QString& name) {
  if (!CheckAny()) return false;
  // Read puts the default in front, so an empty name normally means the default format.
  const QString chosen = name.isEmpty() ? List().first().name : name;
  const std::optional<QByteArray> data = ReadData(chosen);
  if (!data) {
    ShowInfoMessage("打印格式 '" + chosen + "' 不存在");
    return false;
  }
  try {
    report_.LoadFromBytes(*data);
  } catch (const EReportError& error) {
    ShowInfoMessage("打印格式 '" + chosen + "' 已损坏,请重新编辑它: " + error.Message());
    return false;
  }
  return true;
}

// Only the list grows here. Appending matters, since the dialog expects the new format at the last
// index.
void PrintFormats::Add(const QString& name) { formats_.append({name, false}); }

void PrintFormats::Design(int index) {
  const QString name = List()[index].name;
  try {
    // A format that was just added has no row yet, so the report is loaded from empty bytes.
    report_.LoadFromBytes(ReadData(name).value_or(QByteArray()));
  } catch (const EReportError&) {
    // The designer starts afresh, and storing replaces what could not be read.
  }
  report_.SetFileName(name);
  report_.DesignReport();
}

void PrintFormats::Rename(int index, const QString& name) {
  // The table is updated under the old name, which the condition needs; the list takes the new one
  // only afterwards.
  if (HostDB->ExecSQL(Sql("UPDATE PRINTS SET name=?", {name}) + IsFormat(formats_[index].name)))
    formats_[index].name = name;
}

void PrintFormats::Delete(int index) {
  if (HostDB->ExecSQL("DELETE FROM PRINTS" + IsFormat(List()[index].name))) formats_.removeAt(index);
}

void PrintFormats::MakeDefault(int index) {
  // One statement marks the chosen row and clears the owner's others, so two defaults cannot
  // remain. Read takes any text in DEFT as the mark.
  if (!HostDB->ExecSQL("UPDATE PRINTS SET DEFT=CASE WHEN name=? THEN 'V' ELSE '' END WHERE owner=?",
                       {List()[index].name, Owner()}))
    return;
  // Only the flags change; the default moves to the front at the next Read.
  for (int each = 0; each < formats_.size(); ++each) formats_[each].is_default = each == index;
}

}  // namespace pelmora

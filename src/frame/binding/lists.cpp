/*
 * Turns the ticks of a check list into text and back, finds list view items and file icons, and
 * builds menus from queries. GetCheckedItemsText and SetCheckListFromText are counterparts and
 * need the same separator; a text made with a wrapper is meant for other uses, such as a quoted
 * list.
 */
#include "frame/binding/lists.h"

#include <QMimeDatabase>

#include "frame/host_objects.h"
#include "platform/core/text.h"
#include "platform/ui/image_list.h"
#include "platform/ui/list_box.h"
#include "platform/ui/list_view.h"
#include "platform/ui/menu.h"

namespace pelmora {

QStringList CheckedItems(TCheckListBox& list) {
  QStringList items;
  for (int i = 0; i < list.Count(); ++i) {
    if (list.Checked(i)) items += list.Items()[i];
  }
  return items;
}

QString GetCheckedItemsText(TCheckListBox& list, const QString& separator, const QString& wrapper) {
  QStringList items = CheckedItems(list);
  for (QString& item : items) item = wrapper + item + wrapper;
  return items.join(separator);
}

void CheckItems(TCheckListBox& list, const QStringList& names) {
  for (const QString& name : names) {
    // A name that the list does not hold is passed over.
    if (const int index = list.Items().IndexOf(name); index >= 0) list.SetChecked(index, true);
  }
}

void SetCheckListFromText(TCheckListBox& list, const QString& names, const QString& separator) {
  // CheckItems only ever adds ticks, so the old ones must go first.
  for (int i = 0; i < list.Count(); ++i) list.SetChecked(i, false);
  // GetCheckedItemsText does not quote a name with a blank in it, so the plain split counts too.
  CheckItems(list, names.split(separator) + SplitCommaText(QString(names).replace(separator, ",")));
}

int FindListItemByCaption(TListView& list, const QString& caption) {
  for (int i = 0; i < list.Items().Count(); ++i) {
    if (list.Items()[i]->Caption() == caption) return i;
  }
  return -1;
}

QIcon GetFileTypeIcon(const QString& file_name) {
  // Matching by extension does not read the file, so it need not exist.
  const QMimeType type = QMimeDatabase().mimeTypeForFile(file_name, QMimeDatabase::MatchExtension);
  // Falls back from the type's own icon to its generic one and then to "unknown".
  return QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName(), QIcon::fromTheme("unknown")));
}

void LoadSQLToMenu(const Sql& query, TMenuItem& parent, const TNotifyEvent& on_click,
                   const std::function<void(DataSet&, TMenuItem&)>& on_record) {
  for (const PooledQuery records = HostDB->OpenSQL(query); !records->Eof(); records->Next()) {
    TMenuItem* item = parent.Add(records[0].AsString(), on_click);
    // Runs while the record is still current, so the callback can read its other fields.
    if (on_record) on_record(records, *item);
  }
}

}  // namespace pelmora

// Finds items in, and fills, check lists, list views and menus.
#pragma once

#include <QIcon>
#include <functional>

#include "platform/core/sql.h"
#include "platform/ui/event.h"

namespace pelmora {

class DataSet;
class TCheckListBox;
class TListView;
class TMenuItem;

QStringList CheckedItems(TCheckListBox& list);
/// Each between two `wrapper`s.
QString GetCheckedItemsText(TCheckListBox& list, const QString& separator, const QString& wrapper = {});
/// Ticks the items of these names, in any case, and leaves the others as they are.
void CheckItems(TCheckListBox& list, const QStringList& names);
/// Ticks exactly the items that the text names.
void SetCheckListFromText(TCheckListBox& list, const QString& names, const QString& separator = ",");

/// Exactly that caption; -1 when none has it.
int FindListItemByCaption(TListView& list, const QString& caption);
/// The icon of a file's type, by its name alone.
QIcon GetFileTypeIcon(const QString& file_name);

/// Adds an item for each record, with the first field as caption.
void LoadSQLToMenu(const Sql& query, TMenuItem& parent, const TNotifyEvent& on_click,
                   const std::function<void(DataSet& record, TMenuItem& item)>& on_record = {});

}  // namespace pelmora

/*
 * Handles check lists and grid columns, whose entries cannot be set as a single property, and
 * tells the caller by its answer whether the entry was taken.
 */
#include "frame/binding/list_attributes.h"

#include "controls/grid/data_grid.h"
#include "frame/binding/lists.h"
#include "platform/core/text.h"
#include "platform/ui/list_box.h"

namespace pelmora {

bool ApplyListAttribute(TComponent* component, const QString& attribute, const QString& value) {
  if (auto* list = dynamic_cast<TCheckListBox*>(component)) {
    SetCheckListFromText(*list, value, ",");
    return true;
  }
  const QString kColumnValues = "colslist";
  auto* grid = dynamic_cast<TkvGrid*>(component);
  const QString header = attribute.startsWith(kColumnValues) ? Trim(attribute.sliced(kColumnValues.size())) : QString();
  if (!grid || header.isEmpty() || grid->FindColumn(header) < 0) return false;
  // Values beyond the grid's rows are dropped: with a row count of 4, "a,b,c,d" fills rows 1 to 3
  // with a, b and c.
  const QStringList items = SplitCommaText(value).mid(0, grid->RowCount() - 1);
  for (int i = 0; i < items.size(); ++i) grid->SetNewCell(header, i + 1, items[i]);
  return true;
}

}  // namespace pelmora

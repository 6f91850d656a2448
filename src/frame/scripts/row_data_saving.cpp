// The after-save texts, which write a form's values back into another table.

#include <optional>

#include "controls/data/protocol.h"
#include "controls/grid/data_grid.h"
#include "frame/binding/bound_controls.h"
#include "frame/host_objects.h"
#include "frame/scripts/row_data.h"
#include "platform/core/text.h"
#include "platform/ui/form.h"

namespace pelmora {
namespace {

struct Link {
  QString source;  ///< a column header, a control's field name, or a constant between apostrophes
  QString target;
};

struct AfterSaveText {
  QString table;
  bool inserts_only;
  QList<Link> links;  ///< the key first
};

std::optional<AfterSaveText> Parse(const QString& text) {
  const QStringList items = SplitCommaText(text);
  if (items.size() < 2) return std::nullopt;
  const bool inserts_only = items[0].startsWith(u'@');
  AfterSaveText parsed{items[0].mid(inserts_only), inserts_only, {}};
  for (const QString& item : items.sliced(1)) {
    const qsizetype colon = item.indexOf(u':');
    parsed.links += colon < 0 ? Link{item, item} : Link{item.first(colon), item.sliced(colon + 1)};
  }
  return parsed;
}

/// Finds or adds the record of that key and has `write` fill each linked field.
void WriteRecord(const AfterSaveText& text, const QString& key,
                 const std::function<void(const QString& source, Field&, bool is_stored)>& write) {
  if (Trim(key).isEmpty()) return;
  const PooledQuery record =
      HostDB->OpenSQL(QString("SELECT * FROM %1 WHERE %2=?").arg(text.table, text.links[0].target), {key});
  const bool is_stored = !record->IsEmpty();
  if (text.inserts_only && is_stored) return;
  record->Edit();
  for (const Link& link : text.links) {
    if (Field* field = record->FindField(link.target)) write(link.source, *field, is_stored);
  }
  record->Post();
}

bool IsConstant(const QString& source) {
  return source.size() >= 2 && source.startsWith(u'\'') && source.endsWith(u'\'');
}

}  // namespace

void TGridRowData::SaveControls(TControl& control, const QString& text) {
  const std::optional<AfterSaveText> parsed = Parse(text);
  if (!parsed || Trim(BoundFieldName(control)).isEmpty()) return;
  Row = 1;
  WriteRecord(*parsed, BoundTextOf(control), [&](const QString& source, Field& field, bool) {
    if (TControl* bound = FindControlByFieldName(OwningForm(control), source, true))
      bound->Perform(CDBSaveFieldData, &field);
  });
}

void TGridRowData::SaveGridRow(TkvGrid& grid, int row, const LoadedCell& loaded) {
  const auto control_of = [&](const QString& source) {
    return FindControlByFieldName(OwningForm(grid), source, false);
  };
  const auto text_of = [&](const QString& source) {
    if (grid.FindColumn(source) >= 0) return grid.GetValueCells(source, row);
    TControl* control = control_of(source);
    return control ? BoundTextOf(*control) : QString();
  };
  for (int col = 0; col < grid.Columns().Count(); ++col) {
    const std::optional<AfterSaveText> parsed = Parse(grid.Columns()[col]->AfterSaveScript());
    if (!parsed) continue;
    Row = row;
    const QString key = text_of(parsed->links[0].source);
    // A line that now names another record holds nothing that was loaded for this one.
    const auto loaded_text = [&](int of_col) -> std::optional<QString> {
      const int key_col = grid.FindColumn(parsed->links[0].source);
      const std::optional<QString> loaded_key = loaded && key_col >= 0 ? loaded(key_col) : std::nullopt;
      return loaded_key && SameText(Trim(*loaded_key), Trim(key)) ? loaded(of_col) : std::nullopt;
    };
    const auto write = [&](const QString& source, Field& field, bool is_stored) {
      if (IsConstant(source)) {
        field.SetAsString(Trim(source.sliced(1, source.size() - 2)));
      } else if (const int source_col = grid.FindColumn(source); source_col >= 0) {
        const QString text = grid.GetCells(source_col, row);
        const bool blanks = Trim(text).isEmpty() && !field.AsString().isEmpty();
        if (is_stored && (blanks || loaded_text(source_col) == text)) return;
        grid.SaveCell(field, source_col, row);
      } else if (TControl* control = control_of(source)) {
        control->Perform(CDBSaveFieldData, &field, row);
      }
    };
    WriteRecord(*parsed, key, write);
  }
}

}  // namespace pelmora

/*
 * Opens the design window on a report and writes what it saves to the database, under the report's
 * name and that of its owner.
 */
#include "host/formats/format_designer.h"

#include "host/formats/format_canvas.h"
#include "host/formats/format_properties.h"
#include "host/formats/format_window.h"
#include "platform/db/transaction.h"

namespace pelmora {

void FormatDesigner::Design(TfrReport& report) {
  // Name and owner are the key in PRINTS, so without either there is nowhere to store the format.
  if (report.FileName().isEmpty() || !report.Owner()) throw EReportError("打印格式没有名称,不能设计");
  RegisterReportEngineClasses();
  RegisterClasses<TFormatCanvas, TFormatProperties>();
  const auto store = [&](const QByteArray& format) { Store(report.FileName(), report.Owner()->Name(), format); };
  CreateOwned<TFormatWindow>(report, store)->ShowModal();
}

void FormatDesigner::Store(const QString& name, const QString& owner, const QByteArray& format) {
  const Variant data = Variant::FromBytes(format);
  Transaction transaction(database_);
  // No row updated means the format is new. An update leaves DEFT as it is.
  if (database_.Execute({"UPDATE PRINTS SET Data=? WHERE name=? AND owner=?", {data, name, owner}}) == 0) {
    database_.Execute({"INSERT INTO PRINTS (name, owner, DEFT, Data) VALUES (?, ?, '', ?)", {name, owner, data}});
  }
  transaction.Commit();
}

}  // namespace pelmora

/*
 * Copies the formats built into the program to where they are used: those under "prints" into the
 * PRINTS table and those under "cfg" into a folder on disk. Both ways add only what is absent.
 */
#include "host/database/print_formats.h"

#include <QDirIterator>

#include "platform/core/files.h"

namespace pelmora {
namespace {

/// File name and content.
QList<std::pair<QString, QByteArray>> Carried(const QString& folder) {
  QList<std::pair<QString, QByteArray>> files;
  for (QDirIterator each(":/formats/" + folder, QDir::Files); each.hasNext();) {
    each.next();
    files.append({each.fileName(), ReadFile(each.filePath())});
  }
  return files;
}

}  // namespace

void LayPrintFormatRows(Connection& database) {
  for (const auto& [file, data] : Carried("prints")) {
    // completeBaseName cuts off the last suffix only, so an owner may itself contain dots.
    const QString owner = QFileInfo(file).completeBaseName();
    // Any row of the owner counts, whatever its name, so an owner with formats of its own gets no
    // default beside them.
    if (database.QueryValue({"SELECT COUNT(*) FROM PRINTS WHERE owner=?", {owner}}).ToInt() > 0) continue;
    database.Execute({"INSERT INTO PRINTS (name, owner, DEFT, Data) VALUES ('标准格式', ?, 'V', ?)",
                      {owner, Variant::FromBytes(data)}});
  }
}

void LayMissingFormatFiles(const QString& cfg_folder) {
  for (const auto& [file, data] : Carried("cfg")) {
    // Only the name is compared; a file that exists stays whatever it holds.
    if (const QString path = cfg_folder + u'/' + file; !FileExists(path)) WriteFile(path, data, MissingFolders::kMake);
  }
}

}  // namespace pelmora

/*
 * Lays a new database in a single transaction, or opens an existing one. Both paths connect
 * through one helper and set up recount batching before they lay document kinds and print formats.
 * Opening checks the version first, then gives the connection its work tables and routines, and
 * only then writes.
 */
#include "host/database/installation.h"

#include <QDir>

#include "host/database/document_kinds.h"
#include "host/database/figures.h"
#include "host/database/print_formats.h"
#include "host/database/routines.h"
#include "host/database/sample.h"
#include "host/database/tables.h"
#include "host/database/users.h"
#include "host/database/views.h"
#include "platform/db/transaction.h"

namespace pelmora {
namespace {

constexpr int kRightsTags = 1000;

std::unique_ptr<Connection> Connect(const QString& location, Connection::IfMissing if_missing) {
  try {
    return std::make_unique<Connection>(location, if_missing);
  } catch (const EDatabaseError& error) {
    // Rethrown as the same type, so that callers catch one kind of error, now naming the location.
    throw EDatabaseError("无法打开数据库 " + PrintableLocation(location) + ": " + error.Message());
  }
}

void CreateSchema(Connection& database) {
  database.Execute("CREATE TABLE SCHEMA_VERSION (version int PRIMARY KEY)");
  database.Execute({"INSERT INTO SCHEMA_VERSION VALUES (?)", {kSchemaVersion}});
  for (const TableDefinition& table : Tables()) {
    for (const QString& statement : table.Statements()) database.Execute(Sql(statement));
  }
  LayMissingViews(database);
  // Comes after the tables, since its triggers and indexes are laid on them.
  CreateFigures(database);
}

void AddFirstRows(Connection& database) {
  const QString administrator = "管理员";
  SaveUser(database, administrator, {}, "管理组");
  // Every bit is set in all 2000 bytes, two for each of the 1000 tags.
  StoreRights(database, administrator, QByteArray(2 * kRightsTags, '\xFF'));
  LayMissingDocumentKinds(database);
  LayPrintFormatRows(database);
  database.Execute(
      "INSERT INTO SPLBB (类别名称, 类别编号, 父类别) VALUES ('原材料','001',''), ('半成品','002',''), "
      "('成品','003','')");
  database.Execute("INSERT INTO STBZB (货币符号, 汇率, 本币) VALUES ('RMB', 1, 'V')");
  database.Execute("INSERT INTO BMXSB VALUES ('生产'), ('制造'), ('仓储'), ('采购'), ('销售'), ('管理')");
}

}  // namespace

void InstallDatabase(const QString& location, WithSample sample) {
  if (EngineOf(location) == Engine::kSqlite) QDir().mkpath(QFileInfo(location).path());
  const auto database = Connect(location, Connection::IfMissing::kCreate);
  Transaction transaction(*database);
  if (database->TableCount() > 0)
    throw EDatabaseError("数据库 " + PrintableLocation(location) + " 已经存在,不会被覆盖");
  CreateSchema(*database);
  // Needs the schema: it looks for the batch routine that CreateFigures lays before it chooses how
  // to batch.
  RecountInBatches(*database);
  AddFirstRows(*database);
  if (sample == WithSample::kYes) AddSampleFactory(*database);
  transaction.Commit();
}

std::unique_ptr<Connection> OpenDatabase(const QString& location) {
  auto database = Connect(location, Connection::IfMissing::kFail);
  if (!database->HasTable("SCHEMA_VERSION")) {
    throw EDatabaseError(PrintableLocation(location) + " 不是 Pelmora 的数据库,请先运行 pelmora init");
  }
  // An empty version table reads as 0 and passes. Only a higher number is refused: with
  // kSchemaVersion at 2, a database of version 1 opens and one of version 3 does not.
  if (const int version = database->QueryValue("SELECT ISNULL(MAX(version),0) FROM SCHEMA_VERSION").ToInt();
      version > kSchemaVersion) {
    throw EDatabaseError(
        QString("数据库的版本 (%1) 比本程序的 (%2) 新,请先升级 Pelmora").arg(version).arg(kSchemaVersion));
  }
  for (const TableDefinition& table : WorkTables()) database->DefineWorkTable(table.Statements()[0]);
  DefineRoutines(*database);
  RecountInBatches(*database);
  Transaction transaction(*database);  // two desks that start at once lay them once
  LayMissingViews(*database);
  LayMissingDocumentKinds(*database);
  LayPrintFormatRows(*database);
  transaction.Commit();
  return database;
}

}  // namespace pelmora

// The database under load, on SQLite (/0) and on the PostgreSQL server that the PG* variables name (/1).
#include <benchmark/benchmark.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include "host/database/csv_import.h"
#include "host/database/installation.h"
#include "platform/db/data_set.h"
#include "platform/db/transaction.h"

namespace pelmora {
namespace {

// A freshly installed database for one run of one benchmark, removed with the object. The
// benchmarks create it before their timed loop, so the installation is not measured. An empty
// `name_` means SQLite.
class Factory {
 public:
  explicit Factory(const benchmark::State& state) {
    // The server may hold other databases, so the name is unique. Id128 gives 32 hexadecimal
    // digits without braces or hyphens, so the name needs no quoting.
    if (state.range(0) == 1) name_ = "bench_" + QUuid::createUuid().toString(QUuid::Id128);
    const QString location = name_.isEmpty() ? folder_.filePath("bench.db") : "postgresql:///" + name_;
    InstallDatabase(location, WithSample::kNo);
    database_ = OpenDatabase(location);
  }
  ~Factory() {
    // PostgreSQL refuses to drop a database that still has a session, so the connection must close
    // first. On SQLite the member order does the same: `database_` is declared after `folder_` and
    // goes before it.
    database_.reset();
    if (!name_.isEmpty()) QProcess::execute("dropdb", {name_});
  }

  operator Connection&() const { return *database_; }

  /// `row` has "%1" for the row's number, "%2" for one of 1,000 orders and "%3" for one of 9,973 materials.
  void Import(const QString& table, const QString& header, const QString& row, int count) const {
    // Building the text counts as part of the import when called from a timed loop. Row 70,000
    // gets order S111 (70,000 / 63 = 1,111) and material M189; 63 rows in succession share an
    // order.
    QString text = header + "\n";
    for (int at = 0; at < count; ++at) {
      text += QString(row)
                  .replace("%1", QString::number(at))
                  .replace("%2", "S" + QString::number(at / 63 % 1000))
                  .replace("%3", "M" + QString::number(at % 9973)) +
              "\n";
    }
    Transaction transaction(*database_);
    ImportCsv(*database_, table + ".csv", text);
    transaction.Commit();
  }

  /// Replaces the rows as a grid would, filling every other column with something of its type.
  void Save(const QString& table, int count, const std::function<void(DataSet&, int)>& fill) const {
    Transaction transaction(*database_);
    // Makes the save repeatable: each pass starts from an empty table, and the deletion is timed
    // with it.
    database_->Execute(Sql("DELETE FROM " + table));
    DataSet rows(*database_, Sql("SELECT * FROM " + table));
    for (int at = 0; at < count; ++at) {
      rows.Append();
      for (Field& field : rows.Fields()) {
        // Skipped columns keep what Append gives them.
        if (!field.CanModify() || field.FieldName().startsWith("已")) continue;
        // Values go in as text whatever the type; "12.5" serves for numbers and for text columns
        // alike.
        field.SetAsString(field.DataType() == FieldType::kDateTime  ? "2024-03-01"
                          : field.DataType() == FieldType::kInteger ? "1"
                                                                    : "12.5");
      }
      // Comes after the general values, so that the caller's keys replace them.
      fill(rows, at);
      rows.Post();
    }
    transaction.Commit();
  }

  // Fetches every row and turns each field into text, so that the cost of conversion is measured
  // along with the query.
  void Read(const Sql& query) const {
    for (DataSet rows(*database_, query); !rows.Eof(); rows.Next()) {
      for (const Field& field : rows.Fields()) benchmark::DoNotOptimize(field.AsString());
    }
  }

  void AddPurchases() const { Import("CGDDB_ITEM", "订单号,销售订单,物料编号,数量", "%2,%2,%3,5", 10'000); }
  void AddReceipts() const {
    Import("CGSHB", "时间,订单号,物料编号,仓库名称,数量,单价", "2024-03-01,%2,%3,原料仓,2,1.25", 100'000);
  }
  void AddMaterials() const {
    Import("SPMCB", "物料编号,品名规格,计量单位,类别,类型,物料来源,完成周期,成本价",
           "M%1,螺丝 M4×%1,个,五金,原材料,采购,7,0.25", 100'000);
  }
  // 1,000 orders of 63 rows, each starting with a row of level 0. The other levels only vary and
  // do not nest: row 63 is S1, M63 at level 0, and row 64 follows at level 5.
  void SaveTree() const {
    Save("MRP_SGLBOM_B", 63'000, [](DataSet& row, int at) {
      row["订单号"].SetAsString("S" + QString::number(at / 63));
      row["物料编号"].SetAsString("M" + QString::number(at % 9973));
      row["层级"].SetAsInteger(at % 63 == 0 ? 0 : 1 + at % 5);
    });
  }

 private:
  QTemporaryDir folder_;
  QString name_;
  std::unique_ptr<Connection> database_;
};

void ImportMaterials(benchmark::State& state) {
  const Factory factory(state);
  for (auto _ : state) factory.AddMaterials();
}

void ImportReceipts(benchmark::State& state) {
  const Factory factory(state);
  // Receipt and purchase line of the same row number name the same order and material, so the
  // first 10,000 receipts meet a purchase line.
  factory.AddPurchases();
  for (auto _ : state) factory.AddReceipts();
}

void ReadMaterials(benchmark::State& state) {
  const Factory factory(state);
  factory.AddMaterials();
  for (auto _ : state) factory.Read("SELECT * FROM SPMCB ORDER BY 品名规格");
}

void SaveTree(benchmark::State& state) {
  const Factory factory(state);
  factory.AddPurchases();
  for (auto _ : state) factory.SaveTree();
}

/// All lines name the same material of the same order, which is the worst case for the kept figures.
void SaveThousandLines(benchmark::State& state) {
  const Factory factory(state);
  // Supplies the tree row that the lines below refer to: row 70 is order S1 (70 / 63 = 1) with
  // material M70. Changing the arithmetic in SaveTree means changing these codes too.
  factory.SaveTree();
  factory.Import("CKLLB", "领料单号,制令单号,订单号", "L,Z,S1", 1);
  factory.Import("SCKDB_ITEM", "制令单号,物料编号,总用量", "Z,M70,10", 1000);
  for (auto _ : state) {
    factory.Save("CKLLB_ITEM", 1000, [](DataSet& row, int) {
      row["领料单号"].SetAsString("L");
      row["物料编号"].SetAsString("M70");
    });
    factory.Read("SELECT * FROM CKLLB_ITEM");
  }
}

void AskHundredMaterials(benchmark::State& state) {
  const Factory factory(state);
  factory.AddPurchases();
  factory.AddReceipts();
  factory.SaveTree();
  for (auto _ : state) {
    // 500 queries a pass; M0 to M99 occur in the purchases, the receipts and the tree.
    for (int at = 0; at < 100; ++at) {
      for (const QString view : {"WLYXKC_VIEW", "WLZT_VIEW", "WLZL_VIEW", "SPKHBH_VIEW", "CGDDB_VIEW"}) {
        factory.Read({"SELECT * FROM " + view + " WHERE 物料编号=?", {"M" + QString::number(at)}});
      }
    }
  }
}

void ReadAllBalances(benchmark::State& state) {
  const Factory factory(state);
  factory.AddReceipts();
  factory.SaveTree();
  for (auto _ : state) {
    for (const QString view : {"WLYXKC_VIEW", "WLZT_VIEW", "WLZL_VIEW"}) factory.Read(Sql("SELECT * FROM " + view));
  }
}

void OnceOnEachEngine(benchmark::internal::Benchmark* run) {
  // One iteration, because the imports add to the tables: a second pass of ImportMaterials would
  // bring the same codes again.
  run->Arg(0)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
  if (qEnvironmentVariableIsSet("PGHOST")) run->Arg(1);
}

BENCHMARK(ImportMaterials)->Apply(OnceOnEachEngine);
BENCHMARK(ImportReceipts)->Apply(OnceOnEachEngine);
BENCHMARK(ReadMaterials)->Apply(OnceOnEachEngine);
BENCHMARK(SaveTree)->Apply(OnceOnEachEngine);
BENCHMARK(SaveThousandLines)->Apply(OnceOnEachEngine);
BENCHMARK(AskHundredMaterials)->Apply(OnceOnEachEngine);
BENCHMARK(ReadAllBalances)->Apply(OnceOnEachEngine);

}  // namespace
}  // namespace pelmora

// The library's own main will do, as these benchmarks work on connections and need neither a host
// nor windows.
BENCHMARK_MAIN();

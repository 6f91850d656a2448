#include "generated_factory.h"

#include <QRandomGenerator>

#include "host/database/installation.h"
#include "platform/core/date_time.h"
#include "platform/core/number_text.h"
#include "platform/db/transaction.h"

namespace pelmora {
namespace {

constexpr int kMaterials = 10'000;
constexpr int kLevels = 6;
/// The made materials come first, level by level; all after them are bought.
constexpr int kMadePerLevel = 800;
constexpr int kMade = kLevels * kMadePerLevel;
constexpr int kBomLines = 5;
constexpr int kSubAssemblies = 2;
constexpr int kSuppliers = 50;

QString Code(const char* prefix, int number) { return prefix + IntToStr(number).rightJustified(5, u'0'); }

class Generator {
 public:
  explicit Generator(Connection& database) : database_(database) {}

  void AddSuppliers() {
    for (int supplier = 0; supplier < kSuppliers; ++supplier) {
      Insert("CGGYSB (供应商名)", {Code("供应商", supplier)});
      Insert("CGDDB (订单号, 供应商, 下单时间)", {Code("PO", supplier), Code("供应商", supplier), Day(-10)});
    }
  }

  void AddMaterial(int material) {
    const bool is_made = material < kMade;
    const QString code = Code("M", material);
    const int supplier = Below(kSuppliers);
    Insert("SPMCB (物料编号, 品名规格, 计量单位, 物料来源, 完成周期, 最小包装, 安全库存, 主供应商, 参考进价)",
           {code, Code("物料", material), "个", is_made ? "自制" : "采购", 1 + Below(14),
            Below(4) == 0 ? Variant(10 * (1 + Below(5))) : Variant::Null(), Below(5) == 0 ? 20 : 0,
            is_made ? QString() : Code("供应商", supplier), (1 + Below(2000)) / 100.0});
    if (Below(2) == 0) Insert("CKQTB (物料编号, 仓库名称, 数量)", {code, "主仓", 1 + Below(is_made ? 40 : 2000)});
    if (is_made) return AddBom(material);
    if (Below(2) == 0) {
      Insert("SPKHBHB (物料编号, 厂商, 厂商单价)", {code, Code("供应商", supplier), (1 + Below(2000)) / 100.0});
    }
    if (Below(5) == 0) {
      Insert("CGDDB_ITEM (订单号, 物料编号, 数量, 交货时间)",
             {Code("PO", supplier), code, 100 + Below(900), Day(Below(30))});
    }
  }

  void AddOrder(int order) {
    const int product = Below(kMadePerLevel);
    Insert("XSDDB (订单号, 下单时间, 客户)", {Code("SO", order), Day(-1), Code("客户", Below(20))});
    Insert("XSDDB_ITEM (订单号, 产品编号, 品名规格, 单位, 数量, 交货时间)",
           {Code("SO", order), Code("M", product), Code("物料", product), "个", 50 + Below(450), Day(90 + Below(60))});
  }

 private:
  void AddBom(int product) {
    const QString bom = Code("M", product) + "->1";
    const int next_level = (product / kMadePerLevel + 1) * kMadePerLevel;
    Insert("BOMDB (编号, 产品编号, 版本号)", {bom, Code("M", product), "1"});
    for (int line = 0; line < kBomLines; ++line) {
      const bool is_assembly = line < kSubAssemblies && next_level < kMade;
      const int component = is_assembly ? next_level + Below(kMadePerLevel) : kMade + Below(kMaterials - kMade);
      Insert("BOMDB_ITEM (编号, 子件编号, 用量, 损耗量)",
             {bom, Code("M", component), IntToStr(1 + Below(3)), Below(5) == 0 ? "0.02" : ""});
    }
  }

  void Insert(const QString& target, const SqlValues& values) {
    database_.Execute(
        {"INSERT INTO " + target + " VALUES (" + QStringList(values.size(), "?").join(u',') + ")", values});
  }
  int Below(int limit) { return random_.bounded(limit); }
  static Variant Day(int from_today) { return Variant::FromDate(Today() + from_today); }

  Connection& database_;
  QRandomGenerator random_{1};
};

}  // namespace

void GenerateFactory(const QString& location, int orders) {
  if (Connection(location, Connection::IfMissing::kCreate).TableCount() == 0)
    InstallDatabase(location, WithSample::kNo);
  const auto database = OpenDatabase(location);
  Transaction transaction(*database);
  if (database->QueryValue("SELECT COUNT(*) FROM SPMCB").ToInt() > 0)
    throw Exception("--generate needs an empty database");
  Generator generator(*database);
  generator.AddSuppliers();
  for (int material = 0; material < kMaterials; ++material) generator.AddMaterial(material);
  for (int order = 0; order < orders; ++order) generator.AddOrder(order);
  transaction.Commit();
}

}  // namespace pelmora

/*
 * Fills an empty database with made-up suppliers, materials, BOMs and orders, in one transaction.
 * Records refer to each other by codes built from their numbers, so a step can name a record
 * without looking it up. The numbers also carry the structure: made materials precede bought ones,
 * and a BOM draws only on the next level or on bought parts. Random draws come from two streams
 * with fixed seeds, one for the plain factory and one for its variations. The order of the calls
 * and draws is therefore part of the result: one more draw changes what follows in its stream.
 */
#include "generated_factory.h"

#include <QRandomGenerator>

#include "host/database/installation.h"
#include "platform/core/date_time.h"
#include "platform/core/number_text.h"
#include "platform/db/transaction.h"

namespace pelmora {
namespace {

// These two set the size of an order's tree. With six levels it has 1 + 2 + 4 + 8 + 16 + 32 = 63
// made materials of five lines each, and with the product itself 316 rows.
constexpr int kBomLines = 5;
constexpr int kSubAssemblies = 2;
constexpr int kSuppliers = 50;

// Pads to five digits, as in M00042; longer numbers are kept whole.
QString Code(const char* prefix, int number) { return prefix + IntToStr(number).rightJustified(5, u'0'); }

class Generator {
 public:
  Generator(Connection& database, const FactoryShape& shape)
      : database_(database), shape_(shape), made_(shape.levels * shape.made_per_level) {}

  // Gives each supplier one purchase order of the same number, to which AddSupply later adds
  // lines.
  void AddSuppliers() {
    for (int supplier = 0; supplier < kSuppliers; ++supplier) {
      Insert("CGGYSB (供应商名)", {Code("供应商", supplier)});
      Insert("CGDDB (订单号, 供应商, 下单时间)", {Code("PO", supplier), Code("供应商", supplier), Day(-10)});
    }
  }

  void AddMaterial(int material) {
    const bool is_made = material < made_;
    const QString code = Code("M", material);
    // Drawn for made materials too, though they do not use it; leaving it out there would shift
    // the later draws.
    const int supplier = Below(kSuppliers);
    // The draws stand in a braced list, which C++ evaluates from left to right, so their order is
    // fixed.
    Insert("SPMCB (物料编号, 品名规格, 计量单位, 物料来源, 完成周期, 最小包装, 安全库存, 主供应商, 参考进价)",
           {code, Code("物料", material), "个", is_made ? "自制" : "采购", 1 + Below(14),
            Below(4) == 0 ? Variant(10 * (1 + Below(5))) : Variant::Null(), Below(5) == 0 ? 20 : 0,
            is_made ? QString() : Code("供应商", supplier), (1 + Below(2000)) / 100.0});
    if (Below(2) == 0) Insert("CKQTB (物料编号, 仓库名称, 数量)", {code, "主仓", 1 + Below(is_made ? 40 : 2000)});
    // Made materials end here: the price, supply and substitutes below are for bought ones.
    if (is_made) return AddBom(material);
    if (Below(2) == 0) {
      Insert("SPKHBHB (物料编号, 厂商, 厂商单价)", {code, Code("供应商", supplier), (1 + Below(2000)) / 100.0});
    }
    if (Below(5) == 0) AddSupply(code, supplier);
    if (Extra(4) == 0) AddSubstitutes(material);
  }

  void AddOrder(int order) {
    const int product = Below(shape_.made_per_level);
    const int quantity = 50 + Below(450);
    const Variant due = Day(90 + Below(60));
    Insert("XSDDB (订单号, 下单时间, 客户)", {Code("SO", order), Day(-1), Code("客户", Below(20))});
    AddOrderLine(order, product, quantity, due);
    // Goes on for one varied order in three. In the plain factory Extra answers 1, so every order
    // has a single line.
    if (Extra(3) > 0) return;
    // A second line of another product, and now and then a third of the first.
    AddOrderLine(order, ExtraBelow(shape_.made_per_level), 1 + ExtraBelow(200), Day(60 + ExtraBelow(60)));
    if (Extra(2) == 0) AddOrderLine(order, product, 1 + ExtraBelow(100), Day(100 + ExtraBelow(60)));
  }

  void AddReservations(int orders) {
    if (!shape_.is_varied) return;
    for (int slip = 0; slip < 3; ++slip) {
      // One slip reserves for an order, whose own analysis does not count it.
      const QString number = slip == 0 && orders > 0 ? Code("SO", 0) : Code("ZL", slip);
      Insert("CKZLB (占料单号)", {number});
      for (int line = 0; line < 8; ++line) {
        Insert("CKZLB_ITEM (占料单号, 物料编号, 数量)",
               {number, Code("M", ExtraBelow(shape_.materials)), 1 + ExtraBelow(300)});
      }
    }
  }

  void AddManufacturingOrders() {
    if (!shape_.is_varied) return;
    for (int order = 0; order < 2; ++order) {
      const QString number = Code("MO", order);
      Insert("SCKD3B (制令单号, 完工时间, 客户)", {number, Day(30 + 10 * order), Code("客户", order)});
      for (int line = 0; line < 2; ++line) {
        Insert("SCKD3B_ITEM (制令单号, 产品编号, 制造数量)",
               {number, Code("M", ExtraBelow(2 * shape_.made_per_level)), 1 + ExtraBelow(120)});
      }
    }
  }

 private:
  void AddBom(int product) {
    const QString bom = Code("M", product) + "->1";
    // With 800 a level, product 850 gets 1600 and draws sub-assemblies from 1600 to 2399. The last
    // level gets 4800, which equals `made_`, so all its lines are bought parts.
    const int next_level = (product / shape_.made_per_level + 1) * shape_.made_per_level;
    Insert("BOMDB (编号, 产品编号, 版本号)", {bom, Code("M", product), "1"});
    for (int line = 0; line < kBomLines; ++line) {
      const bool is_assembly = line < kSubAssemblies && next_level < made_;
      // Needs a shape with more materials than made ones. Lines are drawn independently, so a
      // component can occur twice in a BOM.
      const int component =
          is_assembly ? next_level + Below(shape_.made_per_level) : made_ + Below(shape_.materials - made_);
      QString usage = IntToStr(1 + Below(3));
      QString loss = Below(5) == 0 ? "0.02" : "";
      // Replaces the usage, "1/3" or "2/3", only after the plain one is drawn, so the plain stream
      // advances equally in both factories.
      if (Extra(4) == 0) usage = IntToStr(1 + ExtraBelow(2)) + "/3";
      if (Extra(6) == 0) loss = "0.05";
      Insert("BOMDB_ITEM (编号, 子件编号, 用量, 损耗量)", {bom, Code("M", component), usage, loss});
    }
  }

  void AddSupply(const QString& code, int supplier) {
    const int quantity = 100 + Below(900);
    Insert("CGDDB_ITEM (订单号, 物料编号, 数量, 交货时间)", {Code("PO", supplier), code, quantity, Day(Below(30))});
    // What was received counts as delivered, and is in stock.
    if (Extra(3) == 0) {
      Insert("CGSHB (时间, 订单号, 物料编号, 仓库名称, 数量)",
             {Day(-2), Code("PO", supplier), code, "主仓", 1 + ExtraBelow(quantity - 1)});
    }
  }

  void AddSubstitutes(int material) {
    const int first = made_ + ExtraBelow(shape_.materials - made_);
    for (int each = 0, count = 1 + ExtraBelow(2); each < count; ++each) {
      // Counts on from `first` and wraps round within the bought materials: after 9999 comes 4800.
      // The material itself is skipped, so it may end up with no substitute.
      const int substitute = made_ + (first - made_ + each) % (shape_.materials - made_);
      if (substitute != material) Insert("BOMTHB (物料编号, 替代编号)", {Code("M", material), Code("M", substitute)});
    }
  }

  void AddOrderLine(int order, int product, int quantity, const Variant& due) {
    Insert("XSDDB_ITEM (订单号, 产品编号, 品名规格, 单位, 数量, 交货时间)",
           {Code("SO", order), Code("M", product), Code("物料", product), "个", quantity, due});
    // What was shipped counts as delivered; now and then the whole line.
    if (Extra(4) == 0) {
      // Otherwise a part, from 1 to quantity - 1. A quantity of 1 leaves a limit of 0, which
      // ExtraBelow raises to 1, and the whole line is shipped.
      const int shipped = Extra(3) == 0 ? quantity : 1 + ExtraBelow(quantity - 1);
      Insert("XSCHB (时间, 订单号, 产品编号, 仓库名称, 数量)",
             {Day(-1), Code("SO", order), Code("M", product), "主仓", shipped});
    }
  }

  // `target` is the table with its column list; the number of values must match it, as each gets
  // one placeholder.
  void Insert(const QString& target, const SqlValues& values) {
    database_.Execute(
        {"INSERT INTO " + target + " VALUES (" + QStringList(values.size(), "?").join(u',') + ")", values});
  }
  int Below(int limit) { return random_.bounded(limit); }
  /// Draws for the variations from a stream of their own, so that the plain factory stays as it was. Without them,
  /// answers 1: the rarest choice is never made.
  int Extra(int limit) { return shape_.is_varied ? extra_.bounded(limit) : 1; }
  int ExtraBelow(int limit) { return extra_.bounded(std::max(limit, 1)); }
  static Variant Day(int from_today) { return Variant::FromDate(Today() + from_today); }

  Connection& database_;
  const FactoryShape& shape_;
  const int made_;
  QRandomGenerator random_{1};
  QRandomGenerator extra_{2};
};

}  // namespace

void GenerateFactory(Connection& database, const FactoryShape& shape) {
  Transaction transaction(database);
  // Checked before the first insertion, so a refused database gains no records.
  if (database.QueryValue("SELECT COUNT(*) FROM SPMCB").ToInt() > 0)
    throw Exception("--generate needs an empty database");
  Generator generator(database, shape);
  generator.AddSuppliers();
  for (int material = 0; material < shape.materials; ++material) generator.AddMaterial(material);
  for (int order = 0; order < shape.orders; ++order) generator.AddOrder(order);
  generator.AddReservations(shape.orders);
  generator.AddManufacturingOrders();
  transaction.Commit();
}

void GenerateFactory(const QString& location, int orders) {
  // This connection is a temporary that closes with the condition, before the installation opens
  // the same location.
  if (Connection(location, Connection::IfMissing::kCreate).TableCount() == 0)
    InstallDatabase(location, WithSample::kNo);
  GenerateFactory(*OpenDatabase(location), {.orders = orders});
}

}  // namespace pelmora

#include "planning/engine/planning_data.h"

#include "planning/engine/quantities.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

constexpr size_t kMostSingleReads = 3;

QString SumText(long double sum) { return FloatToStr(AsInCell(sum)); }

/// Of one material at a time from the view that a condition on the material reaches, of all by adding up the
/// movements as they come.
Sql StockQuery(const QString& view, const QString& quantity, const AnalysisOptions& options) {
  const Sql query(QString("SELECT 物料编号,%1 FROM %2 WHERE ").arg(quantity, view), {});
  return query + (options.dedicated_warehouse.isEmpty() ? "1=1" : Sql("仓库名称=?", {options.dedicated_warehouse}));
}

Sql SupplyQuery(const AnalysisOptions& options) {
  const Sql query = "SELECT 物料编号,未交数,交货时间 FROM WLZT_VIEW WHERE ";
  if (options.supply_is_purchases_only) return query + "单据类型='采购订单'";
  if (options.dedicated_warehouse.isEmpty()) return query + "1=1";
  return query + Sql("销售订单 IN (SELECT 订单号 FROM XSDDB WHERE 客户=?)", {options.customer});
}

void GatherMaster(MasterData& master, const ReadRecord& row) {
  master = {.name = row.Text(1),
            .unit = row.Text(2),
            .source = row.Text(3),
            .origin = row.Text(4),
            .supplier = row.Text(5),
            .price = row.Text(6),
            .lead_time = row.Text(7),
            .pack = row.Text(8),
            .safety_stock = row.Text(9),
            .kind = row.Text(10),
            .is_known = true};
}

}  // namespace

int MasterData::LeadDays() const { return int(QuantityOf(lead_time)); }

long double StockFigures::Free() const { return QuantityOf(stock) + QuantityOf(in_transit) - QuantityOf(reserved); }

template <class Entry>
const Entry& PlanningData::ByMaterial<Entry>::operator[](const QString& material) {
  static const Entry kNothing;
  const QString key = UpperCase(material);
  if (const auto known = entries_.find(key); known != entries_.end()) return known->second;
  if (has_all_) return kNothing;
  if (entries_.size() >= kMostSingleReads) {
    All();
  } else {
    Keep(Read(query_, Sql(" AND 物料编号=?", {material})));
  }
  return entries_[key];
}

template <class Entry>
auto PlanningData::ByMaterial<Entry>::All() -> const Entries& {
  if (!has_all_) Keep(Read(query_of_all_.IsEmpty() ? query_ : query_of_all_, {}));
  has_all_ = true;
  return entries_;
}

template <class Entry>
void PlanningData::ByMaterial<Entry>::Keep(Entries read) {
  // Answers that were given must stay where they are.
  for (const auto& [known, entry] : entries_) read.erase(known);
  read.merge(entries_);
  entries_.swap(read);
}

template <class Entry>
auto PlanningData::ByMaterial<Entry>::Read(const Sql& query, const Sql& condition) const -> Entries {
  Entries entries;
  database_.ReadEach(query + condition + ending_,
                     [&](const ReadRecord& row) { gather_(entries[UpperCase(row.Text(0))], row); });
  return entries;
}

const QString& PlanningData::Total::Text() const {
  if (text_.isNull() && !is_empty) text_ = SumText(quantity);
  return text_;
}

PlanningData::PlanningData(Connection& database, const AnalysisOptions& options)
    : supply_in_time_(options.supply_in_time),
      masters_(database,
               "SELECT 物料编号,品名规格,计量单位,物料来源,产地,主供应商,参考进价,完成周期,最小包装,安全库存,类型"
               " FROM SPMCB WHERE 1=1",
               {}, GatherMaster),
      stock_(
          database, StockQuery("WLYXKC_VIEW", "库存数量", options), {},
          [](Total& stock, const ReadRecord& row) { stock.Add(row.Number(1)); },
          StockQuery("WLKC_MX_VIEW", "数量", options)),
      supply_(database, SupplyQuery(options), {},
              [](Supply& supply, const ReadRecord& row) {
                supply.total.Add(row.Number(1));
                supply.by_day.emplace_back(DateOf(row.Date(2)), row.Number(1));
              }),
      reservations_(database, "SELECT 物料编号,占料数量,占料单号 FROM WLZL_VIEW WHERE 1=1", {},
                    [](Reservations& reservations, const ReadRecord& row) {
                      reservations.total.Add(row.Number(1));
                      reservations.by_holder[UpperCase(row.Text(2))] += row.Number(1);
                    }),
      // What SPKHBH_VIEW shows of the partners' prices, without its rows for the materials themselves, which it
      // would find in the whole material master only to leave them out. Its join with the master is left to
      // QuotedPrice, which has the master at hand.
      quotes_(database, "SELECT 物料编号,厂商,厂商单价 FROM SPKHBHB WHERE 厂商<>''", {},
              [](QMap<QString, QString>& prices, const ReadRecord& row) {
                prices.insert(UpperCase(row.Text(1)), row.Text(2));
              }),
      last_prices_(database, "SELECT 物料编号,单价 FROM CGDDB_VIEW WHERE 1=1", " ORDER BY 下单时间,ID",
                   [](QString& price, const ReadRecord& row) { price = row.Text(1); }),
      substitutes_(database, "SELECT 物料编号,替代编号 FROM BOMTHB WHERE 1=1", " ORDER BY ID",
                   [](QStringList& codes, const ReadRecord& row) { codes += row.Text(1); }) {}

template <class Entry>
const Entry& PlanningData::Recall(const Entry*& known, ByMaterial<Entry>& query, const QString& material) {
  if (!known) known = &query[material];
  return *known;
}

const MasterData& PlanningData::Master(const QString& material) {
  return Recall(RecordOf(material).master, masters_, material);
}

const QString& PlanningData::LastOrderedPrice(const QString& material) {
  return Recall(RecordOf(material).last_price, last_prices_, material);
}

const QStringList& PlanningData::Substitutes(const QString& material) {
  return Recall(RecordOf(material).substitutes, substitutes_, material);
}

BomSource::MaterialOf PlanningData::BomMaterials() {
  masters_.All();
  return [this](const QString& code) {
    const MasterData& master = masters_[code];
    return BomMaterialOf(master.source, master.kind, master.lead_time);
  };
}

QString PlanningData::QuotedPrice(const QString& material, const QString& supplier) {
  if (supplier.isEmpty() || !Master(material).is_known) return {};
  return Recall(RecordOf(material).quotes, quotes_, material).value(UpperCase(supplier));
}

StockFigures PlanningData::Figures(const QString& material, const QString& order, const QString& due_date) {
  return Figures(material, order, TryStrToDateTime(due_date).value_or(0));
}

StockFigures PlanningData::Figures(const QString& material, const QString& order, TDateTime due_day) {
  Record& record = RecordOf(material);
  const Supply& supply = Recall(record.supply, supply_, material);
  const auto& [reserved, by_holder] = Recall(record.reservations, reservations_, material);
  StockFigures figures{Recall(record.stock, stock_, material).Text(),
                       supply_in_time_ ? SupplyUntil(supply, due_day) : supply.total.Text(), reserved.Text()};
  if (by_holder.isEmpty()) return figures;
  if (const auto own = by_holder.constFind(UpperCase(order)); own != by_holder.cend()) {
    figures.reserved = by_holder.size() == 1 ? QString() : SumText(reserved.quantity - *own);
  }
  return figures;
}

bool PlanningData::FiguresVary(const QString& material) {
  return supply_in_time_ || !Recall(RecordOf(material).reservations, reservations_, material).by_holder.isEmpty();
}

QString PlanningData::SupplyUntil(const Supply& supply, TDateTime last_day) const {
  if (supply.by_day.empty()) return {};
  std::optional<long double> sum;
  for (const auto& [day, quantity] : supply.by_day) {
    if (day >= today_ && day <= last_day) sum = sum.value_or(0) + quantity;
  }
  return sum ? SumText(*sum) : QString();
}

}  // namespace pelmora

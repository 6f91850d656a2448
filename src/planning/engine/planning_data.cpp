/*
 * Answers what planning asks about a material: master data, stock, supply, reservations, prices
 * and substitutes, read from the database and kept. A code as written leads through IndexOf to a
 * record, whose identity, shared by spellings that differ in case, finds an entry in a table per
 * kind of data; the record then remembers that entry. Tables fill one material at a time or whole.
 * A run calls ReadForRun first and may then call ReadRestAlongside to fill the other tables on a
 * second thread. Whatever touches those tables afterwards has to pass WaitForReads first, which
 * joins the thread and brings its numbering into line.
 */
#include "planning/engine/planning_data.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "planning/engine/quantities.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "platform/db/row_store.h"
#include "platform/db/transaction.h"

namespace pelmora {
namespace {

// Once a table holds this many entries, the next material that it lacks makes it read everything:
// with 3, the fourth material does.
constexpr size_t kMostSingleReads = 3;

QString SumText(long double sum) { return FloatToStr(AsInCell(sum)); }

/// Of one material at a time from the view that a condition on the material reaches, of all by adding up the
/// movements as they come.
Sql StockQuery(const QString& view, const QString& quantity, const AnalysisOptions& options) {
  const Sql query(QString("SELECT 物料编号,%1 FROM %2 WHERE ").arg(quantity, view), {});
  // There is a condition in either case, because ByMaterial::Of appends " AND 物料编号=?" to the
  // query.
  return query + (options.dedicated_warehouse.isEmpty() ? "1=1" : Sql("仓库名称=?", {options.dedicated_warehouse}));
}

Sql SupplyQuery(const AnalysisOptions& options) {
  const Sql query = "SELECT 物料编号,未交数,交货时间 FROM WLZT_VIEW WHERE ";
  // Tested before the warehouse, so with both options set the customer's orders do not narrow the
  // supply.
  if (options.supply_is_purchases_only) return query + "单据类型='采购订单'";
  if (options.dedicated_warehouse.isEmpty()) return query + "1=1";
  return query + Sql("销售订单 IN (SELECT 订单号 FROM XSDDB WHERE 客户=?)", {options.customer});
}

// The column numbers follow the SELECT list given to masters_ in the constructor; column 0 is the
// code, which Identities::OfFirst reads. Change both together.
void GatherMaster(MasterData& master, const ReadRecord& row) {
  master.name = row.Text(1);
  master.unit = row.Text(2);
  master.source = row.Text(3);
  master.origin = row.Text(4);
  master.supplier = row.Text(5);
  // A NULL must not be taken for a price of 0, so the field keeps what it had.
  if (!row.IsNull(6)) master.price = row.Number(6);
  master.lead_time = row.Text(7);
  master.pack = row.Text(8);
  master.safety_stock = row.Text(9);
  master.kind = row.Text(10);
  master.is_known = true;
}

}  // namespace

// Upper case touches only the letters a to z, which in UTF-8 are bytes of their own. A code of other letters takes
// the way through UpperCase, so that it is the same material however it was read.
int PlanningData::Identities::Of(const QString& code) {
  upper_.resize(size_t(code.size()));
  for (qsizetype at = 0; at < code.size(); ++at) {
    const char16_t letter = code[at].unicode();
    if (letter >= 0x80) {
      // Replaces the whole buffer, including the letters already converted.
      upper_ = UpperCase(code).toStdString();
      return OfUpper();
    }
    upper_[size_t(at)] = char(letter >= u'a' && letter <= u'z' ? letter - u'a' + u'A' : letter);
  }
  return OfUpper();
}

// Has to number a code exactly as Of does, or a row would miss the material that asks for it. It
// converts the bytes in place and so needs no QString for a plain code: "ab-1" becomes "AB-1" in
// upper_, which both methods overwrite on each call.
int PlanningData::Identities::OfFirst(const ReadRecord& row) {
  const std::string_view bytes = row.Utf8(0);
  // A number, or a code of other letters, is read as its text.
  if (bytes.empty() || !std::ranges::all_of(bytes, [](char byte) { return uchar(byte) < 0x80; })) {
    return Of(row.Text(0));
  }
  upper_.assign(bytes);
  for (char& byte : upper_) {
    if (byte >= 'a' && byte <= 'z') byte = char(byte - 'a' + 'A');
  }
  return OfUpper();
}

// The cast drops a fraction: 7.5 days count as 7.
int MasterData::LeadDays() const { return int(QuantityOf(lead_time)); }

const QString& MasterData::PriceText() const {
  if (!price_text_.isNull() || std::isnan(price)) return price_text_;
  // As ReadRecord::Text shows a number of that column.
  const auto text_of = [&] { return RowStore::TextOfValue(FieldType::kFloat, price); };
  if (!price_texts_) return price_text_ = text_of();
  // Keyed by the bits of the price, so that materials of the same price share one text and it is
  // formatted once.
  QString& shared = (*price_texts_)[std::bit_cast<quint64>(price)];
  if (shared.isNull()) shared = text_of();
  return price_text_ = shared;
}

long double StockFigures::Free() const { return QuantityOf(stock) + QuantityOf(in_transit) - QuantityOf(reserved); }

// A slot is an index into entries_, or -1 for an identity without an entry. The reference holds
// until slots_ grows, which another call may cause.
template <class Entry>
int& PlanningData::ByMaterial<Entry>::SlotOf(int identity) {
  if (slots_.size() <= size_t(identity)) slots_.resize(size_t(identity) + 1, -1);
  return slots_[size_t(identity)];
}

// Recall keeps the address of the result, so entries must stay where they are when others are
// added.
template <class Entry>
const Entry& PlanningData::ByMaterial<Entry>::Of(const QString& material, int identity) {
  static const Entry kNothing;
  if (const int slot = SlotOf(identity); slot >= 0) return entries_[size_t(slot)];
  if (has_all_) return kNothing;
  if (entries_.size() >= kMostSingleReads) {
    ReadAll();
  } else {
    Read(query_, Sql(" AND 物料编号=?", {material}), identities_);
  }
  // Looked up afresh, as the read may have filled the slot. If it found no rows, the material gets
  // an empty entry, which saves asking for it again and counts towards kMostSingleReads.
  int& slot = SlotOf(identity);
  if (slot < 0) {
    slot = int(entries_.size());
    entries_.emplace_back();
  }
  return entries_[size_t(slot)];
}

template <class Entry>
void PlanningData::ByMaterial<Entry>::ReadAll() {
  if (!has_all_) Read(query_of_all_.IsEmpty() ? query_ : query_of_all_, {}, identities_);
  // Set after the read, so that one that throws does not pass for complete.
  has_all_ = true;
}

// For a table without entries: its slots then go by the numbers of `numbering`, and Of may not be
// used until Renumber has run.
template <class Entry>
void PlanningData::ByMaterial<Entry>::ReadAllNumberedBy(Identities& numbering) {
  Read(query_of_all_.IsEmpty() ? query_ : query_of_all_, {}, numbering);
  has_all_ = true;
}

// Moves the slots and leaves the entries in place. With slots {0, 1} and identity_of {4, 2}, entry
// 0 is found under identity 4 and entry 1 under 2. An identity that came from another table's rows
// has no slot here and is skipped.
template <class Entry>
void PlanningData::ByMaterial<Entry>::Renumber(const std::vector<int>& identity_of) {
  std::vector<int> renumbered;
  for (size_t own = 0; own < slots_.size(); ++own) {
    if (slots_[own] < 0) continue;
    const auto identity = size_t(identity_of[own]);
    if (renumbered.size() <= identity) renumbered.resize(identity + 1, -1);
    renumbered[identity] = slots_[own];
  }
  slots_ = std::move(renumbered);
}

template <class Entry>
void PlanningData::ByMaterial<Entry>::Read(const Sql& query, const Sql& condition, Identities& numbering) {
  // Entries older than this read have their rows already. Reading all after single reads meets
  // those rows again, and gathering them would turn a stock of 5 into 10.
  const int first_new = int(entries_.size());
  database_.ReadEach(query + condition + ending_, [&](const ReadRecord& row) {
    const int identity = numbering.OfFirst(row);
    int& slot = SlotOf(identity);
    if (slot < 0) {
      slot = int(entries_.size());
      entries_.emplace_back();
    }
    if (slot >= first_new) gather_(entries_[size_t(slot)], row);
  });
}

const QString& PlanningData::Total::Text() const {
  // Without this test, a material that has no movements would show a sum instead of an empty cell.
  if (text_.isNull() && !is_empty) text_ = SumText(quantity);
  return text_;
}

// Every query selects the code first, for OfFirst, and ends in a condition that more can be added
// to. Where a gatherer assigns instead of adding, the last row wins: by the order of last_prices_,
// that is the price ordered latest.
PlanningData::PlanningData(Connection& database, const AnalysisOptions& options)
    : database_(database),
      supply_in_time_(options.supply_in_time),
      masters_(database, identities_,
               "SELECT 物料编号,品名规格,计量单位,物料来源,产地,主供应商,参考进价,完成周期,最小包装,安全库存,类型"
               " FROM SPMCB WHERE 1=1",
               {},
               [this](MasterData& master, const ReadRecord& row) {
                 GatherMaster(master, row);
                 master.price_texts_ = &price_texts_;
               }),
      stock_(
          database, identities_, StockQuery("WLYXKC_VIEW", "库存数量", options), {},
          [](Total& stock, const ReadRecord& row) { stock.Add(row.Number(1)); },
          StockQuery("WLKC_MX_VIEW", "数量", options)),
      supply_(database, identities_, SupplyQuery(options), {},
              [](Supply& supply, const ReadRecord& row) {
                supply.total.Add(row.Number(1));
                supply.by_day.emplace_back(DateOf(row.Date(2)), row.Number(1));
              }),
      reservations_(database, identities_, "SELECT 物料编号,占料数量,占料单号 FROM WLZL_VIEW WHERE 1=1", {},
                    [](Reservations& reservations, const ReadRecord& row) {
                      reservations.total.Add(row.Number(1));
                      // Upper case, as Figures looks the order up; several reservations of one
                      // holder add up.
                      reservations.by_holder[UpperCase(row.Text(2))] += row.Number(1);
                    }),
      // What SPKHBH_VIEW shows of the partners' prices, without its rows for the materials themselves, which it
      // would find in the whole material master only to leave them out. Its join with the master is left to
      // QuotedPrice, which has the master at hand.
      quotes_(database, identities_, "SELECT 物料编号,厂商,厂商单价 FROM SPKHBHB WHERE 厂商<>''", {},
              [](QMap<QString, QString>& prices, const ReadRecord& row) {
                prices.insert(UpperCase(row.Text(1)), row.Text(2));
              }),
      last_prices_(database, identities_, "SELECT 物料编号,单价 FROM CGDDB_VIEW WHERE 1=1", " ORDER BY 下单时间,ID",
                   [](QString& price, const ReadRecord& row) { price = row.Text(1); }),
      substitutes_(database, identities_, "SELECT 物料编号,替代编号 FROM BOMTHB WHERE 1=1", " ORDER BY ID",
                   [](QStringList& codes, const ReadRecord& row) { codes += row.Text(1); }) {}

// The pointer in the record spares the slot lookup from the second request on.
template <class Entry>
const Entry& PlanningData::Recall(const Entry*& known, ByMaterial<Entry>& query, const Record& record) {
  if (!known) known = &query.Of(record.code, record.identity);
  return *known;
}

// Spellings that differ in case get records of their own but one identity, and so the same
// entries. A new number has to equal the record's place in records_, so nothing else may add to
// either.
int PlanningData::IndexOf(const QString& material) {
  const auto [index, is_new] = indexes_.Number(BytesOf(material));
  if (is_new) records_.push_back({.code = material, .identity = identities_.Of(material)});
  return index;
}

// Does not wait for the second thread, which neither fills masters_ nor numbers by identities_.
const MasterData& PlanningData::Master(int material) {
  Record& record = records_[size_t(material)];
  return Recall(record.master, masters_, record);
}

const QString& PlanningData::LastOrderedPrice(const QString& material) {
  WaitForReads();
  Record& record = RecordOf(material);
  return Recall(record.last_price, last_prices_, record);
}

const QStringList& PlanningData::Substitutes(const QString& material) {
  WaitForReads();
  Record& record = RecordOf(material);
  return Recall(record.substitutes, substitutes_, record);
}

PlanningData::~PlanningData() {
  // The thread works on members of this object, and destroying a joinable std::thread ends the
  // program.
  if (rest_reader_.joinable()) rest_reader_.join();
}

// With rest_later the other tables are only noted in rest_. The masters are read at once either
// way, since the returned function looks them up.
BomSource::MaterialOf PlanningData::ReadForRun(RunReads reads) {
  WaitForReads();
  if (reads.rest_later) {
    rest_ = reads;
  } else {
    ReadRest(reads, identities_);
  }
  return BomMaterials();
}

void PlanningData::ReadRest(RunReads reads, Identities& numbering) {
  const auto read = [&](auto& table) {
    // Another numbering means that the second thread is reading: identities_ stays with the
    // caller's thread, which may add to it meanwhile.
    if (&numbering == &identities_) {
      table.ReadAll();
    } else {
      table.ReadAllNumberedBy(numbering);
    }
  };
  read(stock_);
  read(supply_);
  read(reservations_);
  if (reads.quotes) read(quotes_);
  if (reads.last_prices) read(last_prices_);
  if (reads.substitutes) read(substitutes_);
}

// A table that already has entries is numbered by identities_, and Renumber would misplace them.
bool PlanningData::IsRestUnread(RunReads reads) const {
  return stock_.IsUnread() && supply_.IsUnread() && reservations_.IsUnread() && (!reads.quotes || quotes_.IsUnread()) &&
         (!reads.last_prices || last_prices_.IsUnread()) && (!reads.substitutes || substitutes_.IsUnread());
}

void PlanningData::ReadRestAlongside() {
  // A watch's question may process events, which only the caller's thread may do.
  if (!rest_ || !IsRestUnread(*rest_) || database_.IsWatched()) return;
  // Kept beyond rest_, because WaitForReads must renumber exactly the tables that were read.
  read_alongside_ = *rest_;
  try {
    rest_reader_ = std::thread([this] {
      try {
        ReadRest(read_alongside_, rest_identities_);
      } catch (...) {
        // An exception that left the thread's function would end the program; WaitForReads throws
        // it on the caller's thread.
        rest_failure_ = std::current_exception();
      }
      has_read_rest_.store(true, std::memory_order_release);
    });
  } catch (const std::system_error&) {
    // rest_ is still set, which makes WaitForReads do the reading itself.
    return;  // read when they are needed
  }
  rest_.reset();
}

// Joins the second thread if there is one, else does a read that was put off, else returns at
// once. A failure is kept and thrown again at each call, so tables left incomplete or not
// renumbered are not used.
void PlanningData::WaitForReads() {
  if (rest_reader_.joinable()) {
    rest_reader_.join();
    if (!rest_failure_) {
      std::vector<int> identity_of(size_t(rest_identities_.Count()));
      for (int own = 0; own < rest_identities_.Count(); ++own) {
        identity_of[size_t(own)] = identities_.OfSame(rest_identities_, own);
      }
      stock_.Renumber(identity_of);
      supply_.Renumber(identity_of);
      reservations_.Renumber(identity_of);
      if (read_alongside_.quotes) quotes_.Renumber(identity_of);
      if (read_alongside_.last_prices) last_prices_.Renumber(identity_of);
      if (read_alongside_.substitutes) substitutes_.Renumber(identity_of);
    }
  } else if (rest_) {
    const RunReads reads = *rest_;
    rest_.reset();
    try {
      ReadRest(reads, identities_);
    } catch (...) {
      rest_failure_ = std::current_exception();
    }
  }
  if (rest_failure_) std::rethrow_exception(rest_failure_);
}

// The function holds `this` and must not outlive the object.
BomSource::MaterialOf PlanningData::BomMaterials() {
  masters_.ReadAll();
  return [this](const QString& code) {
    const MasterData& master = Master(code);
    return BomMaterialOf(master.source, master.kind, master.lead_time);
  };
}

QString PlanningData::QuotedPrice(const QString& material, const QString& supplier) {
  if (supplier.isEmpty()) return {};
  WaitForReads();
  const int index = IndexOf(material);
  // Stands in for the join with the master: a partner's price for a material that the master lacks
  // does not count.
  if (!Master(index).is_known) return {};
  Record& record = records_[size_t(index)];
  return Recall(record.quotes, quotes_, record).value(UpperCase(supplier));
}

// A due date that cannot be read becomes day 0.
StockFigures PlanningData::Figures(const QString& material, const QString& order, const QString& due_date) {
  return Figures(IndexOf(material), order, TryStrToDateTime(due_date).value_or(0));
}

StockFigures PlanningData::Figures(int material, const QString& order, TDateTime due_day) {
  WaitForReads();
  Record& record = records_[size_t(material)];
  // A material's figures that are still to be read come from one saved state, so that a receipt that another desk
  // commits meanwhile counts once, as stock or as supply in transit. A run has read them all already, in a view of its
  // own.
  std::optional<ReadView> view;
  const int identity = record.identity;
  if (supply_.MustRead(identity) || reservations_.MustRead(identity) || stock_.MustRead(identity)) {
    view.emplace(database_);
  }
  const Supply& supply = Recall(record.supply, supply_, record);
  const auto& [reserved, by_holder] = Recall(record.reservations, reservations_, record);
  StockFigures figures{Recall(record.stock, stock_, record).Text(),
                       supply_in_time_ ? SupplyUntil(supply, due_day) : supply.total.Text(), reserved.Text()};
  if (by_holder.isEmpty()) return figures;
  // An order is not held back by its own reservations: of 30 reserved, 12 by this order, it sees
  // 18. If it is the sole holder, the cell stays empty rather than showing 0.
  if (const auto own = by_holder.constFind(UpperCase(order)); own != by_holder.cend()) {
    figures.reserved = by_holder.size() == 1 ? QString() : SumText(reserved.quantity - *own);
  }
  return figures;
}

// Tells whether two orders may see different figures for the material: through their due days when
// supply counts in time, or through reservations of their own.
bool PlanningData::FiguresVary(int material) {
  WaitForReads();
  Record& record = records_[size_t(material)];
  return supply_in_time_ || !Recall(record.reservations, reservations_, record).by_holder.isEmpty();
}

QString PlanningData::SupplyUntil(const Supply& supply, TDateTime last_day) const {
  if (supply.by_day.empty()) return {};
  // Tells no delivery in the period, an empty text, from deliveries that add up to 0.
  std::optional<long double> sum;
  for (const auto& [day, quantity] : supply.by_day) {
    // Both ends count, and overdue deliveries do not: with today_ at 100 and last_day at 110, days
    // 100 and 110 are added, 99 and 111 are not.
    if (day >= today_ && day <= last_day) sum = sum.value_or(0) + quantity;
  }
  return sum ? SumText(*sum) : QString();
}

}  // namespace pelmora

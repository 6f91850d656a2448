// What an analysis reads from the database. It is made for one operation, and remembers what it has read.
#pragma once

#include <QMap>
#include <QStringList>
#include <atomic>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "documents/bom/bom_source.h"
#include "planning/engine/options.h"
#include "platform/core/byte_numbers.h"
#include "platform/core/date_time.h"
#include "platform/core/text.h"
#include "platform/db/read_record.h"

namespace pelmora {

/// As the cells show them. All are empty for a code that the material master lacks.
struct MasterData {
  QString name, unit, source, origin, supplier, lead_time, pack, safety_stock, kind;
  /// 参考进价 as read, NaN for none: of thousands of prices a run shows only those that it suggests to buy.
  double price = std::numeric_limits<double>::quiet_NaN();
  bool is_known = false;  ///< whether the material master has the code

  int LeadDays() const;
  /// The price as its cell shows it, made when it is first asked for.
  const QString& PriceText() const;

 private:
  friend class PlanningData;

  mutable QString price_text_;
  /// Of the data that read it: thousands of materials share a few hundred prices, whose texts it makes once.
  std::unordered_map<quint64, QString>* price_texts_ = nullptr;
};

/// Each is empty when there is nothing to add up.
struct StockFigures {
  QString stock, in_transit, reserved;

  /// What is left of them for a new demand.
  long double Free() const;
};

/// Failures raise: a figure that could not be read must not pass for "none".
class PlanningData {
 public:
  PlanningData(Connection& database, const AnalysisOptions& options);
  // Its queries keep pointers into it.
  PlanningData(const PlanningData&) = delete;
  PlanningData& operator=(const PlanningData&) = delete;
  /// Waits for the reads that ReadRestAlongside began.
  ~PlanningData();

  /// A number for the material as it is written, by which the calls below find it without looking it up again.
  int IndexOf(const QString& material);

  const MasterData& Master(const QString& material) { return Master(IndexOf(material)); }
  const MasterData& Master(int material);
  /// For a demand of that order, whose own reservations are left out, and due on that day.
  StockFigures Figures(const QString& material, const QString& order, const QString& due_date);
  /// The same, due on a day number; 0 for none.
  StockFigures Figures(const QString& material, const QString& order, TDateTime due_day) {
    return Figures(IndexOf(material), order, due_day);
  }
  StockFigures Figures(int material, const QString& order, TDateTime due_day);
  /// Whether the order or the due date can change the answer of Figures.
  bool FiguresVary(int material);
  /// Empty when that supplier does not quote the material.
  QString QuotedPrice(const QString& material, const QString& supplier);
  /// Of its latest purchase order; empty when there is none.
  const QString& LastOrderedPrice(const QString& material);
  const QStringList& Substitutes(const QString& material);
  /// Reads the whole material master now, if it has not, and answers what a walk through the BOMs needs of it. The
  /// answer asks this data, and must not outlive it.
  BomSource::MaterialOf BomMaterials();
  /// What a run asks of nearly every material besides its master and its figures.
  struct RunReads {
    bool quotes = false;       ///< QuotedPrice
    bool last_prices = false;  ///< LastOrderedPrice
    bool substitutes = false;  ///< of each material that falls short
    /// Whether the figures and what the fields above name may be read after the master, by ReadRestAlongside or at
    /// the latest when they are first asked for, rather than now.
    bool rest_later = false;
  };
  /// The same, for a run: it reads the figures of all materials too, and what `reads` names, each table in one
  /// statement, so that a run takes the same statements whatever its size.
  BomSource::MaterialOf ReadForRun(RunReads reads);
  /// Reads what ReadForRun left for later on a thread of its own, while the caller goes on with the master and what
  /// it has read itself. Until a call of this data that needs those tables has waited for them (WaitForReads), the
  /// caller must use the connection in no way, not even through a form that it opens. Where no thread can be had, or
  /// the connection is watched, they are read when they are first needed.
  void ReadRestAlongside();
  /// Waits until what ReadForRun left for later has been read, reading it here if nobody has begun to, and raises what
  /// failed there: each time it is called, since a figure that could not be read must not pass for "none". The calls
  /// that need those tables call it first.
  void WaitForReads();
  /// Whether WaitForReads would wait for the reads that ReadRestAlongside began, since they go on.
  bool IsReading() const { return rest_reader_.joinable() && !has_read_rest_.load(std::memory_order_acquire); }

 private:
  /// Each material once, by its upper-case code: the queries keep their answers by this number, so that a code is
  /// looked up once and not in each of them.
  class Identities {
   public:
    int Of(const QString& code);
    /// Of the code in the first column, read from its bytes where it can be.
    int OfFirst(const ReadRecord& row);
    /// Of the code that has that identity in `other`.
    int OfSame(const Identities& other, int identity) {
      upper_.assign(other.ids_.Bytes(identity));
      return OfUpper();
    }
    /// How many codes have one.
    int Count() const { return ids_.Count(); }

   private:
    /// Of the code in `upper_`.
    int OfUpper() { return ids_.Number(upper_).number; }

    ByteNumbers ids_;
    std::string upper_;  ///< the code being looked up, in upper case
  };

  /// One query's records, gathered by material. An edit needs a few materials and a run nearly all, so the first few
  /// are asked for one by one, and then the rest at once.
  template <class Entry>
  class ByMaterial {
   public:
    using Gather = std::function<void(Entry&, const ReadRecord&)>;

    /// `query` selects 物料编号 first and ends in a condition. `query_of_all`, if given, answers the same of all
    /// materials more quickly.
    ByMaterial(Connection& database, Identities& identities, Sql query, Sql ending, Gather gather,
               Sql query_of_all = {})
        : database_(database),
          identities_(identities),
          query_(std::move(query)),
          query_of_all_(std::move(query_of_all)),
          ending_(std::move(ending)),
          gather_(gather) {}

    /// Of the material as written and its identity. The answer lives as long as this does.
    const Entry& Of(const QString& material, int identity);
    /// Whether Of asks the database for the material of this identity.
    bool MustRead(int identity) const {
      return !has_all_ && (slots_.size() <= size_t(identity) || slots_[size_t(identity)] < 0);
    }
    void ReadAll();
    /// Whether it has read nothing yet.
    bool IsUnread() const { return entries_.empty() && !has_all_; }
    /// As ReadAll, on a table that has read nothing yet, but numbering the codes by `numbering`, which is the reading
    /// thread's own, until Renumber takes them back.
    void ReadAllNumberedBy(Identities& numbering);
    /// From the numbering of ReadAllNumberedBy to the identities given at the start, by `identity_of`.
    void Renumber(const std::vector<int>& identity_of);

   private:
    /// Answers that were given must stay as they are: a read adds only to materials that it finds first.
    void Read(const Sql& query, const Sql& condition, Identities& numbering);
    /// Into entries_; -1 while the material is unknown.
    int& SlotOf(int identity);

    Connection& database_;
    Identities& identities_;
    Sql query_, query_of_all_, ending_;
    Gather gather_;
    std::deque<Entry> entries_;  ///< where each stays while more are read
    std::vector<int> slots_;     ///< by identity
    bool has_all_ = false;
  };

  struct Total {
    long double quantity = 0;
    bool is_empty = true;

    void Add(double more) {
      quantity += more;
      is_empty = false;
    }
    /// Kept, since every row of the material shows it. Empty when nothing was added.
    const QString& Text() const;

   private:
    mutable QString text_;
  };
  struct Supply {
    Total total;
    std::vector<std::pair<TDateTime, double>> by_day;
  };
  struct Reservations {
    Total total;
    QMap<QString, double> by_holder;
  };

  /// What the queries have answered about one material as written, so that a row finds all of it with a single
  /// lookup.
  struct Record {
    QString code;
    int identity = 0;
    const MasterData* master = nullptr;
    const Total* stock = nullptr;
    const Supply* supply = nullptr;
    const Reservations* reservations = nullptr;
    const QMap<QString, QString>* quotes = nullptr;
    const QString* last_price = nullptr;
    const QStringList* substitutes = nullptr;
  };

  /// Fills in the answer of `query` the first time that it is asked.
  template <class Entry>
  static const Entry& Recall(const Entry*& known, ByMaterial<Entry>& query, const Record& record);

  Record& RecordOf(const QString& material) { return records_[size_t(IndexOf(material))]; }
  QString SupplyUntil(const Supply& supply, TDateTime last_day) const;
  /// The tables of a run besides the master, numbering their codes by `numbering`.
  void ReadRest(RunReads reads, Identities& numbering);
  /// Whether none of those tables has read anything yet.
  bool IsRestUnread(RunReads reads) const;

  /// By the bits of a price: see MasterData::price_texts_.
  std::unordered_map<quint64, QString> price_texts_;
  Connection& database_;
  const bool supply_in_time_;
  const TDateTime today_ = Today();
  Identities identities_;
  ByMaterial<MasterData> masters_;
  ByMaterial<Total> stock_;
  ByMaterial<Supply> supply_;
  ByMaterial<Reservations> reservations_;
  ByMaterial<QMap<QString, QString>> quotes_;
  ByMaterial<QString> last_prices_;
  ByMaterial<QStringList> substitutes_;
  /// By IndexOf; almost every code comes as it is in the material master.
  std::deque<Record> records_;
  ByteNumbers indexes_;  ///< of the codes as written, which number them as records_ does

  // While the rest of a run is read alongside, its tables, the connection and these belong to the reading thread:
  // it numbers the codes by an Identities of its own, so that `identities_` stays the caller's.
  std::optional<RunReads> rest_;  ///< what ReadForRun left for later and nobody has begun to read
  std::thread rest_reader_;
  RunReads read_alongside_;  ///< what it reads
  Identities rest_identities_;
  std::exception_ptr rest_failure_;
  std::atomic<bool> has_read_rest_ = false;  ///< set by the reading thread as its last step
};

}  // namespace pelmora

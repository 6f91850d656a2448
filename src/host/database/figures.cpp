#include "host/database/figures.h"

#include <QRegularExpression>
#include <map>

#include "host/database/tables.h"

namespace pelmora {
namespace {

/// Quantities that count towards a figure. Its expressions know the line `l`, its head `h` and the counted row `t`.
struct Flow {
  QString lines, number, material, quantity;
  QString condition = "1=1";
  QString head, link;
};
using Flows = std::vector<Flow>;

/// Readers add rows up, so a total is spread over the rows of its number and material: each in turn takes
/// up to its `room`, and the last takes any excess.
struct Figure {
  QString column;
  QString room;
  Flows flows;
  QString rows = "1=1";
  /// These are spread first, each only among the rows that agree in `earmark`.
  Flows earmarked;
  QString earmark;
};

struct CountedTable {
  QString name, number, material;
  std::vector<Figure> figures;
};

Flows Issues(const QString& number, const QString& condition = "1=1") {
  const auto slips = [&](const QString& head, const QString& quantity) {
    return Flow{head + "_ITEM",
                number,
                "l.物料编号",
                quantity,
                condition,
                head,
                QString("l.%1=h.%1").arg(FindTable(head)->Key()[0])};
  };
  return {slips("CKLLB", "l.数量"), slips("CKBLB", "l.数量"), slips("CKTLB", "-l.数量")};
}

Flows OrdersPlaced(const QString& of_purchase, const QString& of_order, const QString& of_order_line) {
  return {{"CGDDB_ITEM", "l.销售订单", "l.物料编号", of_purchase},
          {"SCKDB", "l.来源单号", "l.产品编号", of_order, "l.来源类型='订单'"},
          {"SCKD3B_ITEM", "l.销售订单", "l.产品编号", of_order_line}};
}

/// In the order of the recount: the tree's figures rest on those before them.
std::vector<CountedTable> CountedTables() {
  const Flow made{"CKJCB_ITEM", "l.制令单号", "l.产品编号", "l.数量"};
  const Flow made_for_order{"CKJCB_ITEM", "l.订单号", "l.产品编号", "l.数量",
                            "NOT EXISTS (SELECT 1 FROM XSDDB_ITEM x WHERE x.ID=l.lineid)"};
  const Flow made_for_line{"CKJCB_ITEM", "h.订单号",   "h.产品编号",   "l.数量",
                           "h.ID=t.ID",  "XSDDB_ITEM", "l.lineid=h.ID"};
  const Flow bought{"CGSHB", "l.订单号", "l.物料编号", "l.数量"};
  const Flow shipped{"XSCHB", "l.订单号", "l.产品编号", "l.数量"};
  const Figure issued_to_tree{
      .column = "已领数量",
      .room = "t.需求量",
      .flows = Issues("h.订单号",
                      "NOT EXISTS (SELECT 1 FROM MRP_SGLBOM_B x WHERE x.订单号=h.订单号 AND x.成品编号=h.产品编号)"),
      .rows = "ISNULL(t.层级,1)<>0",
      .earmarked = Issues("h.订单号", "h.产品编号=t.成品编号"),
      .earmark = "t.成品编号"};
  return {{"SCKDB_ITEM", "制令单号", "物料编号", {{"已领数量", "t.总用量", Issues("h.制令单号")}}},
          {"MRPZL3_JY_B", "制令单号", "物料编号", {{"已领数量", "t.需求量", Issues("h.制令单号")}}},
          {"MRP_JY_B", "订单号", "物料编号", {{"已领数量", "t.需求量", Issues("h.订单号")}}},
          {"SCKDB", "制令单号", "产品编号", {{"已生产入库数", "t.制造数量", {made}}}},
          {"SCKD3B_ITEM", "制令单号", "产品编号", {{"已交数量", "t.制造数量", {made}}}},
          {"CGDDB_ITEM", "订单号", "物料编号", {{"已交数", "t.数量", {bought}}}},
          {"XSDDB_ITEM",
           "订单号",
           "产品编号",
           {{"已交数", "t.数量", {shipped}},
            {.column = "已生产入库数",
             .room = "t.数量",
             .flows = {made_for_order},
             .earmarked = {made_for_line},
             .earmark = "t.ID"}}},
          {"MRP_SGLBOM_B",
           "订单号",
           "物料编号",
           {issued_to_tree,
            {"已领数量", "t.需求量", {shipped}, "t.层级=0"},
            {"已下单量", "t.建议量", OrdersPlaced("l.数量", "l.制造数量", "l.制造数量")},
            {"已交数量", "t.建议量", OrdersPlaced("l.已交数", "l.已生产入库数", "l.已交数量")}}}};
}

// ---- The recount

QString StaleRows(const CountedTable& table, const QString& stale = "STALE_FIGURES") {
  return QString(" FROM %4 s CROSS JOIN %1 t WHERE t.%2=s.单号 AND t.%3=s.物料")
      .arg(table.name, table.number, table.material, stale);
}

QString Total(const Flows& flows) {
  QStringList sums;
  for (const Flow& flow : flows) {
    const QString from = flow.head.isEmpty()
                             ? flow.lines + " l WHERE "
                             : flow.head + " h CROSS JOIN " + flow.lines + " l WHERE " + flow.link + " AND ";
    sums << QString("ISNULL((SELECT SUM(%1) FROM %2%3=s.单号 AND %4=s.物料 AND %5),0)")
                .arg(flow.quantity, from, flow.number, flow.material, flow.condition);
  }
  return sums.isEmpty() ? "0" : sums.join(u'+');
}

QString Share(const QString& total, const QString& room, const QString& group) {
  const QString before = QString("(SUM(%1) OVER (PARTITION BY %2 ORDER BY id)-%1)").arg(room, group);
  return QString(
             "CASE WHEN id=MAX(id) OVER (PARTITION BY %3) THEN %1-LEAST(GREATEST(%1,0),%4) ELSE "
             "LEAST(GREATEST(%1-%4,0),%2) END")
      .arg(total, room, group, before);
}

QString Recount(const CountedTable& table, const Figure& figure) {
  const QString id = FindTable(table.name)->Key()[0];
  // The TOP has each total worked out once, where an engine would copy its sums into every use.
  const QString stale = "(SELECT TOP 2000000000 s.*, " + Total(figure.flows) + " AS total FROM STALE_FIGURES s)";
  const QString totals =
      QString(
          "SELECT TOP 2000000000 t.%1 AS id, s.*, t.%2 AS kept, GREATEST(ISNULL(%3,0),0) AS room, "
          "%4 AS earmarked, %5 AS earmark%6 AND %7")
          .arg(id, figure.column, figure.room, Total(figure.earmarked), figure.earmark.isEmpty() ? "0" : figure.earmark,
               StaleRows(table, stale), figure.rows);
  QString rows = " FROM (" + totals + ") q WHERE total<>0 OR earmarked<>0 OR ISNULL(kept,1)<>0";
  QString share = Share("total", "room", "单号,物料");
  if (!figure.earmarked.empty()) {
    rows = " FROM (SELECT q.*, " + Share("earmarked", "room", "单号,物料,earmark") + " AS own" + rows + ") q";
    share = "own+" + Share("total", "GREATEST(room-own,0)", "单号,物料");
  }
  return QString(
             "UPDATE %1 SET %2=r.share FROM (SELECT id, kept, %3 AS share%4) r WHERE %1.%5=r.id AND (r.kept IS NULL OR "
             "r.kept<>r.share)")
      .arg(table.name, figure.column, share, rows, id);
}

QString CallIf(const QString& routine, const QString& condition) {
  return "INSERT INTO " + routine + " SELECT 1 WHERE " + condition;
}

Trigger Routine(Connection& database, const QString& name, const QStringList& statements) {
  database.Execute(Sql("CREATE VIEW " + name + " AS SELECT 1 AS run"));
  return {.name = name + "_RUN", .table = name, .event = Trigger::Event::kInsteadOfInsert, .statements = statements};
}

/// The row in RECOUNT_HELD keeps a recount from setting off another. Being a key, it also makes a second
/// writer wait, whose sums would otherwise miss the first one's rows.
constexpr char kHold[] = "INSERT INTO RECOUNT_HELD VALUES (1) ON CONFLICT DO NOTHING";

std::vector<Trigger> CreateRoutines(Connection& database, const std::vector<CountedTable>& tables) {
  std::vector<Trigger> routines;
  QStringList whole = {kHold};
  for (const CountedTable& table : tables) {
    QStringList recounts;
    for (const Figure& figure : table.figures) recounts << Recount(table, figure);
    routines.push_back(Routine(database, "RECOUNT_" + table.name, recounts));
    whole << CallIf("RECOUNT_" + table.name, "EXISTS (SELECT 1" + StaleRows(table) + ")");
  }
  routines.push_back(Routine(database, "RECOUNT_FIGURES",
                             whole << "DELETE FROM STALE_FIGURES"
                                   << "DELETE FROM RECOUNT_HELD"));
  return routines;
}

// ---- Noting what is stale

/// What a change of one table's row, written as `ROW`, makes stale.
struct Watch {
  QStringList marks;
  QStringList columns;
  /// The same marks for many rows at once, split where a join finds the few rows quicker than a test of each.
  QStringList marks_at_once;
  /// Those for the rows that came in during a batch, which may go by their numbers instead.
  QStringList marks_held;
};
using Watches = std::map<QString, Watch>;

/// Stands for the changed rows in a mark, until its trigger says whether they are old or new.
constexpr const char* kChangedRows = Connection::Batching::kRows;

/// `joined` goes behind the changed rows, called ROW, in the FROM clause; `condition` ends with AND.
QString Mark(const QString& number, const QString& material, const QString& joined = {},
             const QString& condition = {}) {
  return QString(
             "INSERT INTO STALE_FIGURES SELECT %1, %2 FROM %3 ROW%4 WHERE %5%1<>'' AND %2<>'' ON CONFLICT DO NOTHING")
      .arg(number, material, kChangedRows, joined, condition);
}

/// `mark`, `at_once`, `held` and `expressions` know the changed row as `alias`.
void AddWatch(Watch& watch, const QString& alias, QString mark, const QStringList& expressions,
              QStringList at_once = {}, QStringList held = {}) {
  const QRegularExpression column("(?<!\\w)" + alias + R"(\.(\w+))", QRegularExpression::UseUnicodePropertiesOption);
  for (const auto& match : column.globalMatch(mark + " " + expressions.join(u' '))) watch.columns << match.captured(1);
  if (at_once.isEmpty()) at_once = {mark};
  if (held.isEmpty()) held = at_once;
  watch.marks << mark.replace(column, "ROW.\\1");
  watch.marks_at_once << at_once.replaceInStrings(column, "ROW.\\1");
  watch.marks_held << held.replaceInStrings(column, "ROW.\\1");
  watch.columns.removeDuplicates();
  watch.marks.removeDuplicates();
  watch.marks_at_once.removeDuplicates();
  watch.marks_held.removeDuplicates();
}

void WatchFlow(Watches& watches, const Flow& flow) {
  const QStringList expressions = {flow.quantity, flow.condition};
  const auto mark_through = [&](const QString& source) {
    return Mark(flow.number, flow.material, " CROSS JOIN " + source, flow.link + " AND ");
  };
  if (flow.head.isEmpty()) return AddWatch(watches[flow.lines], "l", Mark(flow.number, flow.material), expressions);
  AddWatch(watches[flow.lines], "l", mark_through(flow.head + " h"), expressions);
  AddWatch(watches[flow.head], "h", mark_through(flow.lines + " l"), expressions);
}

/// Whether anything at all could count towards a row `t` of the table, whatever the flows' conditions say: a
/// figure that is not 0, or a document of its number and material.
struct Counting {
  /// The tables of a kind of document, and what joins them to the row.
  struct Document {
    QString tables, join;
    /// What the document is numbered by, where an index finds the documents of a number.
    QString indexed_number;
    bool operator==(const Document&) const = default;
  };
  QStringList kept;
  std::vector<Document> documents;

  QString Test() const {
    QStringList tests = kept;
    for (const Document& document : documents)
      tests << "EXISTS (SELECT 1 FROM " + document.tables + " WHERE " + document.join + ")";
    return "(" + tests.join(" OR ") + ")";
  }
};

/// Whether an index of the table begins with these columns, in any order.
bool IsIndexed(const QString& table, QStringList columns) {
  const auto same = [](QStringList one, QStringList other) {
    std::ranges::sort(one);
    std::ranges::sort(other);
    return one == other;
  };
  // An index of some rows only cannot find any row.
  return std::ranges::any_of(FindTable(table)->indexes, [&](const QString& index) {
    return !index.contains(TableDefinition::kIndexCondition) &&
           same(index.split(u',').first(std::min(columns.size(), index.count(u',') + 1)), columns);
  });
}

/// The column of `alias.column`.
QString ColumnOf(const QString& expression) { return expression.section(u'.', 1); }

Counting CountingOf(const CountedTable& table) {
  Counting counting;
  for (const Figure& figure : table.figures) counting.kept << "ISNULL(t." + figure.column + ",1)<>0";
  counting.kept.removeDuplicates();
  const bool finds_rows = IsIndexed(table.name, {table.number, table.material});
  for (const Figure& figure : table.figures) {
    for (const Flows* flows : {&figure.flows, &figure.earmarked}) {
      for (const Flow& flow : *flows) {
        const auto joined = flow.head.isEmpty()
                                ? std::pair(flow.lines + " l", QString())
                                : std::pair(flow.head + " h CROSS JOIN " + flow.lines + " l", flow.link + " AND ");
        const QString numbered = flow.number.startsWith("h.") ? flow.head : flow.lines;
        // A head finds its lines by the first side of the link.
        const bool finds_documents =
            IsIndexed(numbered, {ColumnOf(flow.number)}) &&
            (flow.head.isEmpty() || IsIndexed(flow.lines, {ColumnOf(flow.link.section(u'=', 0, 0))}));
        const Counting::Document document{
            joined.first,
            QString("%1%2=t.%3 AND %4=t.%5")
                .arg(joined.second, flow.number, table.number, flow.material, table.material),
            finds_rows && finds_documents ? flow.number : QString()};
        if (!std::ranges::count(counting.documents, document)) counting.documents.push_back(document);
      }
    }
  }
  return counting;
}

/// SQLite runs a trigger for each row. So the marks of the rows that our connections insert into a table of
/// an identity key wait until the batch ends, and are then made for all of them at once: the rows after the
/// last ID noted at its beginning. A row given a lower ID is marked as it comes.
constexpr char kLastIds[] = "LAST_IDS";
constexpr char kBeginBatch[] = "BEGIN_BATCH";
constexpr char kEndBatch[] = "END_BATCH";
/// The numbers of the rows that came in during a batch, by table.
constexpr char kHeldNumbers[] = "HELD_NUMBERS";

/// Notes the numbers of the changed rows of the table.
QString HoldNumbers(const QString& table, const QString& number) {
  return QString("INSERT INTO %1 SELECT DISTINCT '%2', ROW.%3 FROM %4 ROW WHERE ROW.%3<>'' ON CONFLICT DO NOTHING")
      .arg(kHeldNumbers, table, number, kChangedRows);
}

/// The mark of the rows `t` of the table that came in during a batch, through the documents of their numbers.
QString MarkByNumbers(const CountedTable& table, const Counting::Document& document) {
  return QString(
             "INSERT INTO STALE_FIGURES SELECT t.%2, t.%3 FROM %4 n CROSS JOIN %5 CROSS JOIN %1 ROW WHERE "
             "n.表名='%1' AND %6=n.单号 AND %7 AND t.ID>(SELECT 末号 FROM %8 WHERE 表名='%1') AND t.%2<>'' AND "
             "t.%3<>'' ON CONFLICT DO NOTHING")
      .arg(table.name, table.number, table.material, kHeldNumbers, document.tables, document.indexed_number,
           document.join, kLastIds);
}

Watches WatchesOf(const std::vector<CountedTable>& tables) {
  Watches watches;
  for (const CountedTable& table : tables) {
    // A row that nothing counts towards, and whose figures are 0, changes no figure: saves that rewrite
    // many such rows would otherwise recount them all.
    const Counting counting = CountingOf(table);
    const QString number = "t." + table.number, material = "t." + table.material;
    QStringList at_once = {Mark(number, material, {}, "(" + counting.kept.join(" OR ") + ") AND ")};
    QStringList held = at_once;
    // The rows come first: on SQLite a join would otherwise read a large table of documents at every batch's end.
    // The rows that a batch brought, though, are many to each number: their numbers find the documents, and these
    // the rows.
    for (const Counting::Document& document : counting.documents) {
      at_once << Mark(number, material, " CROSS JOIN " + document.tables, document.join + " AND ");
      held << (document.indexed_number.isEmpty() ? at_once.last() : MarkByNumbers(table, document));
    }
    if (held != at_once) held.prepend(HoldNumbers(table.name, table.number));
    for (const Figure& figure : table.figures) {
      AddWatch(watches[table.name], "t", Mark(number, material, {}, counting.Test() + " AND "),
               {"t." + figure.column, figure.room, figure.rows, figure.earmark}, at_once, held);
      for (const Flow& flow : figure.flows) WatchFlow(watches, flow);
      for (const Flow& flow : figure.earmarked) WatchFlow(watches, flow);
    }
  }
  return watches;
}

// ---- Inserts held back

/// The marks of rows inserted into each table, for the tables whose marks wait.
using HeldInserts = std::map<QString, QStringList>;

bool MayHoldInserts(Connection& database, const QString& table) {
  return database.GetEngine() == Engine::kSqlite && FindTable(table)->Key() == QStringList{"ID"};
}

/// The mark of the changed rows for the rows after the last ID: the table itself, whose rows SQLite then reads
/// only as far as the mark needs, where it would copy every column of a subquery's.
QString MarkOfRowsAfterLastId(QString mark, const QString& table) {
  const QString rows = QString(kChangedRows) + " ROW";
  const qsizetype at = mark.indexOf(rows);
  if (at < 0) return mark;
  mark.replace(at, rows.size(), table + " ROW");
  const qsizetype where = mark.indexOf(" WHERE ", at);
  return mark.insert(where + qstrlen(" WHERE "),
                     QString("ROW.ID>(SELECT 末号 FROM %2 WHERE 表名='%1') AND ").arg(table, kLastIds));
}

QString IsNotHeld(const QString& table) {
  return QString("NOT EXISTS (SELECT 1 FROM %2 n WHERE n.表名='%1' AND n.末号<NEW.ID)").arg(table, kLastIds);
}

/// Our batches begin and end with these where inserts are held.
std::vector<Trigger> CreateBatchRoutines(Connection& database, const HeldInserts& held) {
  if (held.empty()) return {};
  database.Execute(Sql("CREATE TABLE " + QString(kLastIds) + " (表名 varchar PRIMARY KEY, 末号 int)"));
  database.Execute(
      Sql("CREATE TABLE " + QString(kHeldNumbers) + " (表名 varchar, 单号 varchar, PRIMARY KEY (表名, 单号))"));
  QStringList begin = {kHold}, end;
  for (const auto& [table, marks] : held) {
    begin << QString("INSERT INTO %2 SELECT '%1', ISNULL(MAX(ID),0) FROM %1").arg(table, kLastIds);
    for (const QString& mark : marks) end << MarkOfRowsAfterLastId(mark, table);
  }
  end << "DELETE FROM " + QString(kLastIds) << "DELETE FROM " + QString(kHeldNumbers)
      << "INSERT INTO RECOUNT_FIGURES VALUES (1)";
  return {Routine(database, kBeginBatch, begin), Routine(database, kEndBatch, end)};
}

/// Saves insert and delete many rows at a time, which are marked all at once where the engine can.
Trigger Watcher(const QString& name, const QString& table, Trigger::Event event, const Watch& watch,
                HeldInserts* held = nullptr) {
  using enum Trigger::Event;
  Trigger trigger{.name = table + "_" + name, .table = table, .event = event, .for_all_rows = event != kUpdate};
  if (held) {
    trigger.for_all_rows = false;
    trigger.condition = IsNotHeld(table);
    (*held)[table] << watch.marks_held;
    (*held)[table].removeDuplicates();
  }
  if (event == kUpdate) trigger.columns = watch.columns;
  if (event != kInsert)
    trigger.statements << QStringList(watch.marks).replaceInStrings(kChangedRows, Trigger::kOldRows);
  if (event != kDelete)
    trigger.statements << QStringList(watch.marks).replaceInStrings(kChangedRows, Trigger::kNewRows);
  trigger.statements << CallIf("RECOUNT_FIGURES", "NOT EXISTS (SELECT 1 FROM RECOUNT_HELD)");
  return trigger;
}

void AddWatchers(std::vector<Trigger>& triggers, const QString& table, const Watch& watch, HeldInserts* held) {
  using enum Trigger::Event;
  // Figures get a trigger of their own, since SQLite does not fire one that is already running.
  Watch entered{watch.marks}, kept{watch.marks};
  for (const QString& column : watch.columns)
    (FindTable(table)->columns.contains(" " + column + ":k") ? kept : entered).columns << column;
  triggers.push_back(Watcher("INSERTED", table, kInsert, watch, held));
  triggers.push_back(Watcher("DELETED", table, kDelete, watch));
  triggers.push_back(Watcher("UPDATED", table, kUpdate, entered));
  if (!kept.columns.isEmpty()) triggers.push_back(Watcher("RECOUNTED", table, kUpdate, kept));
}

/// The issues of the product of each row.
Watch ProductWatch(const QString& condition) {
  Watch watch{.columns = {"订单号", "成品编号"}};
  for (const Flow& flow : Issues("h.订单号")) {
    watch.marks << Mark(flow.number, flow.material, " CROSS JOIN " + flow.head + " h CROSS JOIN " + flow.lines + " l",
                        flow.link + " AND h.订单号=ROW.订单号 AND h.产品编号=ROW.成品编号 AND " + condition);
  }
  watch.marks_at_once = watch.marks_held = watch.marks;
  return watch;
}

/// The issues of the products whose rows of level 0 came; those that a batch brought are found through their
/// orders' slips.
Watch ProductCame() {
  Watch watch = ProductWatch("ROW.层级=0 AND ");
  watch.marks_held = {HoldNumbers("MRP_SGLBOM_B", "订单号")};
  for (const Flow& flow : Issues("h.订单号")) {
    watch.marks_held << QString(
                            "INSERT INTO STALE_FIGURES SELECT h.订单号, %1 FROM %2 n CROSS JOIN %3 h CROSS JOIN %4 l "
                            "WHERE n.表名='MRP_SGLBOM_B' AND h.订单号=n.单号 AND EXISTS (SELECT 1 FROM MRP_SGLBOM_B x "
                            "WHERE x.订单号=h.订单号 AND x.成品编号=h.产品编号 AND x.层级=0 AND x.ID>(SELECT 末号 FROM "
                            "%5 WHERE 表名='MRP_SGLBOM_B')) AND %6 AND h.订单号<>'' AND %1<>'' ON CONFLICT DO NOTHING")
                            .arg(flow.material, kHeldNumbers, flow.head, flow.lines, kLastIds, flow.link);
  }
  return watch;
}

/// Whether an issue is earmarked depends on its product being in the order's tree at all.
void AddProductWatchers(std::vector<Trigger>& triggers, HeldInserts* held) {
  using enum Trigger::Event;
  triggers.push_back(Watcher("PRODUCT_CAME", "MRP_SGLBOM_B", kInsert, ProductCame(), held));
  triggers.push_back(Watcher("PRODUCT_CHANGED", "MRP_SGLBOM_B", kUpdate, ProductWatch({})));
  // The product goes with its last row, which need not be the one of level 0. SQLite asks after each row,
  // PostgreSQL once all of a statement's have gone.
  triggers.push_back(Watcher(
      "PRODUCT_WENT", "MRP_SGLBOM_B", kDelete,
      ProductWatch(
          "NOT EXISTS (SELECT 1 FROM MRP_SGLBOM_B x WHERE x.订单号=ROW.订单号 AND x.成品编号=ROW.成品编号) AND ")));
}

/// On SQLite each trigger of an insert costs every row a call, even where its condition holds the row back. So
/// the triggers that hold a table's inserts become one, which asks once and then calls the recount once.
void JoinHeldInserts(std::vector<Trigger>& triggers) {
  for (auto first = triggers.begin(); first != triggers.end(); ++first) {
    if (first->event != Trigger::Event::kInsert || first->condition.isEmpty()) continue;
    for (auto other = std::next(first); other != triggers.end();) {
      if (other->event != first->event || other->table != first->table || other->condition != first->condition) {
        ++other;
        continue;
      }
      first->statements.removeLast();  // the call of the recount, which the other one ends with too
      first->statements << other->statements;
      other = triggers.erase(other);
    }
  }
}

/// Every insert trigger of these waits while a batch is open, and what their delete triggers mark can be marked
/// for all of a delete's rows at once. A product's issues are marked then even where other rows keep the product,
/// which only recounts them once more.
Connection::Batching HeldBatching(Connection& database) {
  Connection::Batching batching{Sql(QString("INSERT INTO %1 VALUES (1)").arg(kBeginBatch)),
                                Sql(QString("INSERT INTO %1 VALUES (1)").arg(kEndBatch))};
  for (const auto& [table, watch] : WatchesOf(CountedTables())) {
    if (!MayHoldInserts(database, table)) continue;
    batching.inserts_held << table;
    batching.marks_of_deletes[table] = watch.marks_at_once;
  }
  if (batching.marks_of_deletes.contains("MRP_SGLBOM_B"))
    batching.marks_of_deletes["MRP_SGLBOM_B"] << ProductWatch({}).marks_at_once;
  return batching;
}

/// The rows that came in during a batch are marked where a figure of theirs is not 0, which new rows seldom have: an
/// index of the rows whose figures are not 0, by identity, finds those without reading the others. It holds the same
/// condition as the mark, so that the engine knows it for one.
void IndexRowsWithFigures(Connection& database, const std::vector<CountedTable>& tables) {
  for (const CountedTable& table : tables) {
    if (!MayHoldInserts(database, table.name)) continue;
    const QString id = FindTable(table.name)->Key()[0];
    static const QRegularExpression row(R"((?<!\w)t\.)");
    const QString figures_kept = CountingOf(table).kept.join(" OR ").remove(row);
    database.Execute(Sql(QString("CREATE INDEX %1_KEPT ON %1 (%2,%3,%4) WHERE %5")
                             .arg(table.name, id, table.number, table.material, figures_kept)));
  }
}

}  // namespace

void CreateFigures(Connection& database) {
  database.Execute("CREATE TABLE STALE_FIGURES (单号 varchar, 物料 varchar, PRIMARY KEY (单号, 物料))");
  database.Execute("CREATE TABLE RECOUNT_HELD (held int PRIMARY KEY)");
  const std::vector<CountedTable> tables = CountedTables();
  std::vector<Trigger> triggers = CreateRoutines(database, tables);
  HeldInserts held;
  const auto held_in = [&](const QString& table) { return MayHoldInserts(database, table) ? &held : nullptr; };
  for (const auto& [table, watch] : WatchesOf(tables)) AddWatchers(triggers, table, watch, held_in(table));
  AddProductWatchers(triggers, held_in("MRP_SGLBOM_B"));
  std::ranges::move(CreateBatchRoutines(database, held), std::back_inserter(triggers));
  IndexRowsWithFigures(database, tables);
  JoinHeldInserts(triggers);
  database.CreateTriggers(triggers);
}

void RecountInBatches(Connection& database) {
  // A database laid before inserts were held marks every row as it comes.
  if (database.HasTable(kBeginBatch)) {
    database.DefineBatching(HeldBatching(database));
  } else {
    database.DefineBatching({kHold, "INSERT INTO RECOUNT_FIGURES VALUES (1)"});
  }
}

}  // namespace pelmora

// A planner's first day with the built program: on a display of its own, worked only by keys and clicks from
// outside, as a person works it, and judged by what it leaves in the database.
#include <gmock/gmock.h>

#include <QProcess>
#include <QTest>
#include <map>

#include "platform/core/files.h"
#include "support/database.h"

namespace pelmora {
namespace {

/// A point in the main window, from its top left corner, at the size it opens with on a 1366×768 screen.
struct Place {
  int x, y;
};
constexpr Place kOrderAnalysisTile{763, 338};
constexpr Place kSaveButton{275, 89};
constexpr Place kAnalyseButton{279, 633};
constexpr Place kPurchasePage{552, 219};
constexpr Place kMakePurchaseOrdersButton{280, 633};
constexpr Place kManufacturingOrderItem{50, 203};
constexpr Place kRequisitionItem{66, 316};
constexpr Place kReceiptItem{66, 394};
// The head of the manufacturing order and of the requisition.
constexpr Place kSourceNumberField{610, 177};
constexpr Place kProductField{860, 177};
constexpr Place kQuantityField{370, 209};
constexpr Place kOrderNumberField{610, 177};
constexpr Place kFetchButton{654, 89};
constexpr Place kFirstCell{260, 240};

// Every wait ends as soon as what it waits for is there, or the program has stopped. The limit is for a program
// that hangs, and must be far above what a step takes on a busy machine, where the built program may take tens of
// seconds to start or to save.
constexpr int kPatienceMs = 180'000;
constexpr int kScreenAttempts = 5;

/// This process's surroundings, on `display`.
QProcessEnvironment OnDisplay(const QString& display) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("DISPLAY", display);
  environment.insert("QT_QPA_PLATFORM", "xcb");
  return environment;
}

/// Whether xdotool did on `display` what it was asked; `output` gets what it printed.
bool Xdo(const QString& display, const QStringList& arguments, QString* output = nullptr) {
  QProcess xdo;
  xdo.setProcessEnvironment(OnDisplay(display));
  xdo.start("xdotool", arguments);
  if (!xdo.waitForFinished(kPatienceMs) || xdo.exitCode() != 0) return false;
  if (output) *output = QString::fromUtf8(xdo.readAllStandardOutput()).trimmed();
  return true;
}

/// A program that is ended with its owner, also when a check has failed.
class Program {
 public:
  Program(const QString& path, const QStringList& arguments, const QString& display,
          QProcess::ProcessChannelMode channels = QProcess::MergedChannels) {
    process_.setProcessEnvironment(OnDisplay(display));
    process_.setProcessChannelMode(channels);
    process_.start(path, arguments);
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  ~Program() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
    process_.waitForFinished();
  }

  QProcess& Process() { return process_; }
  bool Runs() const { return process_.state() != QProcess::NotRunning; }

 private:
  QProcess process_;
};

/// A screen for this test alone, of the size that the places above are measured on. The server picks a display number
/// that nobody uses; but while other servers start and stop at the same time, a server can give a number on which
/// no client reaches it. Such a screen is given up for another.
class Screen {
 public:
  Screen() {
    for (int attempt = 0; attempt < kScreenAttempts && name_.isEmpty(); ++attempt) {
      server_.emplace("Xvfb",
                      QStringList{"-displayfd", "1", "-screen", "0", "1366x768x24", "-nolisten", "tcp", "-noreset"},
                      QString(), QProcess::SeparateChannels);
      QProcess& server = server_->Process();
      // The number comes once the server listens.
      if (!QTest::qWaitFor([&] { return server.canReadLine() || !server_->Runs(); }, kPatienceMs)) return;
      const QString number = QString::fromLatin1(server.readLine()).trimmed();
      QString size;
      if (!number.isEmpty() && Xdo(u':' + number, {"getdisplaygeometry"}, &size) && size == "1366 768")
        name_ = u':' + number;
      tried_ += QString("Xvfb :%1 %2 %3: %4\n")
                    .arg(number, server_->Runs() ? "runs" : "has stopped", name_.isEmpty() ? "unreachable" : "reached",
                         QString::fromLocal8Bit(server.readAllStandardError()));
    }
  }

  const QString& Name() const { return name_; }
  /// What each server said, and whether it still runs: for a check that finds no screen or no window.
  QString Account() {
    return tried_ + (server_ ? QString::fromLocal8Bit(server_->Process().readAllStandardError()) : QString());
  }

 private:
  std::optional<Program> server_;
  QString name_;
  QString tried_;
};

class ADay : public DatabaseTest<Contents::kEmpty> {
 protected:
  QString PelmoraPath() const { return QCoreApplication::applicationDirPath() + "/pelmora"; }
  QStringList Where() const { return {"--home", HomeFolder(), "--db", Location()}; }

  bool Xdo(const QStringList& arguments, QString* output = nullptr) {
    return pelmora::Xdo(screen_->Name(), arguments, output);
  }
  void Click(Place place) {
    EXPECT_TRUE(
        Xdo({"mousemove", "--window", window_, QString::number(place.x), QString::number(place.y), "click", "1"}));
  }
  void Type(const QString& text) { EXPECT_TRUE(Xdo({"type", "--delay", "15", text})) << text.toStdString(); }
  void Keys(const QString& keys) { EXPECT_TRUE(Xdo({"key", keys})) << keys.toStdString(); }
  /// Clicks a field, replaces what it holds with `text` and leaves it, as a person does.
  void Fill(Place field, const QString& text) {
    Click(field);
    Keys("ctrl+a");
    Type(text);
    Keys("Tab");
  }

  /// Waits until `query` gives `expected`, which the program writes from another process; fails at once when the
  /// program has stopped, with what it said.
  testing::AssertionResult Shows(const Sql& query, const QString& expected) {
    QString rows;
    if (QTest::qWaitFor([&] { return (rows = Rows(query)) == expected || !program_->Runs(); }, kPatienceMs) &&
        rows == expected)
      return testing::AssertionSuccess();
    return testing::AssertionFailure() << query.Render().toStdString() << " gives \"" << rows.toStdString()
                                       << "\", not \"" << expected.toStdString() << "\"; the program "
                                       << (program_->Runs() ? "runs" : "has stopped") << ": "
                                       << program_->Process().readAll().toStdString();
  }

  /// "物料编号|仓库名称" → quantity in stock.
  std::map<QString, double> Stock() {
    std::map<QString, double> stock;
    for (const QString& row : Rows("SELECT 物料编号, 仓库名称, 库存数量 FROM WLKC_VIEW").split("; ")) {
      const qsizetype last = row.lastIndexOf(u'|');
      stock[row.left(last)] = row.mid(last + 1).toDouble();
    }
    return stock;
  }

  /// Starts the program on a screen of its own and waits for its window. A program that finds its screen gone while
  /// it connects is started again on another one; any other end before the window shows fails.
  void Start() {
    QString account;
    for (int attempt = 0; attempt < kScreenAttempts; ++attempt) {
      program_.reset();
      screen_.emplace();
      ASSERT_FALSE(screen_->Name().isEmpty()) << "no screen: " << screen_->Account().toStdString();
      program_.emplace(PelmoraPath(), Where(), screen_->Name());
      const auto shown = [&] {
        return Xdo({"search", "--onlyvisible", "--name", "^Pelmora "}, &window_) && !window_.contains(u'\n');
      };
      const bool ready = QTest::qWaitFor([&] { return !program_->Runs() || shown(); }, kPatienceMs);
      const QString said = QString::fromLocal8Bit(program_->Process().readAll());
      account += said + screen_->Account();
      if (program_->Runs()) {
        ASSERT_TRUE(ready) << "no window: " << account.toStdString();
        return;
      }
      ASSERT_TRUE(said.contains("could not connect to display")) << "the program stopped: " << account.toStdString();
    }
    FAIL() << "no screen that the program could reach: " << account.toStdString();
  }

  std::optional<Screen> screen_;
  std::optional<Program> program_;
  QString window_;
};
ON_BOTH_ENGINES(ADay);

TEST_P(ADay, AnOrderIsAnalysedBoughtMadeIssuedAndReceived) {
  {
    QProcess init;
    init.start(PelmoraPath(), Where() + QStringList{"init", "--sample"});
    ASSERT_TRUE(init.waitForFinished(kPatienceMs));
    ASSERT_EQ(init.exitCode(), 0) << init.readAll().toStdString();
  }
  const std::map<QString, double> opening = Stock();
  ASSERT_NO_FATAL_FAILURE(Start());

  // The order's needs, saved, and bought: one purchase order per supplier, each line what the analysis
  // suggested, and the analysis row marked with its order so it is never bought twice.
  Click(kOrderAnalysisTile);
  Type("SO-1001");
  Keys("Tab");
  Click(kAnalyseButton);
  Click(kSaveButton);
  ASSERT_TRUE(Shows("SELECT COUNT(*) FROM MRPDDB WHERE 订单号='SO-1001'", "1"));
  Click(kPurchasePage);
  Click(kMakePurchaseOrdersButton);
  ASSERT_TRUE(Shows("SELECT COUNT(*) FROM CGDDB WHERE 来源单号='SO-1001'", "4"));
  EXPECT_EQ(Rows("SELECT j.物料编号, j.建议量, j.已下单量, i.数量, c.供应商 FROM MRP_JY_B j"
                 " LEFT JOIN CGDDB c ON c.订单号=j.单据号 AND c.来源单号=j.订单号 AND c.供应商=j.供应商"
                 " LEFT JOIN CGDDB_ITEM i ON i.订单号=c.订单号 AND i.物料编号=j.物料编号"
                 " WHERE j.分析单号='SO-1001' AND COALESCE(j.TAG, '0')='0' AND j.建议量>0 ORDER BY j.物料编号"),
            "YL-206|1000|1000|1000|台州新锐轴承有限公司; YL-303|200|200|200|温州正亮电子有限公司; "
            "YL-404|60|60|60|慈溪恒力五金厂; YL-501|300|300|300|鄞州彩虹包装厂; YL-503|20|20|20|鄞州彩虹包装厂");
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM CGDDB_ITEM i JOIN CGDDB c ON c.订单号=i.订单号 WHERE c.来源单号='SO-1001'"),
            "5");
  // Each prints its supplier's details in full.
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM CGDDB WHERE 来源单号='SO-1001' AND (COALESCE(供应商传真, '')=''"
                 " OR COALESCE(供应商地址, '')='' OR COALESCE(供应商电话, '')='')"),
            "0");

  // Ten fans made for the order: the analysed tree becomes the order's lines, and the head assembly, which the
  // analysis makes by an order of its own, is issued whole rather than by its parts.
  Click(kManufacturingOrderItem);
  Fill(kSourceNumberField, "SO-1001");
  Fill(kProductField, "CP-FS40");
  Fill(kQuantityField, "10");
  Click(kSaveButton);
  ASSERT_TRUE(Shows("SELECT COUNT(*) FROM SCKDB WHERE 来源单号='SO-1001'", "1"));
  const QString order = Rows("SELECT 制令单号 FROM SCKDB WHERE 来源单号='SO-1001'");
  EXPECT_EQ(Rows(Sql("SELECT 来源类型, 来源单号, 产品编号, 制造数量, BOM版本 FROM SCKDB WHERE 制令单号=?", {order})),
            "订单|SO-1001|CP-FS40|10|CP-FS40->A");
  const Sql order_needs("SELECT 物料编号, SUM(总用量) FROM SCKDB_ITEM WHERE 制令单号=? GROUP BY 物料编号 ORDER BY 1",
                        {order});
  EXPECT_THAT(Rows(order_needs).toStdString(),
              testing::AllOf(testing::HasSubstr("BC-JT01|10; "), testing::Not(testing::HasSubstr("YL-407"))));

  // Its materials issued: the requisition takes what the order needs, and stock falls by each line.
  Click(kRequisitionItem);
  Fill(kOrderNumberField, order);
  Click(kFetchButton);
  Click(kSaveButton);
  ASSERT_TRUE(Shows(Sql("SELECT 订单号, 产品编号 FROM CKLLB WHERE 制令单号=?", {order}), "SO-1001|CP-FS40"));
  const QString slip = Rows(Sql("SELECT 领料单号 FROM CKLLB WHERE 制令单号=?", {order}));
  EXPECT_EQ(
      Rows(Sql("SELECT 物料编号, SUM(数量) FROM CKLLB_ITEM WHERE 领料单号=? GROUP BY 物料编号 ORDER BY 1", {slip})),
      Rows(order_needs));
  const std::map<QString, double> issued = Stock();
  const QString lines =
      Rows(Sql("SELECT 物料编号, 仓位, SUM(数量) FROM CKLLB_ITEM WHERE 领料单号=? GROUP BY 物料编号, 仓位", {slip}));
  for (const QString& line : lines.split("; ")) {
    const qsizetype last = line.lastIndexOf(u'|');
    const QString key = line.left(last);
    ASSERT_TRUE(opening.contains(key) && issued.contains(key)) << key.toStdString();
    EXPECT_NEAR(opening.at(key) - issued.at(key), line.mid(last + 1).toDouble(), 1e-6) << key.toStdString();
  }

  // The fans taken into finished stock against the order.
  Click(kReceiptItem);
  Click(kFirstCell);
  Type(order);
  Keys("Tab");
  Click(kSaveButton);
  ASSERT_TRUE(Shows(Sql("SELECT 订单号, 产品编号, 仓位, 数量 FROM CKJCB_ITEM WHERE 制令单号=?", {order}),
                    "SO-1001|CP-FS40|成品仓|10"));
  EXPECT_EQ(Stock().at("CP-FS40|成品仓") - opening.at("CP-FS40|成品仓"), 10);
  EXPECT_EQ(Rows(Sql("SELECT 已生产入库数 FROM SCKDB WHERE 制令单号=?", {order})), "10");
}

}  // namespace
}  // namespace pelmora

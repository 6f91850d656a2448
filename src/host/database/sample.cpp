#include "host/database/sample.h"

#include <QDir>
#include <QRegularExpression>

#include "host/database/csv_import.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

/// "{+14}" is the day two weeks from today.
QString WithDates(QString text) {
  static const QRegularExpression offset(R"(\{([+-]\d+)\})");
  for (auto match = offset.match(text); match.hasMatch(); match = offset.match(text)) {
    text.replace(match.capturedStart(), match.capturedLength(), DateToStr(Today() + match.captured(1).toInt()));
  }
  return text;
}

/// What a form would have copied from the master data.
constexpr const char* kCompletions[] = {
    "UPDATE BOMDB SET 产品名称=m.品名规格, 产品类别=m.类别, 工时=m.标准工时 FROM SPMCB m WHERE m.物料编号=产品编号",
    "UPDATE BOMDB_ITEM SET 子件名称=m.品名规格, 单位=m.计量单位, 基数=1, 成本价=m.成本价, 来源=m.物料来源, "
    "厂商=m.主供应商 FROM SPMCB m "
    "WHERE m.物料编号=子件编号",
    "UPDATE BOMTHB SET 品名规格=m.品名规格 FROM SPMCB m WHERE m.物料编号=替代编号",
    "UPDATE XSDDB_ITEM SET 品名规格=m.品名规格, 单位=m.计量单位 FROM SPMCB m WHERE m.物料编号=产品编号",
    "UPDATE CGDDB_ITEM SET 品名规格=m.品名规格, 单位=m.计量单位, 金额=ROUND(数量*单价,2) FROM SPMCB m WHERE "
    "m.物料编号=CGDDB_ITEM.物料编号",
    "UPDATE CGDDB SET 供应商代码=s.供应商代码, 供应商联系人=s.联系人, 供应商电话=s.电话, 供应商地址=s.地址, "
    "币别=s.币别, 汇率=1, "
    "结算方式=s.结算方式, 采购员=s.采购员 FROM CGGYSB s WHERE s.供应商名=供应商",
    "UPDATE CGDDB SET 原币金额=t.金额, 本位币金额=t.金额 FROM (SELECT 订单号, SUM(金额) AS 金额 FROM CGDDB_ITEM GROUP "
    "BY 订单号) t "
    "WHERE t.订单号=CGDDB.订单号"};

}  // namespace

void AddSampleFactory(Connection& database) {
  for (const QFileInfo& file : QDir(":/resources/sample").entryInfoList(QDir::Files, QDir::Name)) {
    ImportCsv(database, file.fileName(), WithDates(ReadTextFile(file.filePath(), TextEncoding::kUtf8)));
  }
  for (const char* completion : kCompletions) database.Execute(completion);
  for (const QString head : {"BOMDB", "CGDDB", "XSDDB"}) {
    database.Execute(
        Sql("UPDATE " + head + " SET 制单='管理员', 建档时间=" + (head == "BOMDB" ? "生效时间" : "下单时间")));
  }
}

void LaySampleSettings(const QString& home) {
  const QStringList lines = {
      "[ATT]", "cbxDDFX@Text=净需求量", "cbxCGFX@Text=净需求量", "cbxSCFX@Text=净需求量", "cbxFloor@Text=至尾阶", ""};
  for (const char* form : {"fdMPSDan3", "fdDDMrpDan"}) {
    const QString file = home + "/cfg/" + form + ".at2";
    if (!FileExists(file)) WriteTextFile(file, lines.join(kLineBreak), TextEncoding::kGbk);
  }
}

}  // namespace pelmora

#include "host/database/sample.h"

#include <QDir>
#include <QRegularExpression>

#include "host/database/csv_import.h"
#include "platform/core/date_time.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

/// "{+14}" is the day two weeks from today, and "{-3:yymm}" the year and month of three days ago, as a
/// document number made that day begins.
QString WithDates(QString text) {
  static const QRegularExpression offset(R"(\{([+-]\d+)(?::(\w+))?\})");
  for (auto match = offset.match(text); match.hasMatch(); match = offset.match(text)) {
    const TDateTime day = Today() + match.captured(1).toInt();
    const QString picture = match.captured(2);
    text.replace(match.capturedStart(), match.capturedLength(),
                 picture.isEmpty() ? DateToStr(day) : FormatDateTime(picture, day));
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
    "WHERE t.订单号=CGDDB.订单号",
    "UPDATE SCKDB SET 产品名称=m.品名规格, 制造单位=m.计量单位 FROM SPMCB m WHERE m.物料编号=产品编号",
    "UPDATE SCKD2B SET 产品名称=m.品名规格, 制造单位=m.计量单位 FROM SPMCB m WHERE m.物料编号=产品编号",
    "UPDATE SCKD4B SET 产品名称=m.品名规格, 制造单位=m.计量单位 FROM SPMCB m WHERE m.物料编号=产品编号",
    "UPDATE SPFLOWB SET 品名规格=m.品名规格, 单位=m.计量单位 FROM SPMCB m WHERE m.物料编号=产品编号",
    "UPDATE SCKDB_ITEM SET 成本单价=m.成本价 FROM SPMCB m WHERE m.物料编号=SCKDB_ITEM.物料编号",
    "UPDATE CKJCB_ITEM SET 成本单价=m.成本价, 成本金额=ROUND(数量*m.成本价,2) FROM SPMCB m WHERE "
    "m.物料编号=产品编号",
    "UPDATE CGSGB_ITEM SET 单价=m.参考进价, 金额=ROUND(实际数量*m.参考进价,2) FROM SPMCB m WHERE "
    "m.物料编号=CGSGB_ITEM.物料编号",
    "UPDATE CGSGB SET 供应商代码=s.供应商代码, 供应商联系人=s.联系人, 供应商电话=s.电话, 供应商地址=s.地址, "
    "币别=s.币别, 汇率=1 FROM CGGYSB s WHERE s.供应商名=供应商",
    "UPDATE SCTZB SET 客户代码=c.客户代码, 客户地址=c.地址, 客户联系人=c.联系人, 客户电话=c.电话, 币别=c.币别, "
    "汇率=r.汇率 FROM XSKHB c JOIN STBZB r ON r.货币符号=c.币别 WHERE c.客户名=客户"};

/// The lines that name a material by its code alone, and the slips among them that cost it.
constexpr struct {
  const char *table, *material;
  bool priced;
} kMaterialLines[] = {
    {"SCKDB_ITEM", "物料编号", false},  {"SCKD2B_ITEM", "物料编号", false}, {"SCKD4B_ITEM", "物料编号", false},
    {"SCKD3B_ITEM", "产品编号", false}, {"CKLLB_ITEM", "物料编号", true},   {"CKBLB_ITEM", "物料编号", true},
    {"CKTLB_ITEM", "物料编号", true},   {"CKJCB_ITEM", "产品编号", false},  {"CKZLB_ITEM", "物料编号", false},
    {"CGSGB_ITEM", "物料编号", false},  {"SCTZB_ITEM", "产品编号", false},  {"SCJFDDB_ITEM", "产品编号", false}};

/// Each document's head and the column of its date.
constexpr std::pair<const char*, const char*> kHeads[] = {
    {"BOMDB", "生效时间"},  {"CGDDB", "下单时间"},  {"XSDDB", "下单时间"},  {"SCKDB", "开工时间"},
    {"SCKD2B", "组装时间"}, {"SCKD4B", "折卸时间"}, {"SCKD3B", "开工时间"}, {"CKLLB", "领料时间"},
    {"CKBLB", "领料时间"},  {"CKTLB", "退料时间"},  {"CKJCB", "入库时间"},  {"CKZLB", "占料时间"},
    {"CGSGB", "申购时间"},  {"SCTZB", "下单时间"},  {"SCCHPCB", "日期"},    {"SPFLOWB", "时间"},
    {"SCJFDDB", "下单时间"}};

}  // namespace

void AddSampleFactory(Connection& database) {
  for (const QFileInfo& file : QDir(":/resources/sample").entryInfoList(QDir::Files, QDir::Name)) {
    ImportCsv(database, file.fileName(), WithDates(ReadTextFile(file.filePath(), TextEncoding::kUtf8)));
  }
  for (const char* completion : kCompletions) database.Execute(completion);
  for (const auto& [table, material, priced] : kMaterialLines) {
    const QString line(table);
    database.Execute(Sql("UPDATE " + line + " SET 品名规格=m.品名规格, 单位=m.计量单位" +
                         (priced ? ", 单价=m.成本价, 金额=ROUND(数量*m.成本价,2)" : "") +
                         " FROM SPMCB m WHERE m.物料编号=" + line + "." + material));
  }
  for (const auto& [head, date] : kHeads) {
    database.Execute(Sql(QString("UPDATE %1 SET 制单='管理员', 建档时间=%2").arg(head, date)));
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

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

/// Each document's head and the column of its date.
constexpr std::pair<const char*, const char*> kHeads[] = {
    {"BOMDB", "生效时间"},  {"CGDDB", "下单时间"},  {"XSDDB", "下单时间"},  {"SCKDB", "开工时间"},
    {"SCKD2B", "组装时间"}, {"SCKD4B", "折卸时间"}, {"SCKD3B", "开工时间"}, {"CKLLB", "领料时间"},
    {"CKBLB", "领料时间"},  {"CKTLB", "退料时间"},  {"CKJCB", "入库时间"},  {"CKZLB", "占料时间"},
    {"CGSGB", "申购时间"},  {"SCTZB", "下单时间"},  {"SCCHPCB", "日期"},    {"SPFLOWB", "时间"},
    {"SCJFDDB", "下单时间"}};

}  // namespace

void AddSampleFactory(Connection& database) {
  std::vector<ImportCount> counts;
  for (const QFileInfo& file : QDir(":/resources/sample").entryInfoList(QDir::Files, QDir::Name)) {
    counts.push_back(
        ImportCsv(database, file.fileName(), WithDates(ReadTextFile(file.filePath(), TextEncoding::kUtf8))));
  }
  // The sample is what a factory copies for its own import, so it keeps the same rules.
  CheckCodes(database, counts);
  CompleteFromMasterData(database);
  for (const auto& [head, date] : kHeads) {
    database.Execute(Sql(QString("UPDATE %1 SET 制单='管理员', 建档时间=%2").arg(head, date)));
  }
}

void LaySampleSettings(const QString& home) {
  const QStringList lines = {
      "[ATT]", "cbxDDFX@Text=净需求量", "cbxCGFX@Text=净需求量", "cbxSCFX@Text=净需求量", "cbxFloor@Text=至尾阶", ""};
  for (const char* form : {"fdMPSDan3", "fdDDMrpDan"}) {
    const QString file = home + "/cfg/" + form + ".at2";
    if (!FileExists(file)) WriteTextFile(file, lines.join(kLineBreak), TextEncoding::kGbk, MissingFolders::kMake);
  }
}

}  // namespace pelmora

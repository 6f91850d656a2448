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

}  // namespace

void AddSampleFactory(Connection& database) {
  for (const QFileInfo& file : QDir(":/resources/sample").entryInfoList(QDir::Files, QDir::Name)) {
    ImportCsv(database, file.fileName(), WithDates(ReadTextFile(file.filePath(), TextEncoding::kUtf8)));
  }
  CompleteFromMasterData(database);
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

#include <signal.h>
#include <sys/stat.h>
#include <xlsxwriter.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <random>
#include <thread>

#include "platform/core/date_time.h"
#include "platform/workbook/template_workbook.h"
#include "support/printers.h"
#include "support/workbooks.h"

namespace pelmora {
namespace {

using testing::HasSubstr;

TEST(Workbook, KeepsTextsNumbersAndDatesApart) {
  const QList<Variant> values = {"007",
                                 "=1+1",
                                 " <螺丝> & \"x\"",
                                 12.5,
                                 -3,
                                 Variant::FromDate(EncodeDate(2025, 3, 3)),
                                 Variant::FromDate(EncodeDate(2025, 3, 3) + 0.5)};
  SheetWriter writer;
  for (int col = 0; col < values.size(); ++col) writer.Write(2, col, values[col]);
  writer.Save(HomePath("named wrongly.xls"));

  const Sheet sheet = ReadFirstSheet(HomePath("named wrongly.xls"));
  EXPECT_EQ(sheet.RowCount(), 3);
  for (int col = 0; col < values.size(); ++col) {
    EXPECT_EQ(sheet.At(2, col).ToText(), values[col].ToText());
    EXPECT_EQ(sheet.At(2, col).IsNumber(), values[col].IsNumber()) << col;
  }
}

TEST(Workbook, ReadsTheBinaryFormatButTakesNoTemplateOfIt) {
  const QString file = HomePath("old.xlsx");
  WriteFile(file, ReadFile(":/resources/materials.xls"));
  EXPECT_EQ(SheetText(file), "物料编号|数量|日期; 007|12.5|2025-03-03; 螺丝|3|");
  EXPECT_THROW(TemplateWorkbook{file}, EWorkbookError);
}

TEST(Workbook, RefusesForeignAndCutFilesAndSurvivesDamagedOnes) {
  const QString file = HomePath("bad");
  const QByteArray zipped = ReadFile(WorkbookOf("a|b; 1|2"));
  const QByteArray binary = ReadFile(":/resources/materials.xls");
  for (const QByteArray& content : {QByteArray(), QByteArray("a,b\n1,2\n"), zipped.left(zipped.size() / 2),
                                    binary.left(700), binary.left(118) + QByteArray(1050, '\xFF') + binary.mid(118)}) {
    WriteFile(file, content);
    EXPECT_THROW(ReadFirstSheet(file), EWorkbookError) << content.size();
    EXPECT_THROW(TemplateWorkbook{file}, EWorkbookError) << content.size();
  }

  std::mt19937 random(1);
  QStringList crashed;
  for (int round = 0; round < 400; ++round) {
    QByteArray content = round % 2 ? zipped : binary;
    for (int i = 0; i < 4; ++i) content[random() % content.size()] = char(random());
    WriteFile(file, content);
    try {
      ReadFirstSheet(file);
    } catch (const EReaderDied&) {
      crashed << QString("crash-xls-%1").arg(round);
      WriteFile(crashed.back(), content);
    } catch (const EWorkbookError&) {
      // Either outcome is sound; a crash or a hang is not, also of the reader's own process.
    }
  }
  EXPECT_EQ(crashed, QStringList()) << "kept in the current folder";
}

// The reader of an .xls file reads a pipe here, and waits in it for a writer until the test kills it.
TEST(Workbook, TellsAReaderProcessThatDiedFromADamagedFile) {
  const QString path = HomePath("pipe.xls");
  ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  std::thread killer([&] {
    QFile pipe(path);
    if (pipe.open(QIODevice::WriteOnly)) pipe.write("\xD0\xCF\x11\xE0", 4);
    pipe.close();
    for (const QDeadlineTimer patience(20000); !patience.hasExpired(); QThread::msleep(5)) {
      for (const QString& thread : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children("/proc/self/task/" + thread + "/children");
        children.open(QIODevice::ReadOnly);
        if (const int child = children.readAll().trimmed().split(' ').value(0).toInt(); child > 0)
          return void(kill(child, SIGKILL));
      }
    }
  });
  EXPECT_THROW(ReadFirstSheet(path), EReaderDied);
  killer.join();
}

TEST(TemplateWorkbook, RepeatsARowWithItsFormulaMergeAndHeight) {
  const QString file = HomePath("template.xlsx");
  lxw_workbook* book = workbook_new(file.toUtf8());
  lxw_worksheet* sheet = workbook_add_worksheet(book, "订 单");
  worksheet_set_row(sheet, 1, 33, nullptr);
  worksheet_merge_range(sheet, 1, 0, 1, 1, "[品名]", workbook_add_format(book));
  worksheet_write_formula(sheet, 1, 3, "=C2*$E$1", nullptr);
  workbook_define_name(book, "gridline", "='订 单'!$A$2:$D$2");
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

  TemplateWorkbook filled(file);
  ASSERT_EQ(filled.Names().size(), 1);
  EXPECT_EQ(filled.TextAt({0, 1}), "[品名]");
  filled.RepeatRow(filled.Names()[0].second, 2);
  filled.Write({0, 3}, "=螺丝");
  filled.Write({2, 3}, 2.5);
  filled.Save(file);

  EXPECT_EQ(ReadFirstSheet(file).At(3, 0).ToText(), "=螺丝");
  EXPECT_TRUE(ReadFirstSheet(file).At(3, 2).IsNumber());
  const QByteArray xml = Package(file).Bytes("xl/worksheets/sheet1.xml");
  EXPECT_THAT(xml.toStdString(), testing::AllOf(HasSubstr("C4*$E$1"), HasSubstr("\"A4:B4\"")));
  EXPECT_EQ(xml.count("ht=\"33\""), 3);
}

}  // namespace
}  // namespace pelmora

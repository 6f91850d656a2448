/*
 * Writes small workbooks and reads them back, then hands the reader files that are misnamed, cut,
 * damaged or patched byte by byte. The binary fixture is changed at fixed offsets and also wrapped
 * into a compound file built here, so that both ways of storing its stream are read. Binary files
 * are read in a process of their own, which is why EReaderDied is told apart from EWorkbookError.
 * The pipe test relies on POSIX calls and on /proc of Linux.
 */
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
  // 007 and =1+1 look like a number and a formula but have to stay texts. The last two values are
  // one date at midnight and at noon, 0.5 being half a day.
  const QList<Variant> values = {"007",
                                 "=1+1",
                                 " <螺丝> & \"x\"",
                                 12.5,
                                 -3,
                                 Variant::FromDate(EncodeDate(2025, 3, 3)),
                                 Variant::FromDate(EncodeDate(2025, 3, 3) + 0.5)};
  SheetWriter writer;
  // Row 2 is the third one; the two empty rows above it still count, hence the RowCount of 3.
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
  // Binary content under an .xlsx name, so the reader has to go by the content and not by the
  // ending.
  WriteFile(file, ReadFile(":/resources/materials.xls"));
  EXPECT_EQ(SheetText(file), "物料编号|数量|日期; 007|12.5|2025-03-03; 螺丝|3|");
  EXPECT_THROW(TemplateWorkbook{file}, EWorkbookError);
}

/// The workbook stream `book`, padded to `size`, alone in a compound file of 512-byte sectors: 0 holds the
/// allocation table, 1 the directory and the others the stream, which is no small stream then.
QByteArray CompoundFileOf(QByteArray book, qsizetype size) {
  constexpr qsizetype kSector = 512;
  // kEnd closes a chain of sectors; kNone stands for a free sector or, in the directory, for no
  // entry.
  constexpr quint32 kEnd = 0xFFFFFFFE, kNone = 0xFFFFFFFF;
  // Writes the lowest byte first, so 0xFFFE in two bytes becomes FE FF.
  const auto put = [](QByteArray& bytes, qsizetype at, quint32 word, int width = 4) {
    for (int i = 0; i < width; ++i) bytes[at + i] = char(word >> (8 * i));
  };
  // size must not be below the length of book. These zeros belong to the stream, while those added
  // next only fill its last sector: 9000 bytes need 18 sectors, 9216 bytes, so 216 are filler.
  book.append(QByteArray(size - book.size(), '\0'));
  const qsizetype sectors = (size + kSector - 1) / kSector;
  book.append(QByteArray(sectors * kSector - size, '\0'));
  // The FF bytes left behind 0x4C mark the unused slots for further table sectors as free.
  QByteArray header(kSector, '\xFF');
  header.replace(0, 0x4C, QByteArray(0x4C, '\0'));
  header.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
  // Offset, value and width of each header field. The sector sizes are given as powers of two, 9
  // for 512 bytes and 6 for 64. Streams below 4096 bytes would count as small and need a table of
  // their own, which this file declares absent with kEnd at 0x3C.
  for (const auto& [at, word, width] : std::initializer_list<std::tuple<qsizetype, quint32, int>>{{0x18, 0x3E, 2},
                                                                                                  {0x1A, 3, 2},
                                                                                                  {0x1C, 0xFFFE, 2},
                                                                                                  {0x1E, 9, 2},
                                                                                                  {0x20, 6, 2},
                                                                                                  {0x2C, 1, 4},
                                                                                                  {0x30, 1, 4},
                                                                                                  {0x38, 4096, 4},
                                                                                                  {0x3C, kEnd, 4},
                                                                                                  {0x44, kEnd, 4},
                                                                                                  {0x4C, 0, 4}})
    put(header, at, word, width);
  QByteArray table(kSector, '\xFF');
  // Sector 0 is marked as holding the table itself, and the directory in sector 1 is a chain of
  // one.
  put(table, 0, 0xFFFFFFFD);
  put(table, 4, kEnd);
  // Part i of the stream lies in sector 2 + i and points to 3 + i. With 18 parts, entries 2 to 18
  // hold 3 to 19, and entry 19 ends the chain. The one table sector has 128 entries, so the stream
  // may fill at most 126 sectors.
  for (qsizetype i = 0; i < sectors; ++i) put(table, (2 + i) * 4, i + 1 < sectors ? quint32(3 + i) : kEnd);
  QByteArray directory(kSector, '\0');
  const auto entry = [&](int index, const QString& name, char type, quint32 start, quint32 bytes, quint32 child) {
    const qsizetype at = index * 128;
    for (int i = 0; i < name.size(); ++i) put(directory, at + 2 * i, name[i].unicode(), 2);
    // The name's length in bytes, with its closing zero character: Workbook gives 2 * 8 + 2 = 18.
    put(directory, at + 0x40, quint32(2 * name.size() + 2), 2);
    directory[at + 0x42] = type;
    directory[at + 0x43] = 1;
    for (const qsizetype sibling : {0x44, 0x48}) put(directory, at + sibling, kNone);
    put(directory, at + 0x4C, child);
    put(directory, at + 0x74, start);
    put(directory, at + 0x78, bytes);
  };
  // The root has no data of its own, only entry 1 as its child; that stream begins in sector 2.
  entry(0, "Root Entry", 5, kEnd, 0, 1);
  entry(1, "Workbook", 2, 2, quint32(size), kNone);
  // The order has to match the sector numbers used above, which count from the end of the header.
  return header + table + directory + book;
}

TEST(Workbook, ReadsAnErrorCellOfTheBinaryFormatAsTheErrorItHolds) {
  // The workbook stream lies in a row, and its sheet's last two records are the text 螺丝 in A3 and the number 3 in B3.
  const QByteArray binary = ReadFile(":/resources/materials.xls");
  constexpr qsizetype kBook = 2048, kBookSize = 2020, kLastCells = 3884;
  // The stream must begin with record 0x0809 and end with the empty record 0x000A. If the fixture
  // ever changes, the test stops here instead of patching the wrong bytes.
  ASSERT_EQ(binary.mid(kBook, 2).toHex() + binary.mid(kBook + kBookSize - 4, 4).toHex(), "09080a000000");
  ASSERT_EQ(binary.mid(kLastCells, 28).toHex(),
            "fd000a0002000000150004000000"
            "7e020a00020001000f000e000000");
  // Each replacement is again 28 bytes long, so the offsets behind it stay right. In 2a01 the
  // second byte flags an error code, while 0100 is the truth value TRUE, read as 1. The formula
  // record takes all 28 bytes, so A3 is gone and its row begins with an empty cell.
  const struct {
    const char *cells, *text;
  } cases[] = {// B3 holds #N/A, or TRUE, as a cell of its own.
               {"fd000a0002000000150004000000"
                "05020a00020001000f002a010000",
                "螺丝|#N/A|"},
               {"fd000a0002000000150004000000"
                "05020a00020001000f0001000000",
                "螺丝|1|"},
               // B3 is a formula whose last value was #DIV/0!.
               {"06001800020001000f000200070000 00ffff0000000000000200"
                "1c07",
                "|#DIV/0!|"}};
  for (const auto& c : cases) {
    const QByteArray changed = binary.left(kLastCells) + QByteArray::fromHex(QByteArray(c.cells).replace(' ', "")) +
                               binary.mid(kLastCells + 28);
    // As a small stream, as the fixture has it, and as a large one, as most workbooks have it.
    for (const QByteArray& file : {changed, CompoundFileOf(changed.mid(kBook, kBookSize), 9000)}) {
      WriteFile(HomePath("errors.xls"), file);
      EXPECT_EQ(SheetText(HomePath("errors.xls")), QString("物料编号|数量|日期; 007|12.5|2025-03-03; ") + c.text)
          << c.cells << " in " << file.size() << " bytes";
    }
  }
}

TEST(Workbook, RefusesForeignAndCutFilesAndSurvivesDamagedOnes) {
  const QString file = HomePath("bad");
  const QByteArray zipped = ReadFile(WorkbookOf("a|b; 1|2"));
  const QByteArray binary = ReadFile(":/resources/materials.xls");
  // Nothing at all, plain text, half a zip file, a binary file cut after 700 bytes, and one in
  // which 1050 inserted bytes push everything behind offset 118 out of place.
  for (const QByteArray& content : {QByteArray(), QByteArray("a,b\n1,2\n"), zipped.left(zipped.size() / 2),
                                    binary.left(700), binary.left(118) + QByteArray(1050, '\xFF') + binary.mid(118)}) {
    WriteFile(file, content);
    EXPECT_THROW(ReadFirstSheet(file), EWorkbookError) << content.size();
    EXPECT_THROW(TemplateWorkbook{file}, EWorkbookError) << content.size();
  }

  // The fixed seed gives the same sequence of numbers in each run.
  std::mt19937 random(1);
  QStringList crashed;
  for (int round = 0; round < 400; ++round) {
    // Odd rounds damage the zipped file and even ones the binary file, 200 of each.
    QByteArray content = round % 2 ? zipped : binary;
    for (int i = 0; i < 4; ++i) content[random() % content.size()] = char(random());
    WriteFile(file, content);
    try {
      ReadFirstSheet(file);
    } catch (const EReaderDied&) {
      // Keeps the content under the number of its round, such as crash-xls-7, so that it can be
      // read again.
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
    // Opening a pipe waits for its other end, so this returns once the file is being read. The
    // four bytes begin the compound file signature. After the close there is no writer, and
    // whoever opens the pipe to read waits.
    if (pipe.open(QIODevice::WriteOnly)) pipe.write("\xD0\xCF\x11\xE0", 4);
    pipe.close();
    for (const QDeadlineTimer patience(20000); !patience.hasExpired(); QThread::msleep(5)) {
      // Linux lists child processes under the thread that started them, so each thread of the test
      // is looked through.
      for (const QString& thread : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children("/proc/self/task/" + thread + "/children");
        children.open(QIODevice::ReadOnly);
        // An empty or unreadable list gives 0 and is passed over; kill() with 0 would hit the
        // test's own process group.
        if (const int child = children.readAll().trimmed().split(' ').value(0).toInt(); child > 0)
          return void(kill(child, SIGKILL));
      }
    }
  });
  EXPECT_THROW(ReadFirstSheet(path), EReaderDied);
  // Has to be reached in any case, since destroying a joinable std::thread ends the program.
  // EXPECT_THROW goes on after a failure, as an ASSERT would not.
  killer.join();
}

TEST(TemplateWorkbook, RepeatsARowWithItsFormulaMergeAndHeight) {
  const QString file = HomePath("template.xlsx");
  lxw_workbook* book = workbook_new(file.toUtf8());
  lxw_worksheet* sheet = workbook_add_worksheet(book, "订 单");
  worksheet_set_row(sheet, 1, 33, nullptr);
  worksheet_merge_range(sheet, 1, 0, 1, 1, "[品名]", workbook_add_format(book));
  worksheet_write_formula(sheet, 1, 3, "=C2*$E$1", nullptr);
  // Rows count from 0 in the calls above, so row 1 there is row 2 here. The sheet's name holds a
  // blank and therefore needs the quotes.
  workbook_define_name(book, "gridline", "='订 单'!$A$2:$D$2");
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

  TemplateWorkbook filled(file);
  ASSERT_EQ(filled.Names().size(), 1);
  EXPECT_EQ(filled.TextAt({0, 1}), "[品名]");
  // Leaves the row three times, as rows 2 to 4 of the sheet.
  filled.RepeatRow(filled.Names()[0].second, 2);
  // Positions here give the column first, while Sheet::At takes the row first: {0, 3} is A4, read
  // back as At(3, 0). The text must not become a formula despite its equals sign.
  filled.Write({0, 3}, "=螺丝");
  filled.Write({2, 3}, 2.5);
  filled.Save(file);

  EXPECT_EQ(ReadFirstSheet(file).At(3, 0).ToText(), "=螺丝");
  EXPECT_TRUE(ReadFirstSheet(file).At(3, 2).IsNumber());
  const QByteArray xml = Package(file).Bytes("xl/worksheets/sheet1.xml");
  // In the last of the rows C2 has moved along to C4, the absolute $E$1 has stayed, and the merged
  // A2:B2 is found again as A4:B4.
  EXPECT_THAT(xml.toStdString(), testing::AllOf(HasSubstr("C4*$E$1"), HasSubstr("\"A4:B4\"")));
  EXPECT_EQ(xml.count("ht=\"33\""), 3);
}

}  // namespace
}  // namespace pelmora

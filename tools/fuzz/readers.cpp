// pelmora-fuzz-readers READER SECONDS SEED…: feeds damaged copies of the seeds to one of the readers of outside
// input, and keeps each input that crashes or hangs as crash-READER-NUMBER in the current folder.
// pelmora-fuzz-readers READER run FILE…: reads those files once, as the fuzzer did, and tells what came of it.
//
// READER is form (form files and the clipboard), sql (statements, one a line), csv (import files, loaded into a
// database that keeps none of it), xlsx or xls.
// A seed is a file or a folder, which gives all its files of that reader's extension. Meant for the preset
// "sanitize"; the mutations are plain, without coverage guidance.
#include <xlsxwriter.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <functional>
#include <iostream>
#include <random>

#include "batches.h"
#include "host/database/csv_import.h"
#include "host/database/installation.h"
#include "platform/core/csv.h"
#include "platform/core/files.h"
#include "platform/core/gbk.h"
#include "platform/db/dialect/translation.h"
#include "platform/db/transaction.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/form_text.h"
#include "platform/ui/inspection.h"
#include "platform/ui/streaming.h"
#include "platform/workbook/sheet_reader.h"
#include "platform/workbook/sheet_writer.h"
#include "platform/workbook/template_workbook.h"

namespace pelmora {
namespace {

constexpr unsigned kBatch = 500;

struct Reader {
  QString extension;
  QList<QByteArray> words;  ///< that the mutations put in
  std::function<void(const QByteArray&)> read;
  bool one_a_line = false;
};

QList<QByteArray> Words(const char* words) { return QByteArray(words).split(' '); }

class Mutator {
 public:
  Mutator(std::mt19937& random, const std::vector<QByteArray>& seeds, const QList<QByteArray>& words)
      : random_(random), seeds_(seeds), words_(words) {}

  void Mutate(QByteArray& bytes) {
    for (int count = 1 + Below(6); count > 0; --count) MutateOnce(bytes);
  }

 private:
  qsizetype Below(qsizetype limit) { return limit <= 0 ? 0 : qsizetype(random_() % limit); }
  qsizetype Length(qsizetype limit) {
    return Below(4) == 0 ? Below(limit + 1) : Below(std::min<qsizetype>(limit, 8) + 1);
  }

  QByteArray Word() {
    static const QList<QByteArray> kBytes = {"\0", "\xFF", "\x80", "\xE4\xB8", "\xB0\xA1", "'", "\"", "#",
                                             ",",  "\n",   "\r",   " ",        "(",        ")", "<",  ">",
                                             "[",  "]",    "{",    "}",        "-",        "9", "+",  "&"};
    const QList<QByteArray>& from = Below(3) == 0 || words_.isEmpty() ? kBytes : words_;
    const QByteArray& word = from[Below(from.size())];
    return word.isEmpty() ? QByteArray(1, '\0') : word;
  }

  void MutateOnce(QByteArray& bytes) {
    const qsizetype at = Below(bytes.size() + 1);
    const qsizetype rest = bytes.size() - at;
    switch (Below(8)) {
      case 0:
        if (rest > 0) bytes[at] = char(bytes[at] ^ (1 << Below(8)));
        break;
      case 1: bytes.remove(at, Length(rest)); break;
      case 2: bytes.insert(at, Word()); break;
      case 3: bytes.replace(at, Length(rest), Word()); break;
      case 4: {  // a piece of itself elsewhere
        const qsizetype from = Below(bytes.size());
        bytes.insert(at, bytes.mid(from, Length(bytes.size() - from)));
        break;
      }
      case 5: {  // a piece of another seed
        const QByteArray& other = seeds_[Below(seeds_.size())];
        const qsizetype from = Below(other.size());
        bytes.insert(at, other.mid(from, Length(other.size() - from) * 4));
        break;
      }
      case 6: {  // a piece many times over, for depth and length
        const QByteArray piece = Below(2) ? Word() : bytes.mid(at, 1 + Below(12));
        bytes.insert(at, piece.repeated(2 + Below(Below(4) == 0 ? 3000 : 40)));
        break;
      }
      default: bytes.truncate(at + Below(rest) + 1);
    }
  }

  std::mt19937& random_;
  const std::vector<QByteArray>& seeds_;
  const QList<QByteArray>& words_;
};

/// In a folder of the fuzzer's, which its batches take turns with.
QString ScratchFile(const QString& name) {
  static const QString folder = QDir::tempPath() + QString("/pelmora-fuzz-%1/").arg(getpid());
  QDir().mkpath(folder);
  return folder + name;
}

// Forms ----------------------------------------------------------------------------------------------------------

/// What is read back from its own writing must write the same.
void CheckRoundTrip(const FormObject& object) {
  const QString written = FormatFormObject(object);
  const QString again = FormatFormObject(ParseFormObject(written));
  if (again != written) {
    std::cerr << "written differently after reading back:\n" << qPrintable(written) << "\n---\n" << qPrintable(again);
    std::abort();
  }
}

void ReadForm(const QByteArray& bytes) {
  const QString text = FromUtf8OrGbk(bytes);
  try {
    ParseFormValue(text);
  } catch (const EReadError&) {
  }
  std::vector<FormObject> objects;
  try {
    objects = ParseFormObjects(text);
  } catch (const EReadError&) {
    return;
  }
  for (const FormObject& object : objects) CheckRoundTrip(object);
  for (const FormObject& object : objects) {
    TForm* form = Application().CreateForm<TForm>();
    try {
      ReadComponent(*form, object);
      WriteComponent(*form);
      ReadNewComponents(*form, objects);
    } catch (const Exception&) {
    }
    form->Free();
    Application().ProcessMessages();
  }
}

// Statements -----------------------------------------------------------------------------------------------------

class FuzzCatalog : public Catalog {
 public:
  std::shared_ptr<const TableInfo> FindTable(const QString& name) override {
    using enum FieldType;
    if (name.startsWith(u'x', Qt::CaseInsensitive)) return nullptr;
    if (name.compare("Part", Qt::CaseInsensitive) == 0) {
      static const auto part = std::make_shared<const TableInfo>(TableInfo{.name = "Part",
                                                                           .columns = {{"ID", kAutoInc, true, true},
                                                                                       {"编号", kString},
                                                                                       {"客户PO", kString},
                                                                                       {"OFFSET", kString},
                                                                                       {"数量", kFloat},
                                                                                       {"件数", kInteger},
                                                                                       {"时间", kDateTime},
                                                                                       {"图片", kBlob}}});
      return part;
    }
    if (name.compare("Totals", Qt::CaseInsensitive) == 0) {
      static const auto totals = std::make_shared<const TableInfo>(TableInfo{
          .name = "Totals", .is_view = true, .columns = {{"编号", kString}, {"合计", kFloat}, {"最近", kDateTime}}});
      return totals;
    }
    // Any other name is a table of the usual shape, without a key.
    return std::make_shared<const TableInfo>(TableInfo{
        .name = name,
        .has_triggers = name.size() % 2 == 0,
        .columns =
            {{"ID", kInteger}, {"BH", kString}, {"SL", kFloat}, {"RQ", kDateTime}, {"BZ", kMemo}, {"rowid", kLargeint}},
        .ends_with_address = true});
  }

  const SqlFunction* FindFunction(const QString& name) const override {
    static const SqlFunction function{
        "getnull2", {{"@a", FieldType::kString}, {"@b", FieldType::kString}}, "COALESCE(NULLIF(@a,''), @b)"};
    return name.compare(function.name, Qt::CaseInsensitive) == 0 ? &function : nullptr;
  }
};

void TranslateStatement(const QByteArray& bytes) {
  const QString statement = FromUtf8OrGbk(bytes);
  std::vector<FieldType> value_types;
  static constexpr FieldType kTypes[] = {FieldType::kString, FieldType::kFloat, FieldType::kInteger,
                                         FieldType::kDateTime, FieldType::kBlob};
  for (qsizetype i = 0, count = statement.count(u'?'); i < count; ++i) value_types.push_back(kTypes[i % 5]);
  FuzzCatalog catalog;
  for (const Engine engine : {Engine::kSqlite, Engine::kPostgres}) {
    try {
      Translate(statement, value_types, engine, catalog);
    } catch (const EDatabaseError&) {
    }
  }
}

// Import files ---------------------------------------------------------------------------------------------------

/// The database that imports load into, laid once and shared by the batches, which change nothing in it.
Connection& ImportDatabase() {
  static const std::unique_ptr<Connection> database = [] {
    const QString file = ScratchFile("import.db");
    InstallDatabase(file, WithSample::kNo);
    return OpenDatabase(file);
  }();
  return *database;
}

/// The first line names the file, which names the table.
void ReadCsv(const QByteArray& bytes) {
  const qsizetype line_end = bytes.indexOf('\n');
  const QString file_name = FromUtf8OrGbk(bytes.left(line_end));
  const QByteArray content = line_end < 0 ? QByteArray() : bytes.mid(line_end + 1);
  for (const QString& text : {FromUtf8OrGbk(content), FromGbk(content)}) {
    CsvReader reader(text);
    QStringList cells;
    try {
      for (int line = 0; reader.Read(cells); line = reader.Line()) {
        if (reader.Line() <= line) {
          std::cerr << "record at line " << reader.Line() << " after one at " << line << '\n';
          std::abort();
        }
      }
    } catch (const EConvertError&) {
    }
    Transaction transaction(ImportDatabase());
    try {
      ImportCsv(ImportDatabase(), file_name, text);
    } catch (const Exception&) {
    }
  }
}

// Workbooks ------------------------------------------------------------------------------------------------------

void ReadWorkbook(const QByteArray& bytes) {
  const QString file = ScratchFile("book");
  WriteFile(file, bytes);
  try {
    const Sheet sheet = ReadFirstSheet(file);
    for (int row = 0; row < std::min(sheet.RowCount(), 50); ++row) {
      for (int col = 0; col < std::min(sheet.ColCount(), 50); ++col) sheet.At(row, col).ToText();
    }
  } catch (const EReaderDied&) {
    std::abort();  // the .xls reader's own process crashed or hung: that is a crash too, though this one lives on
  } catch (const EWorkbookError&) {
  }
  try {
    TemplateWorkbook book(file);
    for (const auto& [name, range] : book.Names()) {
      book.TextAt(range.topLeft());
      book.Write(range.topLeft(), name);
      if (range.height() == 1 && range.width() < 100) book.RepeatRow(range, 2);
    }
    book.Save(ScratchFile("filled"));
  } catch (const EWorkbookError&) {
  }
}

/// Damages one of its parts, and now and then the archive as well.
QByteArray DamagedPackage(const QByteArray& seed, std::mt19937& random, const QList<QByteArray>& words,
                          const std::vector<QByteArray>& seeds) {
  static const QStringList kParts = {"[Content_Types].xml",      "_rels/.rels",
                                     "xl/workbook.xml",          "xl/_rels/workbook.xml.rels",
                                     "xl/worksheets/sheet1.xml", "xl/worksheets/_rels/sheet1.xml.rels",
                                     "xl/sharedStrings.xml",     "xl/styles.xml",
                                     "xl/drawings/drawing1.xml", "xl/drawings/_rels/drawing1.xml.rels"};
  const QString file = ScratchFile("seed");
  WriteFile(file, seed);
  try {
    Package package(file);
    std::vector<QByteArray> parts;
    for (const QString& name : kParts) {
      if (package.Has(name)) parts.push_back(package.Bytes(name));
    }
    Mutator mutator(random, parts, words);
    for (int count = 1 + int(random() % 2); count > 0; --count) {
      const QString& name = kParts[random() % kParts.size()];
      if (!package.Has(name) && random() % 4 != 0) continue;
      QByteArray bytes = package.Has(name) ? package.Bytes(name) : QByteArray();
      mutator.Mutate(bytes);
      package.Put(name, bytes);
    }
    package.Save(file);
  } catch (const EWorkbookError&) {
  }
  QByteArray zipped = ReadFile(file);
  if (random() % 8 == 0) Mutator(random, seeds, {}).Mutate(zipped);
  return zipped;
}

/// Workbooks of the kinds the program writes and the users lay out, to start from.
std::vector<QByteArray> MadeWorkbooks() {
  const QString file = ScratchFile("made.xlsx");
  std::vector<QByteArray> made;
  {
    SheetWriter writer;
    writer.WriteHeader({"物料编号", "数量", "日期"});
    writer.Write(1, 0, "007");
    writer.Write(1, 1, 12.5, "#,##0.00");
    writer.Write(1, 2, Variant::FromDate(45719.5));
    writer.Write(2, 0, " <螺丝> & \"x\"");
    writer.Write(2, 1, -3);
    writer.Write(2, 2, "=1+1");
    writer.Save(file);
    made.push_back(ReadFile(file));
  }
  lxw_workbook* book = workbook_new(file.toUtf8());
  lxw_worksheet* sheet = workbook_add_worksheet(book, "订 单");
  worksheet_set_row(sheet, 1, 33, nullptr);
  worksheet_merge_range(sheet, 1, 0, 1, 1, "[品名]", workbook_add_format(book));
  worksheet_write_formula(sheet, 1, 3, "=C2*$E$1", nullptr);
  worksheet_write_number(sheet, 0, 4, 2, nullptr);
  workbook_define_name(book, "gridline", "='订 单'!$A$2:$D$2");
  workbook_define_name(book, "title", "='订 单'!$A$1");
  workbook_close(book);
  made.push_back(ReadFile(file));
  return made;
}

// ----------------------------------------------------------------------------------------------------------------

const std::map<QString, Reader>& Readers() {
  static const std::map<QString, Reader> readers = {
      {"form",
       {".form",
        Words("object inherited end item = . : [ ] < > ( ) { } ' '' + #13#10 #$41 True False -1 1e308 "
              "Caption Width Items.Strings Columns Font.Color OnClick Anchors TPanel TEdit TButton TLabel "
              "TMemo TComboBox TPopupMenu TMenuItem TForm"),
        ReadForm}},
      {"sql",
       {".sql",
        Words("SELECT INSERT UPDATE DELETE CREATE TABLE VIEW INTO VALUES SET FROM WHERE JOIN LEFT ON GROUP BY "
              "HAVING ORDER UNION ALL TOP DISTINCT CASE WHEN THEN ELSE END AS IN NOT NULL IS LIKE BETWEEN AND OR "
              "EXISTS ISNULL CONVERT CAST DATEADD DATEDIFF SUM COUNT MAX OVER PARTITION getnull2 EXEC ? ?? * + - "
              "/ % = <> ( ) , . [ ] ' '' N'x' 0x1F 1e400 varchar(20) int float datetime Part Totals ID 编号 数量 "
              "时间 #tmp @a"),
        TranslateStatement, true}},
      {"csv", {".csv", Words("\" \"\" , \r\n \n \r \xEF\xBB\xBF 1.5 2024-03-01 \xD6\xD0"), ReadCsv}},
      {"xlsx",
       {".xlsx",
        Words("<c r=\"A1\" t=\"s\"><v>0</v></c> <row r=\"1\"> <v> </v> <si><t>x</t></si> <r><t> t=\"inlineStr\" "
              "t=\"str\" t=\"b\" t=\"e\" <is> r=\"XFD1048576\" r=\"A0\" s=\"99\" <definedName name=\"x\"> $A$1:$B$2 "
              "<mergeCell ref=\"A1:B2\"/> Target=\" Id=\"rId1\" ../ / xmlns <!DOCTYPE &amp; &#0; ]]> 1e309 -0 NaN"),
        ReadWorkbook}},
      {"xls", {".xls", {}, ReadWorkbook}},
  };
  return readers;
}

std::vector<QByteArray> Seeds(const Reader& reader, const QStringList& places) {
  std::vector<QByteArray> seeds;
  const auto add = [&](const QString& file) {
    const QByteArray bytes = ReadFile(file);
    if (reader.extension == ".csv") return seeds.push_back(QFileInfo(file).fileName().toUtf8() + '\n' + bytes);
    if (!reader.one_a_line) return seeds.push_back(bytes);
    for (const QByteArray& line : bytes.split('\n')) {
      if (!line.trimmed().isEmpty()) seeds.push_back(line);
    }
  };
  for (const QString& place : places) {
    if (!QFileInfo(place).isDir()) {
      add(place);
      continue;
    }
    for (QDirIterator files(place, {'*' + reader.extension}, QDir::Files, QDirIterator::Subdirectories);
         files.hasNext();) {
      add(files.next());
    }
  }
  return seeds;
}

int Fuzz(int argc, char** argv) {
  const auto reader = argc > 2 ? Readers().find(argv[1]) : Readers().end();
  if (reader == Readers().end()) {
    std::cerr << "usage: pelmora-fuzz-readers form|sql|csv|xlsx|xls SECONDS|run SEED…\n";
    return 2;
  }
  const Reader& chosen = reader->second;
  QStringList places;
  for (int i = 3; i < argc; ++i) places << QString::fromLocal8Bit(argv[i]);
  if (QByteArray(argv[2]) == "run") {
    for (const QString& place : places) {
      chosen.read(ReadFile(place));
      std::cerr << qPrintable(place) << ": read\n";
    }
    return 0;
  }

  ScratchFile({});  // before the batches, so that they share it
  if (reader->first == "csv") ImportDatabase();
  std::vector<QByteArray> seeds = Seeds(chosen, places);
  if (reader->first == "xlsx") std::ranges::move(MadeWorkbooks(), std::back_inserter(seeds));
  if (seeds.empty()) seeds.emplace_back();
  std::cerr << seeds.size() << " seeds\n";
  const auto input = [&](unsigned number) {
    std::mt19937 random(number);
    const QByteArray& seed = seeds[random() % seeds.size()];
    if (reader->first == "xlsx") return DamagedPackage(seed, random, chosen.words, seeds);
    QByteArray bytes = seed;
    Mutator(random, seeds, chosen.words).Mutate(bytes);
    return bytes;
  };
  const FuzzTally tally = RunInBatches(
      atoi(argv[2]), 0, kBatch, [&](unsigned number) { chosen.read(input(number)); },
      [&](unsigned number, bool is_slow) {
        const QString file = QString("crash-%1-%2").arg(reader->first).arg(number);
        WriteFile(file, input(number));
        std::cerr << (is_slow ? "stopped: " : "crashed: ") << qPrintable(file) << '\n';
      });
  std::cerr << tally << '\n';
  QDir(QFileInfo(ScratchFile("book")).path()).removeRecursively();
  return tally.crashed > 0;
}

}  // namespace
}  // namespace pelmora

int main(int argc, char** argv) {
  const auto application = pelmora::StartHeadlessApplication(argc, argv);
  return pelmora::Fuzz(argc, argv);
}

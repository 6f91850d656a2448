/*
 * Turns the first sheet of a workbook into a Sheet, by one of two paths chosen from the file's
 * content. A zipped workbook is streamed from its XML part, with the shared strings and date
 * styles loaded beforehand. A binary one is read by a forked child, which sends a status byte and
 * then cell records through a pipe; the parent decodes them. The child also walks the raw records
 * for error values and sends those last, so that they replace what the library made of the same
 * cells. Both paths store through Sheet::Set, which enforces the limits on position and size.
 */
#include "platform/workbook/sheet_reader.h"

#include <fcntl.h>
#include <freexl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtEndian>
#include <csignal>

#include "platform/core/files.h"
#include "platform/core/number_text.h"
#include "platform/core/scope_guards.h"
#include "platform/core/text.h"
#include "platform/workbook/cell_reference.h"
#include "platform/workbook/package.h"

namespace pelmora {
namespace {

// Counts the width of the rows as allocated, gaps included, not just the filled cells.
constexpr qint64 kMostCells = 10'000'000;
constexpr double kDaysFrom1900To1904 = 1462;

// Ids that a workbook may use without spelling out their format in its styles part.
bool IsBuiltInDateFormat(int id) {
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// Drops quoted, escaped, bracketed and padding pieces first, since their letters are not date
// fields: [Red]0.00 holds a "d" yet is a plain number, while yyyy-mm-dd keeps its letters and is a
// date.
bool IsDatePicture(QString picture) {
  static const QRegularExpression literals(R"("[^"]*"|\\.|\[[^\]]*\]|_.|General)");
  static const QRegularExpression date_letters("[ymdhs]", QRegularExpression::CaseInsensitiveOption);
  return picture.remove(literals).contains(date_letters);
}

/// A date is a number whose style shows it as one. The answer is by style index.
QList<bool> DateStyles(const Package& package) {
  const QString part = package.RelatedOfKind(package.WorkbookPart(), "styles");
  // With an empty list every style lookup answers false, so numbers stay numbers.
  if (part.isEmpty()) return {};
  const QDomDocument styles = package.Xml(part);
  QHash<int, bool> own_formats;
  for (const QDomElement& format : ChildElements(ChildElement(styles.documentElement(), "numFmts"), "numFmt")) {
    own_formats[format.attribute("numFmtId").toInt()] = IsDatePicture(format.attribute("formatCode"));
  }
  QList<bool> is_date;
  for (const QDomElement& style : ChildElements(ChildElement(styles.documentElement(), "cellXfs"), "xf")) {
    const int id = style.attribute("numFmtId").toInt();
    // A format the workbook defines itself wins over the built-in meaning of the same id.
    is_date += own_formats.value(id, IsBuiltInDateFormat(id));
  }
  return is_date;
}

class ZippedSheetReader {
 public:
  explicit ZippedSheetReader(const Package& package)
      : strings_(package.SharedStrings()), date_styles_(DateStyles(package)) {
    const QDomDocument workbook = package.Xml(package.WorkbookPart());
    const QString from_1904 = ChildElement(workbook.documentElement(), "workbookPr").attribute("date1904");
    // Day 0 of a 1904 workbook becomes day 1462, so that dates from both systems count from the
    // same origin.
    day_offset_ = from_1904 == "1" || from_1904 == "true" ? kDaysFrom1900To1904 : 0;
    // First in the workbook's own list. The part's name says nothing about that order, so the part
    // is found through the relationship id.
    const QDomElement first = ChildElement(ChildElement(workbook.documentElement(), "sheets"), "sheet");
    part_ = package.RelatedById(package.WorkbookPart(), first.attribute("r:id"));
    xml_.addData(package.Bytes(part_));
  }

  Sheet Read() {
    Sheet sheet;
    // Rows and cells may leave their place unsaid, and then follow the one before.
    for (QPoint place(-1, -1); !xml_.atEnd();) {
      // Stops at a document type declaration, before any entity it declares could be expanded in a
      // cell.
      if (xml_.readNext() == QXmlStreamReader::DTD) RaiseDamagedWorkbook(part_);
      if (!xml_.isStartElement()) continue;
      const QString reference = xml_.attributes().value("r").toString();
      if (xml_.name() == u"row") {
        // References count from 1 and places from 0. After row index 4 an unnumbered row defaults
        // to 6, which gives index 5; the start at -1 gives index 0. The column goes back to -1, so
        // that a first cell without a reference lands in column 0.
        place = {-1, std::clamp(StrToIntDef(reference, place.y() + 2), 1, kMostSheetRows) - 1};
      } else if (xml_.name() == u"c") {
        // A cell reference gives both row and column, and so overrides the row element's own
        // number.
        place = ParseCell(reference).value_or(place + QPoint(1, 0));
        sheet.Set(place.y(), place.x(), ReadCell());
      }
    }
    // The loop also ends on malformed or cut-off XML, so the rows read so far count only if there
    // was no error.
    if (xml_.hasError()) RaiseDamagedWorkbook(part_);
    return sheet;
  }

 private:
  // Must be called on the start of a cell element; it reads the attributes before moving on and
  // leaves the reader at the cell's end. A formula element is skipped, so its stored result is
  // what remains.
  Variant ReadCell() {
    const QString type = xml_.attributes().value("t").toString();
    const bool is_date = date_styles_.value(xml_.attributes().value("s").toInt());
    QString text;
    while (xml_.readNextStartElement()) {
      if (xml_.name() == u"v" || xml_.name() == u"is") {
        text = xml_.name() == u"v" ? xml_.readElementText() : ReadRichText(xml_);
      } else {
        xml_.skipCurrentElement();
      }
    }
    // The text is an index into the shared strings. A bad index gives an empty string, which Set
    // ignores.
    if (type == "s") return strings_.value(StrToIntDef(text, -1));
    // A date that cannot be parsed falls through and is kept as text.
    if (const auto date = type == "d" ? TryStrToDateTime(text) : std::nullopt) return Variant::FromDate(*date);
    // Only these types may become numbers. A text result such as "007" keeps its zeros, and an
    // error such as "#N/A" stays a text that ErrorValueProblem can recognise. Booleans become 1 or
    // 0.
    const auto number = type.isEmpty() || type == "n" || type == "b" ? TryStrToDouble(text) : std::nullopt;
    if (!number) return text;
    return is_date ? Variant::FromDate(*number + day_offset_) : Variant(*number);
  }

  const QStringList strings_;
  const QList<bool> date_styles_;
  double day_offset_;
  QString part_;
  QXmlStreamReader xml_;
};

// Runs in the parent, on cells rebuilt from the pipe. Dates arrive there as text and are parsed
// here.
Variant ValueOf(const FreeXL_CellValue& cell) {
  switch (cell.type) {
    case FREEXL_CELL_INT: return cell.value.int_value;
    case FREEXL_CELL_DOUBLE: return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: return cell.value.text_value;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: return Variant::FromDate(StrToDateTime(cell.value.text_value));
    default: return {};
  }
}

// FreeXL believes the lengths a file gives, so that a damaged file can make it write beyond its buffers. It reads
// in a process of its own, which hands the cells over through a pipe: whatever goes wrong there ends there.
enum class BinaryOutcome : char { kRead = 'r', kDamaged = 'd', kProtected = 'p' };

// Writes the value's raw bytes in native order, which suits a pipe between two copies of one
// process. The argument's type fixes the width, so changing a type here means changing the
// matching take in ReadBinarySheet.
template <class T>
void Put(QByteArray& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

QByteArray ErrorText(quint8 code) {
  switch (code) {
    case 0x00: return "#NULL!";
    case 0x07: return "#DIV/0!";
    case 0x0F: return "#VALUE!";
    case 0x17: return "#REF!";
    case 0x1D: return "#NAME?";
    case 0x24: return "#NUM!";
    default: return "#N/A";
  }
}

/// What marks the end of a chain, or a sector that is no part of one.
constexpr quint32 kFirstMark = 0xFFFFFFFA;

// Out of range reads as 0, so callers can probe short records without checking first.
quint16 Word16(QByteArrayView bytes, qsizetype at) {
  return at >= 0 && at + 2 <= bytes.size() ? qFromLittleEndian<quint16>(bytes.data() + at) : 0;
}

// Out of range reads as a mark, which ends whatever chain is being followed.
quint32 Word32(QByteArrayView bytes, qsizetype at) {
  return at >= 0 && at + 4 <= bytes.size() ? qFromLittleEndian<quint32>(bytes.data() + at) : kFirstMark;
}

/// A stream of the compound file: its sectors of `area`, the first at `first`, as `next` chains them from `start`,
/// cut to `size` unless that is negative. Empty when the chain leaves the area or is longer than the area.
QByteArray Chain(QByteArrayView area, QByteArrayView next, quint32 start, qsizetype sector, qsizetype first,
                 qint64 size) {
  QByteArray bytes;
  for (quint32 at = start; at < kFirstMark && (size < 0 || bytes.size() < size); at = Word32(next, qsizetype(at) * 4)) {
    // With 512-byte sectors and `first` at 512, sector 3 starts at 512 + 3 * 512 = 2048.
    const qsizetype offset = first + qsizetype(at) * sector;
    // A chain that loops back on itself would never meet a mark; it is caught once it has
    // collected more bytes than the area holds.
    if (offset >= area.size() || bytes.size() > area.size()) return {};
    // The last sector may be cut short by the end of the area.
    bytes.append(area.sliced(offset, std::min(sector, area.size() - offset)));
  }
  if (size < 0) return bytes;
  // A stream shorter than promised counts as missing rather than being passed on in part.
  return bytes.size() < size ? QByteArray() : bytes.first(size);
}

/// The workbook stream of the compound file; empty when it cannot be found.
QByteArray BookStream(QByteArrayView file) {
  constexpr qsizetype kHeader = 512;
  if (file.size() < kHeader || !file.startsWith(QByteArrayView("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))) return {};
  const int shift = Word16(file, 0x1E);
  const int mini_shift = Word16(file, 0x20);
  // Keeps the shifts below within range. A shift of 9 means sectors of 512 bytes.
  if (shift < 7 || shift > 16 || mini_shift < 1 || mini_shift >= shift) return {};
  const qsizetype sector = qsizetype(1) << shift;
  // The header lists the first 109 sectors of the allocation table, and sectors of their own list the others.
  QByteArray listed = file.sliced(0x4C, 109 * 4).toByteArray();
  // The size test ends the loop when the list sectors point back to one another.
  for (quint32 more = Word32(file, 0x44); more < kFirstMark && listed.size() <= file.size();) {
    // Sector 0 follows the header, which takes up the room of one sector; hence the + 1.
    const qsizetype offset = (qsizetype(more) + 1) * sector;
    if (offset + sector > file.size()) return {};
    // The last four bytes of a list sector are no entry but the number of the next list sector.
    listed += file.sliced(offset, sector - 4);
    more = Word32(file, offset + sector - 4);
  }
  QByteArray table;
  for (qsizetype at = 0; at + 4 <= listed.size(); at += 4) {
    const qsizetype offset = (qsizetype(Word32(listed, at)) + 1) * sector;
    // Unused slots of the list hold marks and are passed over.
    if (Word32(listed, at) < kFirstMark && offset + sector <= file.size()) table += file.sliced(offset, sector);
  }
  const QByteArray directory = Chain(file, table, Word32(file, 0x30), sector, sector, -1);
  constexpr qsizetype kEntry = 128;
  constexpr char kStream = 2;
  for (qsizetype at = 0; at + kEntry <= directory.size(); at += kEntry) {
    QString name;
    // The stored length is in bytes and includes the closing zero: "Workbook" has 18, and 18 / 2 -
    // 1 gives 8 characters. A length of 0 gives -1, and so an empty name.
    for (int i = 0; i < std::min(Word16(directory, at + 0x40) / 2 - 1, 31); ++i)
      name += QChar(Word16(directory, at + 2 * i));
    if (directory[at + 0x42] != kStream || (name != "Workbook" && name != "Book")) continue;
    const quint32 start = Word32(directory, at + 0x74);
    const qint64 size = Word32(directory, at + 0x78);
    // The header holds the size from which a stream lies in ordinary sectors.
    if (size >= Word32(file, 0x38)) return Chain(file, table, start, sector, sector, size);
    // A small stream lies in the small sectors of the root's own stream.
    const QByteArray small_sectors =
        Chain(file, table, Word32(directory, 0x74), sector, sector, Word32(directory, 0x78));
    // Small sectors have an allocation table of their own, and count from the very start of the
    // root's stream, which has no header; hence the 0 for `first` below.
    const QByteArray small_table = Chain(file, table, Word32(file, 0x3C), sector, sector, -1);
    return Chain(small_sectors, small_table, start, qsizetype(1) << mini_shift, 0, size);
  }
  return {};
}

// Row and column have the same types as in ReadBinaryCells, so that Put writes them at the same
// widths.
struct ErrorCell {
  unsigned row;
  unsigned short col;
  QByteArray text;
};

/// The cells of the first sheet that hold an error value, or a formula whose last value was one. The library reads
/// such a cell as the number 1, as it reads TRUE, or not at all, so the records of the sheet tell.
std::vector<ErrorCell> ReadErrorCells(const char* path) {
  QFile file(QFile::decodeName(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray book = BookStream(file.readAll());
  constexpr quint16 kBeginning = 0x0809, kEnd = 0x000A, kFormula = 0x0006, kValueOrError = 0x0205;
  constexpr quint16 kWorksheet = 0x0010, kFormulaValueIsNoNumber = 0xFFFF;
  constexpr char kIsError = 1, kErrorValue = 2;
  std::vector<ErrorCell> errors;
  bool in_sheet = false;
  int depth = 0;  // a chart within the sheet has a beginning and an end of its own
  for (qsizetype at = 0; at + 4 <= book.size();) {
    const quint16 type = Word16(book, at);
    // A record is a type, a length and that many bytes. A length beyond the end is cut to what is
    // left, so the slice stays valid.
    const QByteArrayView data =
        QByteArrayView(book).sliced(at + 4, std::min<qsizetype>(Word16(book, at + 2), book.size() - at - 4));
    at += 4 + data.size();
    if (type == kBeginning) {
      // Substreams before the first worksheet are passed over. Once inside it, a further beginning
      // only goes one level deeper.
      in_sheet ? ++depth : in_sheet = Word16(data, 2) == kWorksheet;
    } else if (in_sheet && type == kEnd) {
      // At depth 0 this is the worksheet's own end, and later sheets are not looked at. The end of
      // a nested chart takes depth from 1 back to 0.
      if (depth-- == 0) break;
    } else if (in_sheet && depth == 0 && type == kValueOrError && data.size() >= 8 && data[7] == kIsError) {
      errors.push_back({Word16(data, 0), Word16(data, 2), ErrorText(data[6])});
    } else if (in_sheet && depth == 0 && type == kFormula && data.size() >= 14 &&
               Word16(data, 12) == kFormulaValueIsNoNumber && data[6] == kErrorValue) {
      // A formula's result fills bytes 6 to 13. When the last two are 0xFFFF, byte 6 gives its
      // kind and byte 8 the code: 2 and 0x07 make "#DIV/0!".
      errors.push_back({Word16(data, 0), Word16(data, 2), ErrorText(data[8])});
    }
  }
  return errors;
}

/// Answers each cell that holds anything as its row, column, type and value.
QByteArray ReadBinaryCells(const char* path) {
  const void* book = nullptr;
  const ScopeExit close([&] { freexl_close(book); });
  // The first byte is the outcome. It says damaged until the very end, so each early return below
  // reports damage, whatever cells were already added.
  QByteArray cells(1, char(BinaryOutcome::kDamaged));
  unsigned protection = 0;
  unsigned row_count = 0;
  unsigned short col_count = 0;
  if (freexl_open(path, &book) != FREEXL_OK || freexl_get_info(book, FREEXL_BIFF_PASSWORD, &protection) != FREEXL_OK)
    return cells;
  if (protection == FREEXL_BIFF_OBFUSCATED) return QByteArray(1, char(BinaryOutcome::kProtected));
  if (freexl_select_active_worksheet(book, 0) != FREEXL_OK ||
      freexl_worksheet_dimensions(book, &row_count, &col_count) != FREEXL_OK)
    return cells;
  for (unsigned row = 0; row < row_count; ++row) {
    for (unsigned short col = 0; col < col_count; ++col) {
      FreeXL_CellValue cell;
      if (freexl_get_cell_value(book, row, col, &cell) != FREEXL_OK) return cells;
      if (cell.type == FREEXL_CELL_NULL) continue;
      Put(cells, row);
      Put(cells, col);
      Put(cells, quint8(cell.type));
      if (cell.type == FREEXL_CELL_INT) {
        Put(cells, qint32(cell.value.int_value));
      } else if (cell.type == FREEXL_CELL_DOUBLE) {
        Put(cells, cell.value.double_value);
      } else {
        // Dates and times come as text too, so all remaining types share this form: length, then
        // bytes.
        const QByteArrayView text(cell.value.text_value ? cell.value.text_value : "");
        Put(cells, quint32(text.size()));
        cells.append(text);
      }
    }
  }
  // These must follow the library's cells: the parent stores records in order, and the later text
  // replaces the 1 read for the same cell.
  for (const auto& [row, col, text] : ReadErrorCells(path)) {
    Put(cells, row);
    Put(cells, col);
    Put(cells, quint8(FREEXL_CELL_TEXT));
    Put(cells, quint32(text.size()));
    cells.append(text);
  }
  cells[0] = char(BinaryOutcome::kRead);
  return cells;
}

// A pipe may take only part of the bytes at a time, so this goes on from where the last write
// stopped.
void WriteAll(int pipe, QByteArrayView bytes) {
  for (qsizetype done = 0; done < bytes.size();) {
    const ssize_t written = write(pipe, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    done += written;
  }
}

/// Empty when the process did not end well, or went a minute without a word.
QByteArray ReadBinaryCellsApart(const QString& path) {
  constexpr int kPatienceMs = 60'000;
  const QByteArray native_path = QFile::encodeName(NativePath(path));
  int ends[2];
  // Close-on-exec keeps another program started meanwhile from inheriting the write end, which
  // would hold the pipe open and hide its end from the parent.
  if (pipe2(ends, O_CLOEXEC) != 0) throw EWorkbookError("无法读取 " + path);
  const pid_t child = fork();
  // Each side closes the end it does not use. If the parent kept its write end, its read would
  // never report the end of the data.
  if (child == 0) {
    ::close(ends[0]);
    WriteAll(ends[1], ReadBinaryCells(native_path.constData()));
    // Leaves without running the exit handlers and static destructors copied from the parent.
    _exit(0);
  }
  ::close(ends[1]);
  QByteArray cells;
  bool is_whole = false;
  char buffer[65536];
  // A failed fork skips the loop, so that the pipe is closed before the error is raised. The child
  // writes nothing until it has read the whole file, so the first wait covers all of that work;
  // later ones start afresh with each chunk.
  for (pollfd waiting{.fd = ends[0], .events = POLLIN}; child > 0;) {
    const int ready = poll(&waiting, 1, kPatienceMs);
    if (ready < 0 && errno == EINTR) continue;
    const ssize_t count = ready > 0 ? read(ends[0], buffer, sizeof buffer) : -1;
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      is_whole = count == 0;
      break;
    }
    cells.append(buffer, count);
  }
  ::close(ends[0]);
  if (child < 0) throw EWorkbookError("无法读取 " + path);
  // After a timeout the child may still be running, and waitpid would then block for as long as it
  // does.
  if (!is_whole) kill(child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) continue;
  // A crash closes the pipe just as a normal end does, so the exit status must confirm that the
  // data is complete.
  return is_whole && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? cells : QByteArray();
}

Sheet ReadBinarySheet(const QString& path) {
  const QByteArray cells = ReadBinaryCellsApart(path);
  // No bytes at all means that the child failed, as even a damaged file yields an outcome byte.
  if (cells.isEmpty()) throw EReaderDied("Excel 文件已损坏: " + path + " (读取它的进程没有读完)");
  if (cells.startsWith(char(BinaryOutcome::kProtected))) throw EWorkbookError("Excel 文件有密码保护: " + path);
  if (!cells.startsWith(char(BinaryOutcome::kRead))) RaiseDamagedWorkbook(path);
  qsizetype at = 1;
  // Mirrors Put: the order and types of the calls must match ReadBinaryCells. A cell with the text
  // "abc" takes 4 + 2 + 1 + 4 + 3 = 14 bytes.
  const auto take = [&]<class T>(T& value) {
    if (cells.size() - at < qsizetype(sizeof value)) RaiseDamagedWorkbook(path);
    memcpy(&value, cells.constData() + at, sizeof value);
    at += sizeof value;
  };
  Sheet sheet;
  while (at < cells.size()) {
    unsigned row = 0;
    unsigned short col = 0;
    quint8 type = 0;
    take(row);
    take(col);
    take(type);
    FreeXL_CellValue cell{.type = type};
    // Must outlive the ValueOf call below, as the cell only points into it.
    QByteArray text;
    if (type == FREEXL_CELL_INT) {
      qint32 number = 0;
      take(number);
      cell.value.int_value = number;
    } else if (type == FREEXL_CELL_DOUBLE) {
      take(cell.value.double_value);
    } else {
      quint32 size = 0;
      take(size);
      if (cells.size() - at < qsizetype(size)) RaiseDamagedWorkbook(path);
      text = cells.mid(at, size);
      at += size;
      cell.value.text_value = text.constData();
    }
    sheet.Set(int(row), col, ValueOf(cell));
  }
  return sheet;
}

}  // namespace

void Sheet::Set(int row, int col, Variant value) {
  // Returns before any row grows, so blank cells do not extend the sheet. It also means that an
  // empty value does not erase an earlier one.
  if (value.IsEmpty() || value == Variant("")) return;
  if (row < 0 || row >= kMostSheetRows || col < 0 || col >= kMostSheetColumns) RaiseDamagedWorkbook("单元格位置");
  if (row >= rows_.size()) rows_.resize(row + 1);
  if (col >= rows_[row].size()) {
    // A first value in column 9 of a fresh row counts as 10 cells. The limit is checked before the
    // row is widened, so the memory is not claimed first.
    cell_count_ += col + 1 - rows_[row].size();
    if (cell_count_ > kMostCells) throw EWorkbookError("工作表过大,请分成几个文件");
    rows_[row].resize(col + 1);
  }
  rows_[row][col] = std::move(value);
  col_count_ = std::max(col_count_, col + 1);
}

Sheet ReadFirstSheet(const QString& path) {
  return FormatOfWorkbook(path) == WorkbookFormat::kBinary ? ReadBinarySheet(path)
                                                           : ZippedSheetReader(Package(path)).Read();
}

QString ErrorValueProblem(const Variant& value) {
  static const QStringList kErrors = {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!",  "#NAME?",
                                      "#NUM!",  "#N/A",    "#SPILL!", "#CALC!", "#GETTING_DATA"};
  // The whole trimmed text must match: " #n/a " is reported, "see #N/A" is not. Numbers and dates
  // give an empty text, which is not in the list.
  const QString text = value.IsText() ? Trim(value.ToText()) : QString();
  return kErrors.contains(text, Qt::CaseInsensitive) ? "单元格中是错误值 " + text : QString();
}

}  // namespace pelmora

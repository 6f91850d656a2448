/*
 * Builds an .xlsx file with libxlsxwriter in a folder of its own and copies it to its destination
 * on Save. The library runs in constant-memory mode, which writes out a row once a later one
 * begins, so callers must fill rows from top to bottom, the header first. Failures the library
 * reports pass through Require and become exceptions. After Save the workbook is gone and nothing
 * more can be written.
 */
#include "platform/workbook/sheet_writer.h"

#include <xlsxwriter.h>

#include <QFile>
#include <clocale>

#include "platform/core/files.h"
#include "platform/core/scope_guards.h"
#include "platform/workbook/picture_fit.h"

namespace pelmora {
namespace {

constexpr char kFileName[] = "sheet.xlsx";

void Require(lxw_error status) {
  if (status != LXW_NO_ERROR) throw EWorkbookError(QString("无法写入 Excel 文件: ") + lxw_strerror(status));
}

/// The library prints numbers with printf, whose decimal point follows the locale.
auto PlainNumbers() {
  // Created once and kept. uselocale changes the calling thread alone, and the guard puts back the
  // locale that was there before.
  static const locale_t plain = newlocale(LC_ALL_MASK, "C", nullptr);
  return ScopeExit([before = uselocale(plain)] { uselocale(before); });
}

}  // namespace

SheetWriter::SheetWriter() {
  lxw_workbook_options options{.constant_memory = LXW_TRUE};
  workbook_ = workbook_new_opt(QFile::encodeName(folder_.filePath(kFileName)), &options);
  sheet_ = workbook_ ? workbook_add_worksheet(workbook_, nullptr) : nullptr;
  if (sheet_) return;
  // The destructor does not run when a constructor throws, so the workbook is freed here.
  lxw_workbook_free(workbook_);
  Require(LXW_ERROR_CREATING_TMPFILE);
}

SheetWriter::~SheetWriter() {
  // Still set only if Save was not called; closing is what frees the library's memory.
  if (workbook_) workbook_close(workbook_);
}

// The width is in characters, whereas SetRowHeight takes pixels.
void SheetWriter::SetColumnWidth(int col, int width) {
  Require(worksheet_set_column(sheet_, col, col, width, nullptr));
}

void SheetWriter::SetRowHeight(int row, int height) {
  const auto plain = PlainNumbers();
  Require(worksheet_set_row_pixels(sheet_, row, height, nullptr));
}

void SheetWriter::WriteHeader(const QStringList& titles) {
  lxw_format* bold = workbook_add_format(workbook_);
  format_set_bold(bold);
  for (int col = 0; col < titles.size(); ++col)
    Require(worksheet_write_string(sheet_, 0, col, titles[col].toUtf8(), bold));
  worksheet_freeze_panes(sheet_, 1, 0);
}

void SheetWriter::Write(int row, int col, const Variant& value, const QString& picture) {
  const auto plain = PlainNumbers();
  if (value.IsDate()) {
    // 45000.5 differs from its whole day 45000 and so is shown with its time.
    const bool has_time = value.ToDate() != DateOf(value.ToDate());
    Require(worksheet_write_number(sheet_, row, col, value.ToDate(),
                                   FormatFor(has_time ? "yyyy-mm-dd hh:mm:ss" : "yyyy-mm-dd")));
  } else if (value.IsNumber()) {
    Require(worksheet_write_number(sheet_, row, col, value.ToDouble(), FormatFor(picture)));
  } else if (const QString text = value.ToText(); !text.isEmpty()) {
    Require(worksheet_write_string(sheet_, row, col, text.toUtf8(), nullptr));
  }
}

void SheetWriter::PlacePicture(int row, int col, const QByteArray& bytes, QSize cell_size) {
  const std::optional<FittedPicture> picture = FitPicture(bytes, cell_size);
  // Bytes that are no picture leave the cell without one and raise nothing.
  if (!picture) return;
  // The picture holds more pixels than its place needs: 192 stored over 48 shown gives a scale of
  // 0.25.
  lxw_image_options options{.x_offset = qRound(picture->place.x()),
                            .y_offset = qRound(picture->place.y()),
                            .x_scale = picture->place.width() / picture->pixels.width(),
                            .y_scale = picture->place.height() / picture->pixels.height()};
  Require(worksheet_insert_image_buffer_opt(sheet_, row, col,
                                            reinterpret_cast<const unsigned char*>(picture->png.constData()),
                                            picture->png.size(), &options));
}

lxw_format* SheetWriter::FormatFor(const QString& picture) {
  if (picture.isEmpty()) return nullptr;
  // One format per picture is shared by all cells that use it, rather than a new one being added
  // to the workbook for each cell. The workbook owns them.
  lxw_format*& format = formats_[picture];
  if (!format) format_set_num_format(format = workbook_add_format(workbook_), picture.toUtf8());
  return format;
}

void SheetWriter::Save(const QString& path) {
  const auto plain = PlainNumbers();
  // The pointer is cleared before the result is checked, because workbook_close frees the workbook
  // even when it fails and the destructor must not close it again.
  Require(workbook_close(std::exchange(workbook_, nullptr)));
  // Reached only after a successful close, so a failed one leaves the destination untouched.
  WriteFile(path, ReadFile(folder_.filePath(kFileName)));
}

}  // namespace pelmora

// Writes a new .xlsx workbook of one sheet, row after row, in little memory.
#pragma once

#include <QHash>
#include <QSize>
#include <QTemporaryDir>

#include "platform/core/variant.h"
#include "platform/workbook/workbook_error.h"

struct lxw_format;
struct lxw_workbook;
struct lxw_worksheet;

namespace pelmora {

/// Rows and columns count from 0, and rows must come in order. Failures raise.
class SheetWriter {
 public:
  SheetWriter();
  SheetWriter(const SheetWriter&) = delete;
  SheetWriter& operator=(const SheetWriter&) = delete;
  ~SheetWriter();

  /// In characters.
  void SetColumnWidth(int col, int width);
  /// Bold, and in view while the rest scrolls.
  void WriteHeader(const QStringList& titles);
  /// A text stays a text, whatever it begins with. `picture` is a number format such as "#,##0.00".
  void Write(int row, int col, const Variant& value, const QString& picture = {});
  /// In pixels. Set it before the row is written.
  void SetRowHeight(int row, int height);
  /// Scaled into the cell and centred. Bytes that are no picture are passed over.
  void PlacePicture(int row, int col, const QByteArray& bytes, QSize cell_size);

  /// Once. Replaces the file in one step.
  void Save(const QString& path);

 private:
  lxw_format* FormatFor(const QString& picture);

  QTemporaryDir folder_;
  lxw_workbook* workbook_;
  lxw_worksheet* sheet_;
  QHash<QString, lxw_format*> formats_;
};

}  // namespace pelmora

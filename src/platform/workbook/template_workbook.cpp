#include "platform/workbook/template_workbook.h"

#include <QRegularExpression>

#include "platform/core/number_text.h"
#include "platform/workbook/cell_reference.h"
#include "platform/workbook/picture_fit.h"

namespace pelmora {
namespace {

constexpr double kPixelsPerCharacter = 7;
constexpr double kPixelsPerPoint = 96.0 / 72;
constexpr int kDrawingUnitsPerPixel = 9525;

constexpr char kEmptyDrawing[] =
    R"(<xdr:wsDr xmlns:xdr="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing"/>)";
constexpr char kPictureAnchor[] =
    R"(<oneCellAnchor xmlns="http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing")"
    R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:r="%1">)"
    R"(<from><col>%2</col><colOff>%3</colOff><row>%4</row><rowOff>%5</rowOff></from><ext cx="%6" cy="%7"/>)"
    R"(<pic><nvPicPr><cNvPr id="%8" name="Picture %8"/><cNvPicPr/></nvPicPr>)"
    R"(<blipFill><a:blip r:embed="%9"/><a:stretch><a:fillRect/></a:stretch></blipFill>)"
    R"(<spPr><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></spPr></pic><clientData/></oneCellAnchor>)";

Package OpenTemplate(const QString& path) {
  if (FormatOfWorkbook(path) == WorkbookFormat::kBinary)
    throw EWorkbookError("不支持旧的 .xls 格式的模板,请把它另存为 .xlsx: " + path);
  return Package(path);
}

/// With the prefix that its parent has, if any.
QDomElement NewElement(const QDomElement& parent, const QString& name) {
  return parent.ownerDocument().createElement(parent.tagName().first(parent.tagName().indexOf(u':') + 1) + name);
}

QDomElement AppendElement(QDomElement parent, const QString& name, const QString& text = {}) {
  QDomElement child = parent.appendChild(NewElement(parent, name)).toElement();
  if (!text.isEmpty()) child.appendChild(parent.ownerDocument().createTextNode(text));
  return child;
}

void SetText(QDomElement element, const QString& text) {
  while (element.hasChildNodes()) element.removeChild(element.firstChild());
  if (!text.isEmpty()) element.appendChild(element.ownerDocument().createTextNode(text));
}

void Remove(QDomElement element) { element.parentNode().removeChild(element); }

double NumberOf(const QDomElement& element, const QString& attribute, double fallback) {
  return TryStrToDouble(element.attribute(attribute)).value_or(fallback);
}

QList<QDomElement> Merges(const QDomDocument& sheet) {
  return ChildElements(ChildElement(sheet.documentElement(), "mergeCells"), "mergeCell");
}
QRect RangeOf(const QDomElement& merge) { return ParseRange(merge.attribute("ref")).value_or(QRect()); }

}  // namespace

TemplateWorkbook::TemplateWorkbook(const QString& path)
    : package_(OpenTemplate(path)), strings_(package_.SharedStrings()) {
  const QDomDocument document = package_.Xml(package_.WorkbookPart());
  const QDomElement workbook = document.documentElement();
  const int active = ChildElement(ChildElement(workbook, "bookViews"), "workbookView").attribute("activeTab").toInt();
  const QDomElement entry = ChildElements(ChildElement(workbook, "sheets"), "sheet").value(active);
  part_ = package_.RelatedById(package_.WorkbookPart(), entry.attribute("r:id"));
  sheet_ = package_.Xml(part_);
  data_ = ChildElement(sheet_.documentElement(), "sheetData");
  if (data_.isNull()) RaiseDamagedWorkbook(part_);
  ReadNames(workbook, entry.attribute("name"));
  ReadCells();
  WriteOutFormulas();
}

void TemplateWorkbook::ReadNames(const QDomElement& workbook, const QString& sheet_name) {
  for (const QDomElement& name : ChildElements(ChildElement(workbook, "definedNames"), "definedName")) {
    QString sheet = name.text().section(u'!', 0, -2);
    if (sheet.size() >= 2 && sheet.startsWith(u'\'')) sheet = sheet.sliced(1, sheet.size() - 2).replace("''", "'");
    const std::optional<QRect> range = ParseRange(name.text().section(u'!', -1));
    if (range && sheet == sheet_name) names_.append({name.attribute("name"), *range});
  }
}

void TemplateWorkbook::ReadCells() {
  int row = -1;
  for (const QDomElement& element : ChildElements(data_, "row")) {
    row = std::clamp(StrToIntDef(element.attribute("r"), row + 2), 1, kMostSheetRows) - 1;
    rows_[row].element = element;
    int col = -1;
    for (const QDomElement& cell : ChildElements(element, "c")) {
      col = ParseCell(cell.attribute("r")).value_or(QPoint(col + 1, row)).x();
      rows_[row].cells[col] = cell;
    }
  }
}

/// Gives each cell its own formula, so that any can be copied or overwritten, and drops the results, which the
/// filling makes stale.
void TemplateWorkbook::WriteOutFormulas() {
  QHash<QString, std::pair<QPoint, QString>> shared;
  for (const auto& [row, content] : rows_) {
    for (const auto& [col, cell] : content.cells) {
      QDomElement formula = ChildElement(cell, "f");
      if (formula.isNull()) continue;
      Remove(ChildElement(cell, "v"));
      if (formula.attribute("t") != "shared") continue;
      auto& [origin, text] = shared[formula.attribute("si")];
      if (!formula.text().isEmpty()) std::tie(origin, text) = std::pair(QPoint(col, row), formula.text());
      SetText(formula, MoveFormula(text, QPoint(col, row) - origin));
      for (const char* attribute : {"t", "si", "ref"}) formula.removeAttribute(attribute);
    }
  }
}

TemplateWorkbook::Row& TemplateWorkbook::RowAt(int row) {
  if (row >= kMostSheetRows) throw EWorkbookError("明细行数超出了工作表的范围");
  Row& content = rows_[row];
  if (content.element.isNull()) content.element = AppendElement(data_, "row");
  return content;
}

QDomElement TemplateWorkbook::CellAt(QPoint cell) {
  Row& row = RowAt(cell.y());
  QDomElement& element = row.cells[cell.x()];
  if (element.isNull()) element = AppendElement(row.element, "c");
  return element;
}

QString TemplateWorkbook::TextAt(QPoint cell) const {
  if (!rows_.contains(cell.y()) || !rows_.at(cell.y()).cells.contains(cell.x())) return {};
  const QDomElement& element = rows_.at(cell.y()).cells.at(cell.x());
  if (element.attribute("t") == "s") return strings_.value(StrToIntDef(ChildElement(element, "v").text(), -1));
  return ChildElement(element, "is").text();
}

void TemplateWorkbook::Write(QPoint cell, const Variant& value) {
  static const QRegularExpression not_allowed_in_xml("[\\x00-\\x08\\x0B-\\x1F]");
  QDomElement element = CellAt(cell);
  SetText(element, {});
  element.removeAttribute("t");
  const QString text = value.ToText().remove(not_allowed_in_xml);
  if (value.IsNumber()) {
    AppendElement(element, "v", text);
  } else if (!text.isEmpty()) {
    element.setAttribute("t", "inlineStr");
    AppendElement(AppendElement(element, "is"), "t", text).setAttribute("xml:space", "preserve");
  }
}

void TemplateWorkbook::RepeatRow(const QRect& range, int copies) {
  const QRect source(range.topLeft(), QSize(range.width(), 1));
  for (int copy = 1; copy <= copies; ++copy) CopyRow(source, source.y() + copy);
  if (copies > 0) CopyMerges(source, copies);
}

void TemplateWorkbook::CopyRow(const QRect& source, int target_row) {
  const Row& from = RowAt(source.y());
  Row& to = RowAt(target_row);
  for (const char* attribute : {"ht", "customHeight"}) {
    from.element.hasAttribute(attribute) ? to.element.setAttribute(attribute, from.element.attribute(attribute))
                                         : to.element.removeAttribute(attribute);
  }
  const auto is_in_range = [&](int col) { return col >= source.left() && col <= source.right(); };
  std::erase_if(to.cells, [&](const auto& cell) { return is_in_range(cell.first); });
  for (const auto& [col, cell] : from.cells) {
    if (!is_in_range(col)) continue;
    to.cells[col] = cell.cloneNode().toElement();
    const QDomElement formula = ChildElement(to.cells[col], "f");
    if (!formula.isNull()) SetText(formula, MoveFormula(formula.text(), {0, target_row - source.y()}));
  }
}

void TemplateWorkbook::CopyMerges(const QRect& source, int copies) {
  const QRect overwritten = source.adjusted(0, 1, 0, copies);
  for (const QDomElement& merge : Merges(sheet_)) {
    const QRect block = RangeOf(merge);
    if (block.intersects(overwritten)) Remove(merge);
    for (int copy = 1; source.contains(block) && copy <= copies; ++copy) {
      AppendElement(merge.parentNode().toElement(), "mergeCell")
          .setAttribute("ref", RangeName(block.translated(0, copy)));
    }
  }
  QDomElement list = ChildElement(sheet_.documentElement(), "mergeCells");
  Merges(sheet_).isEmpty() ? Remove(list) : list.setAttribute("count", int(Merges(sheet_).size()));
}

QRect TemplateWorkbook::BlockAt(QPoint cell) const {
  for (const QDomElement& merge : Merges(sheet_)) {
    if (RangeOf(merge).contains(cell)) return RangeOf(merge);
  }
  return {cell, cell};
}

QSize TemplateWorkbook::PixelSizeOf(const QRect& block) {
  const QDomElement defaults = ChildElement(sheet_.documentElement(), "sheetFormatPr");
  const QList<QDomElement> columns = ChildElements(ChildElement(sheet_.documentElement(), "cols"), "col");
  QSizeF size(0, 0);
  for (int col = block.left() + 1; col <= block.right() + 1; ++col) {
    double width = NumberOf(defaults, "defaultColWidth", 9.14);
    for (const QDomElement& run : columns) {
      if (col >= run.attribute("min").toInt() && col <= run.attribute("max").toInt())
        width = NumberOf(run, "width", width);
    }
    size.rwidth() += width * kPixelsPerCharacter;
  }
  for (int row = block.top(); row <= block.bottom(); ++row) {
    size.rheight() += NumberOf(RowAt(row).element, "ht", NumberOf(defaults, "defaultRowHeight", 15)) * kPixelsPerPoint;
  }
  return size.toSize();
}

QString TemplateWorkbook::DrawingPart() {
  QDomElement root = sheet_.documentElement();
  if (const QDomElement link = ChildElement(root, "drawing"); !link.isNull())
    return package_.RelatedById(part_, link.attribute("r:id"));

  const QString part = package_.Add("xl/drawings/drawing%1.xml",
                                    "application/vnd.openxmlformats-officedocument.drawing+xml", kEmptyDrawing);
  QDomElement link = AppendElement(root, "drawing");
  link.setAttribute("xmlns:r", kRelationshipSpace);
  link.setAttribute("r:id", package_.Relate(part_, "drawing", part));
  // The format prescribes that these come after it.
  for (const char* name : {"legacyDrawing", "legacyDrawingHF", "picture", "oleObjects", "AlternateContent", "controls",
                           "webPublishItems", "tableParts", "extLst"}) {
    for (const QDomElement& later : ChildElements(root, name)) root.appendChild(later);
  }
  return part;
}

void TemplateWorkbook::PlacePicture(QPoint cell, const QByteArray& bytes) {
  constexpr int kFirstFreeShapeId = 10'000;
  const std::optional<FittedPicture> picture = FitPicture(bytes, PixelSizeOf(BlockAt(cell)));
  if (!picture) return;
  const QString part = DrawingPart();
  const QString image_id =
      package_.Relate(part, "image", package_.Add("xl/media/line%1.png", "image/png", picture->png));
  QDomDocument drawing = package_.Xml(part);

  const auto units = [](double pixels) { return IntToStr(qRound64(pixels * kDrawingUnitsPerPixel)); };
  const QRectF& place = picture->place;
  QDomDocument anchor;
  anchor.setContent(QString(kPictureAnchor)
                        .arg(kRelationshipSpace, IntToStr(cell.x()), units(place.x()), IntToStr(cell.y()),
                             units(place.y()), units(place.width()), units(place.height()),
                             IntToStr(kFirstFreeShapeId + drawing.documentElement().childNodes().size()), image_id));
  drawing.documentElement().appendChild(drawing.importNode(anchor.documentElement(), true));
  package_.Put(part, drawing);
}

void TemplateWorkbook::Save(const QString& path) {
  // Rows and cells must stand in order, and each must say where it is.
  SetText(data_, {});
  for (auto& [row, content] : rows_) {
    SetText(content.element, {});
    content.element.setAttribute("r", row + 1);
    content.element.removeAttribute("spans");
    for (auto& [col, cell] : content.cells) {
      cell.setAttribute("r", CellName({col, row}));
      content.element.appendChild(cell);
    }
    data_.appendChild(content.element);
  }
  Remove(ChildElement(sheet_.documentElement(), "dimension"));
  package_.Put(part_, sheet_);

  const QDomDocument workbook = package_.Xml(package_.WorkbookPart());
  ChildElement(workbook.documentElement(), "calcPr").setAttribute("fullCalcOnLoad", 1);
  package_.Put(package_.WorkbookPart(), workbook);
  package_.RemoveRelated(package_.WorkbookPart(), "calcChain");
  package_.Save(path);
}

}  // namespace pelmora

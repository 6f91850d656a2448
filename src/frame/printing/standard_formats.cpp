#include "frame/printing/standard_formats.h"

#include <numeric>

#include "controls/data/data_controls.h"
#include "controls/data/data_image.h"
#include "controls/grid/data_grid.h"
#include "platform/report/template.h"
#include "platform/report/user_dataset.h"

namespace pelmora {
namespace {

constexpr int kLineHeight = 24;
constexpr int kFontHeight = 12;
constexpr int kNumberingWidth = 36;
/// On the screen. Tables are printed smaller, so up to this width they fit on upright paper.
constexpr int kWidestUpright = 1000;
/// Beyond it, the columns that hold nothing are left out.
constexpr int kWidestWhole = 1400;

using Columns = std::vector<int>;

int WidthOf(const TkvGrid& grid, const Columns& columns) {
  int width = 0;
  for (const int col : columns) width += grid.GetColWidths(col);
  return width;
}

bool IsEmptyColumn(const TkvGrid& grid, int col) {
  for (int row = 1; row < grid.GetMaxPos(); ++row) {
    if (!grid.GetCells(col, row).isEmpty() || grid.GetObjects(col, row)) return false;
  }
  return grid.GetMaxPos() > 1;
}

Columns ShownColumns(const TkvGrid& grid) {
  Columns columns;
  for (int col = 0; col < grid.Columns().Count(); ++col) {
    const TCDColumn& column = *grid.Columns()[col];
    const bool holds_data = column.DataType() != cdSequence && !column.DispText().isEmpty();
    if (holds_data && grid.IsColVisible(col) && grid.GetColWidths(col) > 0) columns.push_back(col);
  }
  return columns;
}

Columns PrintedColumns(const TkvGrid& grid) {
  Columns columns = ShownColumns(grid);
  if (WidthOf(grid, columns) > kWidestWhole) std::erase_if(columns, [&](int col) { return IsEmptyColumn(grid, col); });
  return columns;
}

TkvGrid& GridOf(const TfrUserDataset& table) { return dynamic_cast<TkvGrid&>(*table.Source()); }

/// Money shows its two decimals whatever the screen shows: 7,150.00. Empty for anything else, so that a price prints
/// as the screen shows it, with the decimals the display settings give.
QString MoneyFormatOf(const QString& name, TkvColumnDataType kind = cdString) {
  if (kind == cdCurrency || kind == cdJinE || name.contains("金额")) return "#,##0.00";
  return {};
}

/// What the grid sums in its 合计 row, and any amount.
bool IsSummed(const TCDColumn& column) { return column.Total() || column.DispText() == "金额"; }

TfrMemoView& AddText(TfrBand& band, const QRect& bounds, const QString& text, TAlignment alignment = taLeftJustify) {
  TfrMemoView& view = band.AddText(bounds, text);
  view.Font().SetHeight(kFontHeight);
  view.SetAlignment(alignment);
  return view;
}

TfrMemoView& AddCell(TfrBand& band, int left, int width, const QString& text, TAlignment alignment) {
  TfrMemoView& cell = AddText(band, {left, 0, width, kLineHeight}, text, alignment);
  cell.SetFrame(kAllSides);
  if (band.BandType() != btData) cell.Font().SetStyle({fsBold});
  return cell;
}

/// With the company and the title on every page, and the page numbers.
Owned<TfrTemplate> NewSheet(const QString& title, bool lies_across) {
  Owned<TfrTemplate> format = CreateOwned<TfrTemplate>();
  if (lies_across) {
    const int shorter = format->PaperWidth();
    format->SetPaperWidth(format->PaperHeight());
    format->SetPaperHeight(shorter);
  }
  const int width = format->BodySize().width();
  TfrBand& top = format->AddBand(btPageHeader, 68);
  AddText(top, {0, 0, width, 26}, "[companyname]", taCenter).Font().SetHeight(17);
  TfrMemoView& heading = AddText(top, {0, 26, width, 36}, title, taCenter);
  heading.Font().SetHeight(24);
  heading.Font().SetStyle({fsBold});
  return format;
}

QByteArray Finish(TfrTemplate& format) {
  const QRect line(0, 0, format.BodySize().width(), kLineHeight);
  AddText(format.AddBand(btPageFooter, kLineHeight), line, "第 [PAGE#] 页 共 [TOTALPAGES] 页", taCenter);
  return format.ToBytes();
}

/// In reading order.
void CollectFields(const TControl& container, std::vector<TControl*>& fields) {
  std::vector<TControl*> children = DataChildrenOf(container);
  std::ranges::stable_sort(children, {},
                           [](const TControl* child) { return std::pair(child->Top() / 16, child->Left()); });
  for (TControl* child : children) {
    if (!child->Visible() || dynamic_cast<TCDBLimitImage*>(child) || dynamic_cast<TkvGrid*>(child)) continue;
    BoundFieldName(*child).isEmpty() ? CollectFields(*child, fields) : fields.push_back(child);
  }
}

/// A name that is also a column's would print that column, so such a field is reached through its control.
QString FieldText(TControl& control, const std::vector<TfrUserDataset*>& tables) {
  const QString field = BoundFieldName(control);
  const bool is_shadowed = dynamic_cast<TCustomEdit*>(&control) && std::ranges::any_of(tables, [&](auto* table) {
                             return GridOf(*table).FindColumn(field) >= 0;
                           });
  return field + ": [" + (is_shadowed ? control.Name() + "@Text" : field) + "]";
}

/// Below what the band holds. A field's money takes its decimals.
void AddFields(TfrBand& band, const QStringList& texts, int per_line, int width, const QStringList& names = {}) {
  const int top = band.Height();
  for (int index = 0; index < texts.size(); ++index) {
    const QRect place(index % per_line * (width / per_line), top + index / per_line * kLineHeight, width / per_line,
                      kLineHeight);
    TfrMemoView& field = AddText(band, place, texts[index]);
    field.SetGrows(true);
    field.SetNumberFormat(MoneyFormatOf(names.value(index)));
    band.SetHeight(place.bottom() + 5);
  }
}

/// What a caption needs on one line in bold, with the cell's margins: a Chinese character is about as wide as the font
/// is high, a Latin one half as wide.
int CaptionWidth(const QString& caption) {
  int width = 10;
  for (const QChar each : caption) width += each.unicode() < 0x2E80 ? kFontHeight / 2 + 1 : kFontHeight + 1;
  return width;
}

/// The grid's widths spread over `room`, but none narrower than its caption or a date needs while they all fit, so
/// that a narrow 单位 or 在制量 keeps its caption on one line; the wide columns give up what those take.
std::vector<int> PrintedWidths(const TkvGrid& grid, const Columns& columns, int room) {
  const size_t count = columns.size();
  std::vector<int> least(count);
  for (size_t index = 0; index < count; ++index) {
    const TCDColumn& column = *grid.Columns()[columns[index]];
    least[index] =
        std::max(CaptionWidth(column.DispText()), column.DataType() == cdDateTime ? CaptionWidth("2025-03-06") : 0);
  }
  if (std::accumulate(least.begin(), least.end(), 0) > room) std::ranges::fill(least, 0);

  std::vector<int> widths(count);
  std::vector<bool> is_least(count, false);
  for (bool again = true; again;) {
    again = false;
    int free_room = room;
    int free_weight = 0;
    for (size_t index = 0; index < count; ++index)
      is_least[index] ? free_room -= least[index] : free_weight += grid.GetColWidths(columns[index]);
    int passed = 0;
    int given = 0;
    for (size_t index = 0; index < count && free_weight > 0; ++index) {
      if (is_least[index]) continue;
      passed += grid.GetColWidths(columns[index]);
      widths[index] = passed * free_room / free_weight - given;
      given += widths[index];
      if (widths[index] < least[index]) is_least[index] = again = true;
    }
  }
  for (size_t index = 0; index < count; ++index) {
    if (is_least[index]) widths[index] = least[index];
  }
  return widths;
}

void AddTable(TfrTemplate& format, const TfrUserDataset& table) {
  const TkvGrid& grid = GridOf(table);
  const Columns columns = PrintedColumns(grid);
  if (columns.empty()) return;
  TfrBand& header = format.AddBand(btHeader, kLineHeight);
  TfrBand& lines = format.AddBand(btData, kLineHeight, table.Name());
  // A 合计 row of empty cells only looks like a fault on paper.
  const bool has_totals = std::ranges::any_of(columns, [&](int col) { return IsSummed(*grid.Columns()[col]); });
  TfrBand* totals = has_totals ? &format.AddBand(btFooter, kLineHeight + 8) : nullptr;
  AddCell(header, 0, kNumberingWidth, "序号", taCenter);
  AddCell(lines, 0, kNumberingWidth, "[LINE#]", taCenter);
  if (totals) AddCell(*totals, 0, kNumberingWidth, "合计", taCenter);

  const std::vector<int> widths = PrintedWidths(grid, columns, format.BodySize().width() - kNumberingWidth);
  int left = kNumberingWidth;
  for (size_t index = 0; index < columns.size(); ++index) {
    const int col = columns[index];
    const TCDColumn& column = *grid.Columns()[col];
    const QString name = column.DispText();
    const int width = widths[index];
    const bool is_number = IsNumberKind(column.DataType());
    const QString money = MoneyFormatOf(name, column.DataType());
    AddCell(header, left, width, name, taCenter).SetGrows(true);
    const bool is_picture = column.DataType() == cdImage;
    TfrMemoView& cell = AddCell(lines, left, width, is_picture ? QString() : "[" + name + "]",
                                is_number ? taRightJustify : column.Alignment());
    cell.SetGrows(!is_number && column.DataType() != cdDateTime);
    cell.SetNumberFormat(money);
    if (col == columns.front()) cell.SetTagStr("V");
    if (is_picture) lines.AddPicture(cell.Bounds(), name);
    if (totals) {
      AddCell(*totals, left, width, IsSummed(column) ? "[sumg(" + name + ")]" : QString(), taRightJustify)
          .SetNumberFormat(money);
    }
    left += width;
  }
}

}  // namespace

QByteArray MakeSlipFormat(const QString& title, const ControlList& head, const std::vector<TfrUserDataset*>& tables) {
  int table_width = 0;
  for (const TfrUserDataset* table : tables)
    table_width = std::max(table_width, WidthOf(GridOf(*table), PrintedColumns(GridOf(*table))));
  const Owned<TfrTemplate> format = NewSheet(title, table_width > kWidestUpright);
  const int width = format->BodySize().width();

  std::vector<TControl*> controls;
  for (const TWinControl* container : head) {
    if (container) CollectFields(*container, controls);
  }
  QStringList fields, names, memos;
  for (TControl* control : controls) {
    const QString text = FieldText(*control, tables);
    if (dynamic_cast<TCDBMemo*>(control)) {
      if (!memos.contains(text)) memos += text;
    } else if (!fields.contains(text)) {
      fields += text;
      names += BoundFieldName(*control);
    }
  }

  AddFields(*format->Bands().front(), fields, tables.empty() ? 2 : width / 230, width, names);
  for (const TfrUserDataset* table : tables) AddTable(*format, *table);
  TfrBand& end = format->AddBand(btSummary, 4);
  AddFields(end, memos, 1, width);
  if (!tables.empty()) AddFields(end, {"制单: [制单]", "审核: [审核人]", "批准:", "签收:"}, 4, width);
  return Finish(*format);
}

QByteArray MakeGridFormat() {
  const Owned<TfrTemplate> format = NewSheet("[title]", true);
  format->AddBand(btColumns, kLineHeight, "ColDataSet");
  AddCell(format->AddBand(btHeader, kLineHeight), 0, 96, "[header]", taLeftJustify).SetPerColumn(true);
  TfrBand& rows = format->AddBand(btData, kLineHeight, "RowDataSet");
  TfrMemoView& cell = AddCell(rows, 0, 96, "[cell]", taLeftJustify);
  cell.SetPerColumn(true);
  rows.AddPicture(cell.Bounds(), "[cell]").SetPerColumn(true);
  return Finish(*format);
}

}  // namespace pelmora

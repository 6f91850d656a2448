#include "planning/engine/requirement_tree.h"

#include "planning/engine/order_lines.h"
#include "platform/core/exception.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

using enum Col;

// Any depth can be typed, and a BOM that contains itself would grow until memory ends.
constexpr int kDeepestLevel = 200;
constexpr int kMostRowsOfProduct = 500'000;

/// What FillFromMaster writes, apart from the due date.
constexpr std::initializer_list<Col> kFromMaster = {kName,     kUnit,     kSource,      kOrigin,
                                                    kSupplier, kLeadTime, kSafetyStock, kPack};

/// What ShowFigures writes.
constexpr std::initializer_list<Col> kFigures = {kStock, kInTransit, kReserved};

/// What ExplodeLine writes into every row of an order line.
constexpr std::initializer_list<Col> kOfLine = {kOrder, kTopProduct, kTopName, kTopUnit, kTopQuantity, kOrderDate};

/// A fraction stays one, so that a third of 3 is 1.
QString BomQuantityText(const QString& text) {
  if (text.isEmpty()) return text;
  const tdFraction quantity = ParseFraction(text);
  return quantity.Denominator() == 1 ? QuantityText(quantity) : quantity.ToTextOrEmpty();
}

}  // namespace

void RequirementTree::ExplodeOrderLines(const Sheet& lines, int depth, BomSource& boms) {
  earlier_rows_.clear();
  line_texts_.clear();
  for (int line = 1; line < lines.End(); ++line) {
    const bool is_wanted = !lines.IsBlank(kProduct, line) && lines.Quantity(kMakeQuantity, line) >= 0;
    if (is_wanted) ExplodeLine(lines, line, depth, boms);
  }
}

void RequirementTree::ExplodeLine(const Sheet& lines, int line, int depth, BomSource& boms) {
  const QString product = lines.Text(kProduct, line);
  // Keep kOfLine in step.
  const std::pair<Col, QString> of_line[] = {{kOrder, OrderOfLine(lines, line, options_)},
                                             {kTopProduct, product},
                                             {kTopName, lines.Text(kName, line)},
                                             {kTopUnit, lines.Text(kUnit, line)},
                                             {kTopQuantity, lines.Text(kMakeQuantity, line)},
                                             {kOrderDate, DateText(today_)}};
  const int top = tree_.End();
  // The line's own day, and then that of each ancestor of the row.
  std::vector<int> need_days = {int(StrToDateTime(lines.Text(kFinishDate, line)))};

  WalkBomTree(product, lines.Text(kBom, line), depth, boms, [&](const BomNode& node) {
    if (node.level > kDeepestLevel || tree_.End() - top > kMostRowsOfProduct) {
      throw Exception(product + " 的 BOM 展开过大,请检查是否有循环");
    }
    need_days.resize(node.level + 1);
    need_days.push_back(need_days.back() - node.lead_days);
    const auto& [usage, loss] = UsageTexts(node.line);

    const int row = tree_.Append();
    // The material first: it puts the row into use, after which a grid takes writes for less.
    tree_.Set(kMaterial, row, node.material);
    if (row == top) {
      for (const auto& [col, text] : of_line) tree_.Set(col, row, text);
    } else {
      tree_.Copy(kOfLine, row, tree_, top);
    }
    tree_.Set(kLevel, row, LevelText(node.level));
    tree_.Set(kBom, row, node.bom);
    tree_.Set(kUnitUsage, row, usage);
    tree_.Set(kUnitLoss, row, loss);
    if (!options_.dates_forward) tree_.Set(kDueDate, row, DateText(need_days.back()));
    EarlierRows& earlier = earlier_rows_[node.material];
    if (earlier.master > 0) {
      tree_.Copy(kFromMaster, row, tree_, earlier.master);
      if (options_.dates_forward) tree_.Copy({kDueDate}, row, tree_, earlier.master);
    } else {
      earlier.master = row;
      FillFromMaster(row, node.material);
    }

    int figures_row = row;
    if (options_.figures_on_first_row) {
      figures_row = first_rows_[UpperCase(node.material)] = first_rows_.value(UpperCase(node.material), row);
    }
    if (earlier.figures > 0) {
      if (figures_row != earlier.figures) tree_.Copy(kFigures, figures_row, tree_, earlier.figures);
    } else {
      ShowFigures(figures_row, node.material);
      // A product row takes the figures of its order line instead.
      const bool may_be_copied = earlier.figures == 0 && figures_row == row && node.line;
      if (may_be_copied) earlier.figures = data_.FiguresVary(node.material) ? -1 : row;
    }
    if (!node.line) FillProductRow(row, lines, line);
  });
}

/// The line has netted the product already.
void RequirementTree::FillProductRow(int row, const Sheet& lines, int line) {
  for (const Col col : {kUsage, kHandedDown, kSuggested, kNet}) tree_.Set(col, row, lines.Text(kMakeQuantity, line));
  tree_.Set(kRequired, row, lines.Text(kOrderQuantity, line));
  tree_.Set(kInTransit, row, lines.Text(kInProduction, line));
  tree_.Copy({kStock, kReserved, kTaken}, row, lines, line);
}

void RequirementTree::EnterMaterial(int row) {
  const QString material = tree_.Text(kMaterial, row);
  FillFromMaster(row, material);
  int figures_row = options_.figures_on_first_row ? 1 : row;
  while (!SameText(tree_.Text(kMaterial, figures_row), material)) ++figures_row;
  ShowFigures(figures_row, material);
}

// Keep kFromMaster in step.
void RequirementTree::FillFromMaster(int row, const QString& material) {
  const MasterData& master = data_.Master(material);
  tree_.Set(kName, row, master.name);
  tree_.Set(kUnit, row, master.unit);
  tree_.Set(kSource, row, master.source);
  tree_.Set(kOrigin, row, master.origin);
  tree_.Set(kSupplier, row, master.supplier);
  tree_.Set(kLeadTime, row, master.lead_time);
  tree_.Set(kPack, row, master.pack);
  tree_.Set(kSafetyStock, row, master.safety_stock);
  if (options_.dates_forward) tree_.Set(kDueDate, row, DateText(today_ + master.LeadDays()));
}

// Keep kFigures in step.
void RequirementTree::ShowFigures(int row, const QString& material) {
  const StockFigures figures = data_.Figures(material, tree_.Text(kOrder, row), tree_.Text(kDueDate, row));
  tree_.Set(kStock, row, figures.stock);
  tree_.Set(kInTransit, row, figures.in_transit);
  tree_.Set(kReserved, row, figures.reserved);
}

const std::pair<QString, QString>& RequirementTree::UsageTexts(const BomLine* line) {
  static const std::pair<QString, QString> kProduct = {QStringLiteral("1"), QString()};
  if (!line) return kProduct;
  auto [entry, is_new] = line_texts_.try_emplace(line);
  if (is_new) entry->second = {BomQuantityText(line->usage), BomQuantityText(line->loss)};
  return entry->second;
}

const QString& RequirementTree::LevelText(int level) {
  if (level >= std::ssize(level_texts_)) {
    for (int each = int(level_texts_.size()); each <= level; ++each) level_texts_.push_back(IntToStr(each));
  }
  return level_texts_[level];
}

const QString& RequirementTree::DateText(int day) {
  QString& text = date_texts_[day];
  if (text.isEmpty()) text = DateToStr(day);
  return text;
}

void RequirementTree::PlaceBeside(int row, int sibling) {
  tree_.Copy({kLevel, kOrder, kTopProduct, kTopName, kTopUnit, kTopQuantity, kReservationMark}, row, tree_, sibling);
}

void RequirementTree::HandOnFigures(int row) {
  if (!options_.figures_on_first_row) return;
  const int end = tree_.BranchEnd(row);
  QHash<QString, int> first_rows;
  for (int each = 1; each < tree_.End(); ++each) {
    int& first = first_rows[UpperCase(tree_.Text(kMaterial, each))];
    if (first == 0) first = each;
    if (first < row || first >= end || each < end) continue;
    tree_.Copy({kStock, kInTransit, kReserved}, each, tree_, first);
    first = each;
  }
}

int RequirementTree::RowOfLine(const Sheet& lines, int line) const {
  const QString order = OrderOfLine(lines, line, options_);
  const QString product = lines.Text(kProduct, line);
  // A product that is on an order several times has a branch for each line, in the same order.
  int earlier = 0;
  for (int each = 1; each < line; ++each) {
    earlier += lines.Text(kProduct, each) == product && OrderOfLine(lines, each, options_) == order;
  }
  for (int row = 1; row < tree_.End(); row = tree_.BranchEnd(row)) {
    const bool matches = tree_.Text(kTopProduct, row) == product && SameText(tree_.Text(kOrder, row), order);
    if (matches && tree_.IsBlank(kSubstituteMark, row) && earlier-- == 0) return row;
  }
  return 0;
}

}  // namespace pelmora

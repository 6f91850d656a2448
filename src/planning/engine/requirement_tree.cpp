#include "planning/engine/requirement_tree.h"

#include <algorithm>
#include <deque>
#include <future>
#include <system_error>
#include <thread>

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
// The rows of the walked lines are made side by side, each part from a run of whole lines: fewer rows than this are not
// worth a thread.
constexpr size_t kFewestRowsOfPart = 256;
constexpr unsigned kMostParts = 4;

/// A fraction stays one, so that a third of 3 is 1.
QString BomQuantityText(const QString& text) {
  if (text.isEmpty()) return text;
  const tdFraction quantity = ParseFraction(text);
  return quantity.Denominator() == 1 ? QuantityText(quantity) : quantity.ToTextOrEmpty();
}

/// A line's figure on its product row.
Amount OfLine(const QString& text) {
  if (text.isEmpty()) return {};
  return {QuantityOf(text), 1, Shown::kOfLine};
}

class TreeExplosion {
 public:
  TreeExplosion(PlanRecords& tree, PlanningData& data, const AnalysisOptions& options)
      : tree_(tree), filler_(tree, data, options), options_(options) {
    if (tree_.rows.empty()) {
      // Row 0 of each table is the header row's, or an empty entry.
      tree_.rows.emplace_back();
      tree_.materials.push_back({});
      tree_.masters.emplace_back();
      tree_.lines.emplace_back();
      tree_.usages.emplace_back();
    }
    product_usage_ = int(tree_.usages.size());
    tree_.usages.push_back({.usage_text = QStringLiteral("1"), .usage = 1});
    figured_ = int(tree_.rows.size());
  }

  void ExplodeLine(const Sheet& lines, int line, int depth, BomSource& boms) {
    const QString product = lines.Text(kProduct, line);
    const int of_line = int(tree_.lines.size());
    tree_.lines.push_back({.order = OrderOfLine(lines, line, options_),
                           .product = product,
                           .name = lines.Text(kName, line),
                           .unit = lines.Text(kUnit, line),
                           .quantity = lines.Text(kMakeQuantity, line),
                           .make_quantity = lines.Text(kMakeQuantity, line),
                           .order_quantity = lines.Text(kOrderQuantity, line),
                           .in_production = lines.Text(kInProduction, line),
                           .stock = lines.Text(kStock, line),
                           .reserved = lines.Text(kReserved, line),
                           .taken = lines.Text(kTaken, line)});
    const int finish_day = int(StrToDateTime(lines.Text(kFinishDate, line)));
    const QString bom = lines.Text(kBom, line);
    // A product's tree is the same on every line, unless a phantom part in it is replaced by a choice each time.
    const QString key = product + u'\x1f' + bom + u'\x1f' + QString::number(depth);
    if (const auto known = walks_.find(key); known != walks_.end()) {
      unmade_.push_back({known->second, int(walked_[known->second].size()), of_line, finish_day});
      return;
    }
    const int walk = int(walked_.size());
    std::vector<WalkedRow>& walked = walked_.emplace_back();
    // The made parts whose branches are being walked, each from where it is in `walked`.
    struct OpenBranch {
      size_t first;
      int code;
      bool is_repeatable;
    };
    std::vector<OpenBranch> open;
    bool is_repeatable = true;
    const auto close_to = [&](int level) {
      for (; !open.empty() && walked[open.back().first].level >= level; open.pop_back()) {
        const OpenBranch& done = open.back();
        if (!done.is_repeatable) continue;
        const Stretch rows{
            .walk = walk, .first = int(done.first), .end = int(walked.size()), .level = walked[done.first].level};
        branches_.try_emplace(BranchKey(done.code, depth - rows.level), rows);
      }
    };
    // The rows walked so far are the line's, also when the walk raises.
    const auto note_rows = [&] { unmade_.push_back({walk, int(walked.size()), of_line, finish_day}); };
    const auto visit = [&](const BomNode& node) {
      if (node.level > kDeepestLevel || int(walked.size()) > kMostRowsOfProduct) {
        throw Exception(product + " 的 BOM 展开过大,请检查是否有循环");
      }
      close_to(node.level);
      if (node.line && boms.Material(node.line->code).is_phantom) {
        is_repeatable = false;
        for (OpenBranch& each : open) each.is_repeatable = false;
      }
      const CodeEntry& entry = EntryOf(node);
      walked.push_back({.material = entry.material,
                        .bom = BomOf(node, entry),
                        .usage = UsageOf(node),
                        .master = filler_.MasterOf(entry.material),
                        .lead_days = node.lead_days,
                        .level = short(node.level),
                        .is_product = !node.line});
      if (!node.line || node.bom.isEmpty()) return true;
      // A made part's branch is the same wherever it is, as deep as the walk goes below it.
      const auto known = branches_.find(BranchKey(node.code, depth - node.level));
      if (known == branches_.end()) {
        open.push_back({walked.size() - 1, node.code, true});
        return true;
      }
      const Stretch rows = known->second;
      const std::vector<WalkedRow>& from = walked_[rows.walk];
      for (int at = rows.first + 1; at < rows.end; ++at) {
        // By value: `from` may be `walked` itself, which grows.
        WalkedRow each = from[at];
        each.level = short(each.level - rows.level + node.level);
        walked.push_back(each);
      }
      return false;
    };
    try {
      WalkBomTree(product, bom, depth, boms, visit);
    } catch (...) {
      note_rows();
      throw;
    }
    close_to(0);
    note_rows();
    // Also a walk that no later line repeats is kept: its rows are made once the lines are walked (MakeRows).
    if (is_repeatable) walks_.emplace(key, walk);
  }

  /// Makes the rows of the lines walked since the last call, in their order. Each line's rows follow from its walk, its
  /// own day and the tables that the walk filled, so lines are made side by side into rows that are in place
  /// beforehand. When they cannot be made, no rows stay.
  void MakeRows() {
    if (unmade_.empty()) return;
    std::vector<size_t> firsts;
    firsts.reserve(unmade_.size() + 1);
    size_t end = tree_.rows.size();
    for (const UnmadeLine& line : unmade_) firsts.push_back(std::exchange(end, end + size_t(line.rows)));
    firsts.push_back(end);
    const size_t first = firsts.front(), count = end - first;
    try {
      for (size_t row = first; row < end; ++row) tree_.rows.emplace_back();
      const size_t parts =
          std::clamp<size_t>(std::min<size_t>(count / kFewestRowsOfPart, std::min<size_t>(unmade_.size(), kMostParts)),
                             1, std::max(1U, std::thread::hardware_concurrency()));
      // Part k begins with the first line whose rows begin at or after its share of the rows.
      std::vector<size_t> bounds;
      for (size_t part = 0; part <= parts; ++part) {
        const size_t from = first + count * part / parts;
        bounds.push_back(size_t(std::lower_bound(firsts.begin(), firsts.end() - 1, from) - firsts.begin()));
      }
      bounds.back() = unmade_.size();
      std::vector<std::future<void>> others;
      for (size_t part = 1; part < parts; ++part) {
        const auto make = [this, &firsts, from = bounds[part], to = bounds[part + 1]] { MakeRowsOf(firsts, from, to); };
        try {
          others.push_back(std::async(std::launch::async, make));
        } catch (const std::system_error&) {
          make();  // without a thread to spare, on this one
        }
      }
      MakeRowsOf(firsts, bounds[0], bounds[1]);
      for (std::future<void>& other : others) other.get();
    } catch (...) {
      tree_ = PlanRecords();
      figured_ = 0;
      unmade_.clear();
      throw;
    }
    unmade_.clear();
  }

 private:
  /// A node of a product's tree, as the records take it.
  struct WalkedRow {
    int material, bom, usage, master, lead_days;
    short level;
    bool is_product;
  };
  /// An order line whose rows are walked but not made yet: the first `rows` of its walk.
  struct UnmadeLine {
    int walk, rows, line, finish_day;
  };

  /// Of a code as the source numbers it, and the depth below it.
  static qint64 BranchKey(int code, int depth_left) { return (qint64(code) << 32) | quint32(depth_left); }

  /// Makes the rows of unmade_[from, to), the first of each at `firsts`. It only reads what the walks filled.
  void MakeRowsOf(const std::vector<size_t>& firsts, size_t from, size_t to) {
    // The line's own day, and then that of each ancestor of the row.
    std::vector<int> need_days;
    for (size_t at = from; at < to; ++at) {
      const UnmadeLine& line = unmade_[at];
      need_days.assign(1, line.finish_day);
      const std::vector<WalkedRow>& walked = walked_[line.walk];
      size_t row = firsts[at];
      for (int each = 0; each < line.rows; ++each) MakeRow(tree_.rows[row++], walked[each], line.line, need_days);
    }
  }

  void MakeRow(TreeRecord& record, const WalkedRow& walked, int line, std::vector<int>& need_days) const {
    need_days.resize(walked.level + 1);
    need_days.push_back(need_days.back() - walked.lead_days);
    record.material = walked.material;
    record.line = line;
    record.level = walked.level;
    record.bom = walked.bom;
    record.usage = walked.usage;
    record.order_day = filler_.today_;
    record.master = walked.master;
    record.due_day =
        options_.dates_forward ? filler_.today_ + tree_.masters[record.master].lead_days : need_days.back();
    if (walked.is_product) FillProductRow(record, tree_.lines[line]);
  }

 public:
  /// Gives the rows added since the last call their stock figures, row after row, as each would have had them when it
  /// was added: nothing that the walk does depends on them. It waits for the figures that the data reads alongside
  /// the walk; where they cannot be read, no rows stay, since a row without them would pass for one of a material
  /// that has none.
  void ShowFigures() {
    try {
      filler_.data_.WaitForReads();
    } catch (...) {
      tree_ = PlanRecords();
      figured_ = 0;
      throw;
    }
    for (; figured_ < int(tree_.rows.size()); ++figured_) ShowFiguresOf(figured_);
  }

 private:
  void ShowFiguresOf(int row) {
    TreeRecord& record = tree_.rows[row];
    // Only a product row is at the top, and it is the first row of its order line.
    const bool is_product = record.level == 0;
    const int of_line = is_product ? FiguresOfLine(tree_.lines[record.line]) : TreeRecord::kNone;
    const int identity = tree_.materials[record.material].identity;
    int figures_row = row;
    if (options_.figures_on_first_row) {
      if (first_rows_.size() <= size_t(identity)) first_rows_.resize(tree_.materials.size(), 0);
      int& first = first_rows_[identity];
      if (first == 0) first = row;
      figures_row = first;
    }
    if (earlier_figures_.size() <= size_t(record.material)) earlier_figures_.resize(tree_.materials.size(), 0);
    int& earlier = earlier_figures_[record.material];
    if (earlier > 0) {
      if (figures_row != earlier) tree_.rows[figures_row].figures = tree_.rows[earlier].figures;
    } else {
      TreeRecord& shows = tree_.rows[figures_row];
      shows.figures = filler_.FiguresOf(record.material, tree_.lines[shows.line].order, shows.due_day);
      // A product row takes the figures of its order line instead.
      const bool may_be_copied = earlier == 0 && figures_row == row && !is_product;
      if (may_be_copied) {
        earlier = filler_.data_.FiguresVary(filler_.DataIndexOf(record.material)) ? -1 : row;
      }
    }
    if (is_product) record.figures = of_line;
  }

  /// What the rows of a material's code, as the source numbers it, have in common.
  struct CodeEntry {
    int material = TreeRecord::kNone;
    int bom = kUnknown;  ///< into PlanRecords::texts: the default BOM, which every component follows
  };
  static constexpr int kUnknown = -2;

  /// Of a BOM line's usage and loss.
  struct UsageHash {
    size_t operator()(const std::pair<QString, QString>& texts) const {
      return TextHash()(texts.first) * 31 + TextHash()(texts.second);
    }
  };

  const CodeEntry& EntryOf(const BomNode& node) {
    if (codes_.size() <= size_t(node.code)) codes_.resize(node.code + 1);
    CodeEntry& entry = codes_[node.code];
    if (entry.material == TreeRecord::kNone) entry.material = tree_.MaterialOf(node.material);
    if (entry.bom == kUnknown && node.line && !node.bom.isEmpty()) entry.bom = BomIndex(node.bom);
    return entry;
  }

  int BomOf(const BomNode& node, const CodeEntry& entry) {
    if (node.bom.isEmpty()) return TreeRecord::kNone;
    return node.line ? entry.bom : BomIndex(node.bom);
  }

  int UsageOf(const BomNode& node) {
    if (!node.line) return product_usage_;
    const int number = node.line->number;
    if (line_usages_.size() <= size_t(number)) line_usages_.resize(number + 1, 0);
    int& usage = line_usages_[number];
    if (usage > 0) return usage;
    // Most lines use one of a few quantities. Entry 0 is the header row's, so a known one is never 0.
    int& known = usage_texts_[{node.line->usage, node.line->loss}];
    if (known == 0) {
      known = int(tree_.usages.size());
      const QString used = BomQuantityText(node.line->usage), loss = BomQuantityText(node.line->loss);
      tree_.usages.push_back({used, loss, ParseFraction(used), ParseFraction(loss)});
    }
    return usage = known;
  }

  int BomIndex(const QString& bom) {
    if (bom.isEmpty()) return TreeRecord::kNone;
    const auto [found, is_new] = boms_.try_emplace(bom, int(tree_.texts.size()));
    if (is_new) tree_.texts.push_back(bom);
    return found->second;
  }

  int FiguresOfLine(const RowLine& line) {
    if (line.stock.isEmpty() && line.in_production.isEmpty() && line.reserved.isEmpty()) return TreeRecord::kNone;
    tree_.figures.push_back({line.stock, line.in_production, line.reserved,
                             QuantityOf(line.stock) + QuantityOf(line.in_production) - QuantityOf(line.reserved)});
    return int(tree_.figures.size()) - 1;
  }

  /// The line has netted the product already. Its figures are the line's too (ShowFiguresOf).
  static void FillProductRow(TreeRecord& row, const RowLine& line) {
    for (const Figure figure : {Figure::kUsage, Figure::kHandedDown, Figure::kSuggested, Figure::kNet}) {
      row.Put(figure, OfLine(line.make_quantity));
    }
    row.Put(Figure::kRequired, OfLine(line.order_quantity));
    row.Put(Figure::kTaken, OfLine(line.taken));
  }

  PlanRecords& tree_;
  RecordFiller filler_;
  const AnalysisOptions& options_;
  int product_usage_ = 0;
  std::vector<CodeEntry> codes_;  ///< by the source's number of a code
  std::vector<int> line_usages_;  ///< by the number of a BOM line; 0 until it is known
  std::unordered_map<std::pair<QString, QString>, int, UsageHash> usage_texts_;  ///< by a line's usage and loss
  std::unordered_map<QString, int, TextHash> boms_;
  /// Rows [first, end) of a walk, whose first row is at `level` there.
  struct Stretch {
    int walk, first, end;
    short level;
  };
  /// The walks that a later line repeats whole or in part, as they were walked: a branch is kept as where it lies in
  /// its walk, not as a copy, since a deep tree has each row in the branches of all its made ancestors.
  std::deque<std::vector<WalkedRow>> walked_;
  /// By product, BOM and depth, the trees that come out the same each time, into `walked_`.
  std::unordered_map<QString, int, TextHash> walks_;
  /// The same of made parts, by BranchKey, from the part's own row.
  std::unordered_map<qint64, Stretch> branches_;
  std::vector<UnmadeLine> unmade_;  ///< in the order of the lines
  int figured_ = 0;                 ///< the first row that ShowFigures has not given its figures yet
  std::vector<int> first_rows_;     ///< by identity
  /// By material, a row that shows its figures for later rows to copy; -1 when they differ by order or date.
  std::vector<int> earlier_figures_;
};

}  // namespace

void ExplodeOrderLines(PlanRecords& tree, const Sheet& lines, int depth, BomSource& boms, PlanningData& data,
                       const AnalysisOptions& options) {
  // A run meets most of the codes that the BOMs name.
  tree.materials.reserve(tree.materials.size() + boms.CodeCount());
  tree.masters.reserve(tree.masters.size() + boms.CodeCount());
  TreeExplosion explosion(tree, data, options);
  // The walk needs the master and the BOMs alone, so the data may still be reading the rest meanwhile.
  try {
    for (int line = 1; line < lines.End(); ++line) {
      const bool is_wanted = !lines.IsBlank(kProduct, line) && lines.Quantity(kMakeQuantity, line) >= 0;
      if (is_wanted) explosion.ExplodeLine(lines, line, depth, boms);
    }
  } catch (...) {
    explosion.MakeRows();
    explosion.ShowFigures();
    throw;
  }
  explosion.MakeRows();
  explosion.ShowFigures();
}

int RecordFiller::MasterOf(int material) {
  if (masters_.size() <= size_t(material)) masters_.resize(tree_.materials.size(), 0);
  int& known = masters_[material];
  if (known > 0) return known;
  const MasterData& master = data_.Master(DataIndexOf(material));
  tree_.masters.push_back({master.name, master.unit, master.source, master.origin, master.supplier, master.lead_time,
                           master.pack, master.safety_stock, QuantityOf(master.pack), QuantityOf(master.safety_stock),
                           master.LeadDays()});
  return known = int(tree_.masters.size()) - 1;
}

int RecordFiller::DataIndexOf(int material) {
  if (data_indexes_.size() <= size_t(material)) data_indexes_.resize(tree_.materials.size(), -1);
  int& known = data_indexes_[material];
  if (known < 0) known = data_.IndexOf(tree_.materials[material].code);
  return known;
}

int RecordFiller::FiguresOf(int material, const QString& order, int due_day) {
  const StockFigures figures = data_.Figures(DataIndexOf(material), order, TDateTime(due_day));
  if (figures.stock.isEmpty() && figures.in_transit.isEmpty() && figures.reserved.isEmpty()) {
    return TreeRecord::kNone;
  }
  tree_.figures.push_back({figures.stock, figures.in_transit, figures.reserved, figures.Free()});
  return int(tree_.figures.size()) - 1;
}

void RecordFiller::EnterMaterial(int row) {
  TreeRecord& record = tree_.rows[row];
  record.master = MasterOf(record.material);
  if (options_.dates_forward) record.due_day = today_ + tree_.masters[record.master].lead_days;
  int figures_row = options_.figures_on_first_row ? 1 : row;
  while (tree_.Identity(tree_.rows[figures_row]) != tree_.Identity(record)) ++figures_row;
  TreeRecord& shows = tree_.rows[figures_row];
  shows.figures = FiguresOf(record.material, tree_.Line(shows).order, shows.due_day);
  shows.is_changed = true;
  record.is_changed = true;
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
  if (options_.dates_forward) tree_.Set(kDueDate, row, DateToStr(int(Today()) + master.LeadDays()));
}

// Keep kFigures in step.
void RequirementTree::ShowFigures(int row, const QString& material) {
  const StockFigures figures = data_.Figures(material, tree_.Text(kOrder, row), tree_.Text(kDueDate, row));
  tree_.Set(kStock, row, figures.stock);
  tree_.Set(kInTransit, row, figures.in_transit);
  tree_.Set(kReserved, row, figures.reserved);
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

/*
 * Explodes products into their materials in two ways that share the BomSource and the quantity
 * texts. MergingExplosion works level by level on the caller's rows, adds up repeated materials,
 * and sends demand that arrives after a row was exploded down to that row's components; the order
 * and analysis explosions differ in whether exploded rows are dropped. TreeWalk goes depth first
 * without adding anything up, and the plan explosion builds one row per visited line from it.
 * Quantities travel between rows as text and are parsed back to fractions before each calculation.
 */
#include "documents/bom/explosion.h"

#include <QHash>
#include <algorithm>
#include <map>

#include "frame/text/conversions.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

/// A BOM line, ready to calculate with.
struct Component {
  QString material;
  tdFraction usage, loss;
  int lead_days = 0;
};

Component ComponentOf(const BomLine& line, BomSource& source) {
  Component component{.usage = ParseFraction(line.usage), .loss = ParseFraction(line.loss)};
  // The lead time below is looked up for the material answered here, which may differ from the one
  // on the line.
  component.material = source.RealMaterial(line.component);
  component.lead_days = source.Material(component.material).lead_days;
  return component;
}

// Counts back from the parent's date: a parent needed on 2025-03-10 and a lead time of 3 days give
// 2025-03-07.
QString NeedDateOf(const Component& component, const BomRow& parent) {
  return DateToStr(DateSubDays(StrToDate(parent.NeedDate), component.lead_days));
}

bool NamesBom(const BomRow& row) { return !TrimView(row.BomNo).isEmpty(); }

/// Components go by number, since a tree has many rows of few materials.
struct TreeWalk {
  BomSource& source;
  int depth;
  const std::function<bool(const BomNode&)>& visit;

  // A blank `named_bom` means the default BOM. The recursion passes a blank one for each
  // component, so a named BOM holds for the product alone.
  void From(int code, const QString& named_bom, const BomLine* line, int level) const {
    const BomMaterial& material = source.Material(code);
    const bool explodes = level < depth && !material.is_purchased;
    const bool is_default = explodes && TrimView(named_bom).isEmpty();
    const QString& bom = is_default ? source.DefaultBom(code) : named_bom;
    // The node is visited before its lines and even when it is not exploded, so a parent is
    // reported ahead of its components.
    const bool goes_below = visit({source.Code(code), bom, line, level, material.lead_days, code});
    if (!explodes || !goes_below) return;
    for (const BomLine& below : is_default ? source.Lines(code) : source.Lines(bom)) {
      From(source.RealMaterial(below.code), {}, &below, level + 1);
    }
  }
};

/// Walks level by level and keeps one row for each material.
class MergingExplosion {
 public:
  enum class Purpose { kOrder, kAnalysis };

  MergingExplosion(BomExplodeLists& rows, BomSource& source, Purpose purpose)
      : rows_(rows), source_(source), is_for_order_(purpose == Purpose::kOrder), uses_(rows.size()) {}

  void Run(int depth) {
    IndexRows();
    size_t first = 0;
    for (int level = 0; level < depth && first < rows_.size(); ++level) {
      // Rows appended in this round lie from `end` on and wait for the next level.
      const size_t end = rows_.size();
      for (size_t row = first; row < end; ++row) Explode(row, level == 0);
      PassOnLateDemand();
      // The next level starts at the first appended row, which moves down by the rows dropped
      // before it. With 3 rows, of which 2 were exploded, and 4 appended, 5 remain and the new
      // ones start at 1.
      first = is_for_order_ ? end - DropExplodedRows() : end;
    }
  }

 private:
  /// So many of a material, in all and for one product.
  struct Demand {
    tdFraction quantity, unit_usage;
  };
  struct Use {
    Component component;
    size_t row;
  };

  void IndexRows() {
    row_of_.clear();
    // Backwards, so that of several rows with the same material the first one is found and
    // receives the later uses.
    for (size_t row = rows_.size(); row-- > 0;) row_of_[UpperCase(rows_[row].Material)] = row;
  }

  void Explode(size_t row, bool is_product) {
    const BomMaterial& material = source_.Material(rows_[row].Material);
    if (material.is_purchased) return;
    const QString bom = is_product && NamesBom(rows_[row]) ? rows_[row].BomNo : source_.DefaultBom(rows_[row].Material);
    const std::vector<BomLine>& lines = source_.Lines(bom);
    // Set before the return below, since a material made in house counts as made even without BOM
    // lines.
    rows_[row].IsMade = material.is_made_in_house || !lines.empty();
    if (lines.empty()) return;

    // Read once before the loop: appending can move the rows, and a line that leads back to this
    // material changes its quantity.
    const Demand demand{ParseFraction(rows_[row].Quantity), ParseFraction(rows_[row].UnitUsage)};
    std::vector<Use> uses;
    for (const BomLine& line : lines) {
      const Component component = ComponentOf(line, source_);
      // An unknown material gets the row count, which is also the index that Append is about to
      // give it, so the recorded use is right in both cases.
      const size_t known = row_of_.value(UpperCase(component.material), rows_.size());
      uses.push_back({component, known});
      known < rows_.size() ? Merge(uses.back(), row, demand) : Append(component, row, demand, bom);
    }
    // Stored after all lines are placed. Until then the row counts as not exploded, and a line
    // that leads straight back to it adds to its quantity without causing late demand.
    uses_[row] = std::move(uses);
  }

  // For a parent quantity of 10, a usage of 2 and a loss of 0.05, the quantity is 20 and the loss
  // 1. `uses_` must grow with `rows_`, as both are read with the same index.
  void Append(const Component& component, size_t parent, const Demand& demand, const QString& bom) {
    rows_.push_back({.Material = component.material,
                     .UnitUsage = QuantityText(component.usage * demand.unit_usage),
                     .Quantity = QuantityText(component.usage * demand.quantity),
                     .BomNo = is_for_order_ ? bom : QString(),
                     .NeedDate = NeedDateOf(component, rows_[parent]),
                     .LossQty = QuantityText(component.usage * component.loss * demand.quantity),
                     .UnitLoss = is_for_order_ ? component.loss.ToText() : QString()});
    uses_.emplace_back();
    row_of_[UpperCase(component.material)] = rows_.size() - 1;
  }

  void Merge(const Use& use, size_t parent, const Demand& demand) {
    const auto add = [](QString& text, const tdFraction& more) { text = (ParseFraction(text) + more).ToText(); };
    const Component& component = use.component;
    const Demand more{component.usage * demand.quantity, component.usage * demand.unit_usage};
    BomRow& row = rows_[use.row];
    add(row.Quantity, more.quantity);
    add(row.UnitUsage, more.unit_usage);
    add(row.LossQty, component.usage * component.loss * demand.quantity);
    // Dates written year first with fixed widths sort as text, so the smaller text is the earlier
    // day.
    row.NeedDate = std::min(row.NeedDate, NeedDateOf(component, rows_[parent]));
    // A row that is not exploded yet will hand on its whole quantity when its turn comes; only one
    // that has already done so needs the extra amount sent after it.
    if (uses_[use.row].empty()) return;
    Demand& late = late_demand_[use.row];
    late.quantity.Add(more.quantity);
    late.unit_usage.Add(more.unit_usage);
  }

  // Each row hands on once, after all the rows that use it. What comes back round a cycle stops there.
  void PassOnLateDemand() {
    std::vector<size_t> components_first;
    std::vector<bool> seen(rows_.size());
    for (const auto& [row, demand] : late_demand_) ListComponentsFirst(row, seen, components_first);
    std::ranges::reverse(components_first);
    for (const size_t row : components_first) {
      // A copy, because a cycle can add to this row's own late demand while its uses are merged.
      // What is added to a row already handled is cleared at the end.
      const Demand demand = late_demand_[row];
      for (const Use& use : uses_[row]) Merge(use, row, demand);
    }
    late_demand_.clear();
  }

  // Lists a row after everything below it. If A uses B and C, and B uses C, the list is C, B, A;
  // reversed, C comes after both of its users. Marking the row before the descent ends the
  // recursion in a cycle.
  void ListComponentsFirst(size_t row, std::vector<bool>& seen, std::vector<size_t>& list) const {
    if (seen[row]) return;
    seen[row] = true;
    for (const Use& use : uses_[row]) ListComponentsFirst(use.row, seen, list);
    list.push_back(row);
  }

  /// Answers how many went.
  size_t DropExplodedRows() {
    BomExplodeLists kept;
    for (size_t row = 0; row < rows_.size(); ++row) {
      if (uses_[row].empty()) kept.push_back(std::move(rows_[row]));
    }
    const size_t dropped = rows_.size() - kept.size();
    rows_ = std::move(kept);
    // The recorded uses hold old row indices, so they are cleared and the material index is built
    // anew. PassOnLateDemand must have run before, as late demand is kept by row index too.
    uses_.assign(rows_.size(), {});
    IndexRows();
    return dropped;
  }

  BomExplodeLists& rows_;
  BomSource& source_;
  const bool is_for_order_;
  std::vector<std::vector<Use>> uses_;  ///< of each row, where its lines went; empty until it is exploded
  QHash<QString, size_t> row_of_;
  std::map<size_t, Demand> late_demand_;  ///< added to rows after they were exploded
};

}  // namespace

// Commas are removed as thousands separators, so "1,250.5" is 1250.5. Nothing after the slash
// counts as a denominator of 1, so "3/" is 3.
tdFraction ParseFraction(QString text) {
  text.remove(u',');
  const qsizetype slash = text.indexOf(u'/');
  if (slash < 0) return text.isEmpty() ? 0 : StrToFloat(text);
  const QString denominator = text.mid(slash + 1);
  return {StrToFloat(text.left(slash)), denominator.isEmpty() ? 1 : StrToFloat(denominator)};
}

QString QuantityText(const tdFraction& quantity) { return FormatNumber(8, false, false, quantity.Value(), false); }

void ExplodeBomForOrder(BomExplodeLists& lists, int depth, BomSource& source) {
  MergingExplosion(lists, source, MergingExplosion::Purpose::kOrder).Run(depth);
}

void WalkBomTree(const QString& product, const QString& bom, int depth, BomSource& source,
                 const std::function<bool(const BomNode&)>& visit) {
  TreeWalk{source, depth, visit}.From(source.CodeNumber(product), bom, nullptr, 0);
}

void ExplodeBomForPlan(BomExplodeLists& lists, int depth, BomSource& source) {
  if (depth < 1 || lists.empty()) return;
  // Only the last row is exploded. It is copied because the walk is given its texts while the list
  // grows.
  const BomRow product = lists.back();
  std::vector<size_t> ancestors;
  WalkBomTree(product.Material, product.BomNo, depth, source, [&](const BomNode& node) {
    // Holds the row index of each node on the current path. After a row on level 3, a node on
    // level 1 cuts it back to the product's index, so the last entry is the parent.
    ancestors.resize(node.level);
    if (node.line) {
      const Component component{node.material, ParseFraction(node.line->usage), ParseFraction(node.line->loss),
                                node.lead_days};
      const BomRow& parent = lists[ancestors.back()];
      const tdFraction quantity = ParseFraction(parent.Quantity);
      lists.push_back({.Material = component.material,
                       .UnitUsage = QuantityText(component.usage),
                       .Quantity = QuantityText(component.usage * quantity),
                       .NeedDate = NeedDateOf(component, parent),
                       .LossQty = QuantityText(component.loss * quantity),
                       .UnitLoss = QuantityText(component.loss)});
    }
    // For the product nothing was appended, so this still writes to the caller's own row. With a
    // depth of 3 the product gets level 3 and its components 2.
    lists.back().BomNo = node.bom;
    lists.back().Level = depth - node.level;
    ancestors.push_back(lists.size() - 1);
    return true;
  });
}

void ExplodeBomForZLMrp(BomExplodeLists& lists, int depth, BomSource& source) {
  MergingExplosion(lists, source, MergingExplosion::Purpose::kAnalysis).Run(depth);
}

}  // namespace pelmora

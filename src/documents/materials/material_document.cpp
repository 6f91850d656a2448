/*
 * Narrows a material pick list by the class chosen in a tree, and adds up quantities over document
 * lines. LoadClassTree keeps the full query; each choice in the tree then builds a narrowed copy
 * from it, so choices do not pile up. A tick in the class list only marks the tree as stale, and
 * the next LoadClassTree rebuilds it. The sums read either the grid or the stored lines through
 * one helper, so that derived forms can compare the two.
 */
#include "documents/materials/material_document.h"

#include "frame/binding/trees.h"
#include "frame/data/queries.h"
#include "frame/data/sql_filters.h"
#include "frame/text/conversions.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "platform/ui/list_box.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

/// The statement before `position` and from there on, each with its own values.
std::pair<Sql, Sql> Split(const Sql& query, qsizetype position) {
  const QString head = query.Text().first(position);
  qsizetype values = 0;
  bool in_literal = false;
  // Counts the placeholders in the head, because the values must be divided at the same point as
  // the text. A question mark inside quotes is text: "a='?' AND b=?" takes one value. A doubled
  // quote flips the flag twice and so changes nothing.
  for (const QChar c : head) {
    in_literal ^= c == u'\'';
    values += c == u'?' && !in_literal;
  }
  return {{head, query.Values().mid(0, values)}, {query.Text().sliced(position), query.Values().mid(values)}};
}

template <class Key, class Cell>
long double SumOfLines(int end_row, const Key& key, const QString& field, Cell cell) {
  long double sum = 0;
  // Row 0 holds the headers. A line counts only if it agrees in every column of the key, so an
  // empty key sums all lines.
  for (int row = 1; row < end_row; ++row) {
    const auto agrees = [&](const auto& part) { return SameText(cell(part.first, row), part.second); };
    if (std::ranges::all_of(key, agrees)) sum += TextToFloatDef(cell(field, row));
  }
  return sum;
}

}  // namespace

// "SELECT a FROM t WHERE b=1 OR c=2 ORDER BY a" with d=3 gets "WHERE ( b=1 OR c=2 ) AND d=3"
// before its ORDER BY. Without the brackets the AND would bind to c=2 alone. The keywords are
// found as plain text, so the query must write them in capitals.
Sql WithCondition(const Sql& query, const Sql& condition) {
  const QString kWhere = "WHERE";
  qsizetype end = query.Text().indexOf("GROUP BY");
  if (end < 0) end = query.Text().indexOf("ORDER BY");
  const auto [head, tail] = Split(query, end < 0 ? query.Text().size() : end);
  const qsizetype where = head.Text().indexOf(kWhere);
  if (where < 0) return head + " WHERE " + condition + " " + tail;
  const auto [select, own_condition] = Split(head, where + kWhere.size());
  return select + " (" + own_condition + ") AND " + condition + " " + tail;
}

PELMORA_PUBLISH(TfdMaterialBaseClass) {
  DEFINITION("material_document");
  HANDLER(chklstWLLBClickCheck);
  HANDLER(treeLBChange);
}

void TfdMaterialBaseClass::LoadClassTree(const Sql& query) {
  whole_list_ = query;
  // For other queries the tree is hidden, and treeLBChange then does nothing, so no condition on
  // 类别 is added to them.
  treeLB->SetVisible(query.Text().contains("SPKHBH_VIEW") || query.Text().contains("SPMCB"));
  if (!tree_is_built_) BuildClassTree();
  treeLB->SetSelected(treeLB->Items().GetFirstNode());
}

void TfdMaterialBaseClass::BuildClassTree() {
  treeLB->Items().Clear();
  TTreeNode* root = treeLB->Items().AddChild(nullptr, "全部类别");
  const Sql ticked = BuildCategoryCodeFilter(*chklstWLLB, "原材料", " WHERE");
  LoadSQLToCodeTree(*treeLB, root, "SELECT 类别名称, 类别编号 FROM SPLBB" + ticked + " ORDER BY 类别编号", "类别编号");
  root->Expand();
  tree_is_built_ = true;
}

void TfdMaterialBaseClass::treeLBChange(TObject*, TTreeNode* node) {
  if (!node || !treeLB->Visible() || !palAttData->Visible()) return;
  // The root stands for all classes and brings back the unnarrowed list.
  if (node->Level() == 0) return ShowAttData(whole_list_);
  const QString code = GetSQLValue({"SELECT 类别编号 FROM SPLBB WHERE 类别名称=?", {node->Text()}});
  // Codes are hierarchical: 01 also takes in 0101 and 0102 by its prefix. EscapeLike keeps
  // wildcard characters in the code literal.
  const Sql in_class("类别 IN (SELECT 类别名称 FROM SPLBB WHERE 类别编号 LIKE ?)", {EscapeLike(code) + u'%'});
  ShowAttData(WithCondition(whole_list_, in_class));
}

long double TfdMaterialBaseClass::NumberAt(const QString& header, int row) const {
  return TextToFloatDef(Grid1->GetValueCells(header, row));
}

long double TfdMaterialBaseClass::QuantityInGrid(const LineKey& key) const {
  return SumOfLines(Grid1->RowCount(), key, "数量", std::bind_front(&TkvGrid::GetValueCells, Grid1.get()));
}

long double TfdMaterialBaseClass::StoredQuantity(const LineKey& key, const QString& field) const {
  return SumOfLines(StoredLines().GetRowCount(), key, field, std::bind_front(&TCellString::GetValue, &StoredLines()));
}

bool TfdMaterialBaseClass::Exceeds(long double quantity, long double limit) {
  constexpr int kDecimals = 8;
  // A rest of 0.000000001 rounds to 0 and does not count as beyond the limit; one of 0.001 does.
  return RoundTo(quantity - limit, kDecimals) > 0;
}

}  // namespace pelmora

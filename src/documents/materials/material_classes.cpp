/*
 * Fills a check list with the classes that have no parent, and turns its ticks into SQL on 类别 that
 * a document's lists ask for by marker. Ticks and the user's scope are joined with AND, so a tick
 * narrows the scope and cannot widen it.
 */
#include "documents/materials/material_classes.h"

#include "frame/data/queries.h"
#include "frame/data/sql_filters.h"
#include "frame/host_objects.h"
#include "platform/core/gbk.h"
#include "platform/ui/list_box.h"

namespace pelmora {
namespace {

constexpr int kLongestKeyword = 30;

}  // namespace

void FillMaterialClasses(TCheckListBox& list, const QString& hidden_scope, bool keep_empty) {
  const Sql not_hidden = hidden_scope.isEmpty() ? Sql() : BuildScopeFilter(hidden_scope, "类别名称", " AND NOT");
  LoadSQLToStrings(list.Items(),
                   "SELECT 类别名称 FROM SPLBB WHERE ISNULL(父类别,'')=''" + not_hidden + " ORDER BY 类别编号",
                   keep_empty);
}

Sql MaterialScopeCondition() { return BuildCategoryFilter(ScopeLimit(kMaterialScope), "类别"); }

Sql MaterialClassCondition(TCheckListBox& list, const QString& default_classes) {
  return Sql::Join({BuildCheckedCategoryFilter(list, default_classes), MaterialScopeCondition()}, " AND ");
}

// With the marker 物料条件, the name 物料条件WHERE leaves the keyword WHERE, and the value becomes " WHERE
// <condition> ". `condition` runs only after the prefix has matched, so other names cost no work
// on it.
bool AnswerConditionMarker(const QString& name, const QString& marker, Variant& value,
                           const std::function<Sql()>& condition) {
  if (!name.startsWith(marker)) return false;
  const Sql keyword(GbkLeft(name.sliced(marker.size()), kLongestKeyword));
  value = Variant(condition().Enclosed(" " + keyword + " "));
  return true;
}

bool AnswerClassMarker(const QString& name, const QString& marker, Variant& value, TCheckListBox& list,
                       const QString& default_classes) {
  return AnswerConditionMarker(name, marker, value, [&] { return MaterialClassCondition(list, default_classes); });
}

}  // namespace pelmora

#include "frame/data/sql_filters.h"

#include "frame/binding/lists.h"
#include "frame/data/queries.h"
#include "frame/host_objects.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

Sql InCategories(const QString& names, const QString& column) {
  if (names.isEmpty()) return {};
  return {column +
              " IN (SELECT B.类别名称 FROM SPLBB A, SPLBB B"
              " WHERE CHARINDEX(','+A.类别名称+',', ?)>0 AND CHARINDEX(A.类别编号, B.类别编号)=1)",
          {u',' + names + u','}};
}

QStringList ChosenCategories(TCheckListBox& categories, const QString& default_names) {
  const QStringList ticked = CheckedItems(categories);
  if (!ticked.isEmpty() || default_names.isEmpty()) return ticked;
  SetCheckListFromText(categories, default_names, ",");
  return SplitCommaText(default_names);
}

}  // namespace

constexpr QStringView kLikeWildcards = u"%_[";

QString EscapeLike(const QString& text) {
  QString pattern;
  for (const QChar c : text) pattern += kLikeWildcards.contains(c) ? u'[' + QString(c) + u']' : QString(c);
  return pattern;
}

QString ShownCondition(const QString& condition) {
  QString shown;
  bool in_literal = false;
  bool in_pattern = false;
  for (qsizetype at = 0; at < condition.size(); ++at) {
    const QChar c = condition[at];
    if (!in_literal && c.isSpace()) {
      if (!shown.isEmpty() && !shown.endsWith(u' ')) shown += u' ';
      continue;
    }
    if (c == u'\'') {
      if (!in_literal && !shown.endsWith(u'\'')) {  // not the second half of a doubled one
        const QString before = Trim(shown);
        in_pattern = before.endsWith("LIKE", Qt::CaseInsensitive) &&
                     (before.size() == 4 || !before[before.size() - 5].isLetterOrNumber());
      }
      in_literal = !in_literal;
    } else if (in_pattern && in_literal && c == u'[' && at + 2 < condition.size() && condition[at + 2] == u']' &&
               kLikeWildcards.contains(condition[at + 1])) {
      shown += condition[at + 1];
      at += 2;
      continue;
    }
    shown += c;
  }
  return Trim(shown);
}

Sql BuildCategoryFilter(const QString& names, const QString& column, const Sql& prefix, const Sql& suffix) {
  return InCategories(names, column).Enclosed(" " + prefix + " ", suffix);
}

Sql BuildCheckedCategoryFilter(TCheckListBox& categories, const QString& default_names, const Sql& prefix,
                               const Sql& suffix) {
  return InCategories(ChosenCategories(categories, default_names).join(u','), "类别")
      .Enclosed(prefix + " ", " " + suffix);
}

Sql BuildCategoryCodeFilter(TCheckListBox& categories, const QString& default_names, const Sql& prefix,
                            const Sql& suffix) {
  QList<Sql> terms;
  for (const QString& name : ChosenCategories(categories, default_names)) {
    terms += Sql("类别编号 LIKE ?",
                 {EscapeLike(GetSQLValue({"SELECT 类别编号 FROM SPLBB WHERE 类别名称=?", {name}})) + u'%'});
  }
  return Sql::Join(terms, " OR ").Enclosed(prefix + " (", ") " + suffix);
}

Sql BuildScopeFilter(const QString& key, const QString& column, const Sql& prefix, const Sql& suffix) {
  const QStringList values = ScopeLimit(key).split(u',', Qt::SkipEmptyParts);
  if (values.isEmpty()) return {};
  return prefix + Sql(u' ' + column + " IN (") + Sql::List(values) + ") " + suffix;
}

Sql BuildVisibleUserFilter(const QString& user, int rights_tag, const Sql& prefix, const Sql& suffix) {
  const PooledQuery answer = HostDB->OpenSQL("SELECT dbo.getdjuser(?, ?)", {user, IntToStr(rights_tag)});
  const QString visible = answer->Active() ? answer[0].AsString() : u',' + user + u',';
  if (visible.isEmpty()) return {};
  return prefix + Sql(" CHARINDEX(','+制单+',', ?)>0 ", {visible}) + suffix;
}

Sql BuildBillStatusFilter(bool open, const Sql& prefix, const Sql& suffix) {
  if (!open) return " " + prefix + " (ISNULL(状态,'') LIKE '%结案%' OR ISNULL(状态,'') LIKE '%封存%')";
  return " " + prefix + " NOT ISNULL(状态,'') LIKE '%结案%' AND NOT ISNULL(状态,'') LIKE '%封存%' " + suffix;
}

}  // namespace pelmora

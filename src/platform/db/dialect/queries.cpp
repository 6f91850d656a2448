// The grammar of SELECT.
#include "platform/core/text.h"
#include "platform/db/dialect/translator.h"

namespace pelmora {
namespace {

/// Results and derived tables name their columns by position, which no engine folds or cuts.
Term OutputColumn(size_t position, FieldType type, const QString& name, const QString& qualifier = {}) {
  // The SQL text is the position, such as c0 or t2.c0, while the name stays on the term for
  // ReadColumn to find it by.
  return {.kind = Term::Kind::kColumn, .type = type, .sql = qualifier + "c" + QString::number(position), .name = name};
}

}  // namespace

Translator::Query Translator::ReadQuery(bool is_outermost) {
  const auto deeper = Descend();
  // Holds for subqueries too, so an INSERT of plain values that contains one counts as reading
  // tables.
  result_.reads_tables = true;
  std::vector<Select> selects = {ReadSelect()};
  // The first link is empty, so links and selects share their indexes when the text is put
  // together.
  QStringList links = {""};
  while (tokens_.AtAnyOf({"UNION", "EXCEPT", "INTERSECT"})) {
    const QString link = " " + tokens_.Take().key + " ";
    links << (tokens_.Accept("ALL") ? link + "ALL " : link);
    selects.push_back(ReadSelect());
    // The loops below take the same position from each of the selects, so unequal lengths must be
    // stopped here.
    if (selects.back().items.size() != selects[0].items.size()) throw EDatabaseError("合并的查询必须有相同的列数");
  }

  Select& first = selects[0];
  // DISTINCT counts as merged: its rows no longer stand for single table rows, so they can be
  // sorted only by what was selected and are not offered for editing.
  const bool is_merged = selects.size() > 1 || first.distinct;
  const QString order = tokens_.Accept("ORDER") ? ReadOrder(first, is_merged) : "";
  if (is_outermost) {
    // Taken before OfferEditing appends key columns, so the caller can tell the columns asked for
    // from those added.
    result_.selected_count = int(first.items.size());
    if (!is_merged) OfferEditing(first);
  }

  Query query;
  // The first select gives a column its name, but the type is common to all the selects, and
  // SelectText converts each of them to it.
  for (size_t at = 0; at < first.items.size(); ++at) {
    Terms alternatives;
    for (const Select& select : selects) alternatives.push_back(select.items[at]);
    const Term& item = first.items[at];
    query.columns.push_back(OutputColumn(at, StorableType(CommonType(alternatives)), item.name));
    if (!is_outermost) continue;
    const bool is_stored = result_.table && item.kind == Term::Kind::kColumn;
    // A nameless third column is reported as COLUMN3. SourceOf gives an identity as a plain
    // integer; here the result gets its real type back, unless merging has mixed its rows with
    // others.
    result_.columns.push_back({item.name.isEmpty() ? "COLUMN" + QString::number(at + 1) : item.name,
                               item.is_identity && !is_merged ? FieldType::kAutoInc : query.columns.back().type,
                               is_stored ? item.index : -1});
  }

  const auto limit = [&](const Select& select) {
    return select.top ? " LIMIT " + As(*select.top, FieldType::kInteger) : QString();
  };
  for (size_t at = 0; at < selects.size(); ++at) {
    const QString text = SelectText(selects[at], query.columns);
    // TOP in one part of a merged query limits that part alone, so its LIMIT is closed in a
    // subquery. With a single select the LIMIT goes to the very end, behind ORDER BY, so that TOP
    // 5 takes the first five in sorted order.
    const bool needs_own_limit = selects.size() > 1 && selects[at].top;
    query.sql += links[at] + (needs_own_limit ? "SELECT * FROM (" + text + limit(selects[at]) + ") AS limited" : text);
  }
  // Behind a UNION, PostgreSQL sorts only by bare output names. The wrapping turns c0 and the rest
  // into real columns that SortKey may use in an expression.
  if (is_merged && !order.isEmpty()) query.sql = "SELECT * FROM (" + query.sql + ") AS merged";
  query.sql += order + (selects.size() == 1 ? limit(first) : "");
  return query;
}

QString Translator::SelectText(const Select& select, const Terms& columns) {
  QStringList items;
  for (size_t at = 0; at < columns.size(); ++at) {
    const Term& item = select.items[at];
    // A column of unknown type is copied out as it stands, since there is no type to convert it
    // to.
    const bool is_address = item.kind == Term::Kind::kColumn && item.type == FieldType::kUnknown;
    items << (is_address ? item.sql : As(item, columns[at].type)) + " AS " + columns[at].sql;
  }
  return (select.distinct ? "SELECT DISTINCT " : "SELECT ") + items.join(", ") + select.clauses;
}

Translator::Select Translator::ReadSelect() {
  Select select;
  // The scope is known only until this method returns; ReadOrder enters it again for the sort
  // keys.
  const InScope known(*this, select.scope);
  tokens_.Expect("SELECT");
  select.distinct = !tokens_.Accept("ALL") && tokens_.Accept("DISTINCT");
  // Only an operand is read: in TOP 5 * FROM t, ReadExpression would take the star for a
  // multiplication.
  if (tokens_.Accept("TOP")) select.top = ReadOperand();

  // The items stand first, but their names come from the FROM clause.
  const size_t items_start = tokens_.Position();
  const bool has_from = SeekFrom();
  if (has_from) select.clauses = " FROM " + ReadFrom(select.scope);
  const size_t from_end = tokens_.Position();
  tokens_.Seek(items_start);
  ReadItems(select);
  // The items must end exactly where FROM begins. It has been read already, so the reader jumps
  // behind it.
  if (has_from) {
    tokens_.Expect("FROM");
    tokens_.Seek(from_end);
  }

  if (tokens_.Accept("WHERE")) select.clauses += " WHERE " + ReadCondition();
  if (tokens_.Accept("GROUP")) {
    tokens_.Expect("BY");
    QStringList keys;
    for (const Term& key : ReadExpressions()) keys << AsItIs(key);
    select.clauses += " GROUP BY " + keys.join(", ");
    // Grouped rows match no single table row, even when no aggregate is used, so this keeps
    // OfferEditing away.
    select.scope.has_aggregate = true;
  }
  if (tokens_.Accept("HAVING")) select.clauses += " HAVING " + ReadCondition();
  return select;
}

/// Moves behind the FROM of this level, if it has one.
bool Translator::SeekFrom() {
  // The depth falls below zero at the parenthesis that closes a surrounding subquery, which ends
  // the search. A FROM within inner parentheses is skipped.
  for (int depth = 0; depth >= 0 && tokens_.Peek().kind != Token::Kind::kEnd; tokens_.Take()) {
    if (depth == 0 && tokens_.Accept("FROM")) return true;
    // Another SELECT at this level belongs to the next part of a union. In SELECT 1 UNION SELECT a
    // FROM t the first part must not claim that FROM.
    if (depth == 0 && tokens_.AtAnyOf({"SELECT", ";"})) break;
    depth += tokens_.At("(") - tokens_.At(")");
  }
  return false;
}

void Translator::ReadItems(Select& select) {
  do {
    const bool is_qualified_star = tokens_.At(".", 1) && tokens_.At("*", 2);
    if (is_qualified_star || tokens_.At("*")) {
      const QString alias = is_qualified_star ? tokens_.TakeName() : "";
      const size_t count = select.items.size();
      // A star brings in the columns in the order of the sources; with an alias, those of the
      // matching source alone.
      for (const Source& source : select.scope.sources) {
        if (is_qualified_star && !SameText(source.alias, alias)) continue;
        select.items.insert(select.items.end(), source.columns.begin(), source.columns.end());
      }
      // Nothing was added, so either there is no FROM or no source goes by that alias.
      if (select.items.size() == count) tokens_.FailHere();
      tokens_.Accept(".");
      tokens_.Expect("*");
      // Goes to the loop's condition, which still looks for a comma: t.*, a is read in full.
      continue;
    }
    QString alias;
    // At the start of an item, a name before an equals sign is its alias and not one side of a
    // comparison.
    if (tokens_.AtName() && tokens_.At("=", 1)) {
      alias = tokens_.TakeName();
      tokens_.Take();
    }
    Term& item = select.items.emplace_back(ReadExpression());
    if (alias.isEmpty()) alias = ReadAlias();
    if (!alias.isEmpty()) item.name = alias;
  } while (tokens_.Accept(","));
}

// Behind AS a name is required; without it, one is taken only if the next token can be a name.
// Quoted text works in both cases. An empty answer means no alias.
QString Translator::ReadAlias() {
  const bool is_announced = tokens_.Accept("AS");
  if (tokens_.Peek().kind == Token::Kind::kText) return tokens_.Take().text;
  return is_announced || tokens_.AtName() ? tokens_.TakeName() : QString();
}

QString Translator::ReadFrom(Scope& scope) {
  QString sql = ReadSource(scope);
  for (QString join; !(join = ReadJoinWord()).isEmpty();) {
    sql += join + ReadSource(scope);
    if (join == ", " || join == " CROSS JOIN ") continue;
    // By now the joined source is in the scope, so the condition may name it and those before it.
    tokens_.Expect("ON");
    sql += " ON " + ReadCondition();
  }
  return sql;
}

QString Translator::ReadJoinWord() {
  if (tokens_.Accept(",")) return ", ";
  if (tokens_.Accept("JOIN")) return " JOIN ";
  if (!tokens_.AtAnyOf({"INNER", "LEFT", "RIGHT", "FULL", "CROSS"})) return {};
  const QString kind = tokens_.Take().key;
  // LEFT OUTER JOIN and LEFT JOIN give the same text. ReadFrom compares these answers literally to
  // find the joins without ON, so the spaces around them matter.
  tokens_.Accept("OUTER");
  tokens_.Expect("JOIN");
  return " " + kind + " JOIN ";
}

QString Translator::ReadSource(Scope& scope) {
  // Each source gets a name of its own, so that an expanded function cannot hide its caller's.
  const QString qualifier = "t" + QString::number(++source_count_);
  if (tokens_.Accept("(")) {
    const Query query = [&] {
      // The subquery must not see the tables to its left in the same FROM, though it still sees
      // outer queries. They are back in the scope before the new source is added.
      const ScopedValue neighbours_hidden(scope.sources, {});
      return ReadQuery();
    }();
    tokens_.Expect(")");
    Source& source = scope.sources.emplace_back(Source{.alias = ReadAlias(), .sql = qualifier});
    for (const Term& column : query.columns) {
      source.columns.push_back(OutputColumn(source.columns.size(), column.type, column.name, qualifier + "."));
    }
    return "(" + query.sql + ") AS " + qualifier;
  }
  const QString name = tokens_.TakeObjectName();
  // Asked first because these names are answered from the trigger's table and not looked up in the
  // catalog.
  if (IsChangedRows(name)) return ChangedRows(scope, name, qualifier);
  const auto table = TableNamed(name);
  const QString alias = ReadAlias();
  if (tokens_.Accept("WITH")) tokens_.TakeNameList();  // locking hints: readers never wait here
  scope.sources.push_back(SourceOf(table, alias.isEmpty() ? name : alias, qualifier));
  return spelling_.Name(table->name) + " AS " + qualifier;
}

std::shared_ptr<const TableInfo> Translator::TableNamed(const QString& name) {
  auto table = catalog_.FindTable(name);
  if (!table) throw EDatabaseError("对象名 '" + name + "' 无效");
  return table;
}

Translator::Source Translator::SourceOf(std::shared_ptr<const TableInfo> table, const QString& alias,
                                        const QString& qualifier) const {
  Source source{.alias = alias, .table = table, .sql = qualifier};
  // A table that ends with an address column keeps it out of the scope, so neither a star nor a
  // name in the query can reach it.
  for (int index = 0; index < int(table->columns.size()) - table->ends_with_address; ++index) {
    const ColumnInfo& column = table->columns[index];
    // Expressions treat an identity as an ordinary integer. The flag keeps the fact for
    // ReadInsert, which skips such columns, and for ReadQuery, which reports them.
    const bool is_identity = column.type == FieldType::kAutoInc;
    source.columns.push_back({.kind = Term::Kind::kColumn,
                              .type = is_identity ? FieldType::kInteger : column.type,
                              .sql = qualifier + "." + spelling_.Name(column.name),
                              .index = index,
                              .name = column.name,
                              .is_identity = is_identity});
  }
  return source;
}

/// A key is a position, the name of an item, or an expression. A merged query can only be sorted by its items.
QString Translator::ReadOrder(Select& select, bool by_items_only) {
  const InScope known(*this, select.scope);
  const Terms& items = select.items;
  tokens_.Expect("BY");
  QStringList keys;
  do {
    const size_t start = tokens_.Position();
    const Token& token = tokens_.Take();
    auto item = items.end();
    // Only a token that stands alone can be a position or an item's name. In price DESC it is
    // looked up; in price * 2 or t.price a symbol follows, and the key is read as an expression.
    if (tokens_.Peek().kind != Token::Kind::kSymbol || tokens_.AtAnyOf({",", ")", ";"})) {
      const size_t position = token.kind == Token::Kind::kNumber ? token.text.toUInt() : 0;
      // Positions count from 1. A number outside the list is tried as a name and then read again
      // as an expression.
      item = position >= 1 && position <= items.size()
                 ? items.begin() + position - 1
                 : std::ranges::find_if(items, [&](const Term& each) { return SameText(each.name, token.text); });
    }
    if (item == items.end()) tokens_.Seek(start);
    Term key = item == items.end() ? ReadExpression() : *item;
    if (by_items_only) {
      // An expression still counts as an item if its translated text is the same, so t.price
      // matches a selected price of that table.
      if (item == items.end()) item = std::ranges::find(items, key.sql, &Term::sql);
      if (item == items.end()) throw EDatabaseError("ORDER BY 的项目必须出现在选择列表中");
      key = OutputColumn(item - items.begin(), key.type, {});
    }
    const bool descending = !tokens_.Accept("ASC") && tokens_.Accept("DESC");
    keys << spelling_.SortKey(key.kind == Term::Kind::kColumn ? key.sql : AsItIs(key), key.type, descending);
  } while (tokens_.Accept(","));
  return " ORDER BY " + keys.join(", ");
}

/// The rows of one table can be edited. Its key is selected too, where the query left it out.
void Translator::OfferEditing(Select& select) {
  const std::vector<Source>& sources = select.scope.sources;
  // A row can be traced back only if it comes straight from a single real table, without grouping.
  if (select.scope.has_aggregate || sources.size() != 1 || !sources[0].table || sources[0].table->is_view) return;
  result_.table = sources[0].table;
  // This walks the whole table, including the trailing address column that SourceOf leaves out.
  // Missing keys go to the end, so the positions of the selected items do not shift.
  for (int index = 0; index < int(result_.table->columns.size()); ++index) {
    const ColumnInfo& column = result_.table->columns[index];
    const auto is_it = [&](const Term& item) { return item.kind == Term::Kind::kColumn && item.index == index; };
    if (!column.is_key || std::ranges::any_of(select.items, is_it)) continue;
    select.items.push_back({.kind = Term::Kind::kColumn,
                            .type = column.type == FieldType::kAutoInc ? FieldType::kInteger : column.type,
                            .sql = sources[0].sql + "." + spelling_.Name(column.name),
                            .index = index});
  }
}

}  // namespace pelmora

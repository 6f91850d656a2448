// Whole statements, and the grammar of those that change rows or call a procedure.
#include "platform/core/text.h"
#include "platform/db/dialect/translator.h"

namespace pelmora {
namespace {

// Throws for an unknown name, so callers use the result unchecked. The reference points into the
// table's own column list and holds only while that table is kept alive.
const ColumnInfo& ColumnNamed(const TableInfo& table, const QString& name) {
  const auto found =
      std::ranges::find_if(table.columns, [&](const ColumnInfo& each) { return SameText(each.name, name); });
  if (found == table.columns.end()) throw EDatabaseError("列名 '" + name + "' 无效");
  return *found;
}

}  // namespace

Translation Translate(const QString& statement, const std::vector<FieldType>& value_types, Engine engine,
                      Catalog& catalog) {
  return Translator(statement, value_types, engine, catalog).TranslateStatement();
}

Translator::Translator(const QString& statement, std::vector<FieldType> value_types, Engine engine, Catalog& catalog)
    : tokens_(statement), value_types_(std::move(value_types)), spelling_(engine), catalog_(catalog) {
  // ReadOperand looks up a placeholder's type by its index, so the two counts must agree before
  // any reading starts.
  if (tokens_.PlaceholderCount() != int(value_types_.size())) {
    throw EDatabaseError(
        QString("语句需要 %1 个参数,却得到 %2 个").arg(tokens_.PlaceholderCount()).arg(value_types_.size()));
  }
}

// Moves the result out, so one Translator serves one statement. Anything left behind the
// statement, such as a second one, is an error.
Translation Translator::TranslateStatement() {
  ReadStatement();
  tokens_.ExpectEnd();
  return std::move(result_);
}

// OLD and NEW are two sources in one scope, with the same columns. A bare column name is therefore
// found twice and ReadColumn rejects it as ambiguous; a condition has to write OLD.x or NEW.x.
QString Translator::TranslateTriggerCondition(const Trigger& trigger) {
  if (trigger.for_all_rows) throw EDatabaseError("触发器 '" + trigger.name + "' 处理全部行时不能有条件");
  Scope row = ChangedRow(trigger);
  const InScope known(*this, row);
  const QString condition = ReadCondition();
  tokens_.ExpectEnd();
  return condition;
}

QString Translator::TranslateTriggerStatement(const Trigger& trigger) {
  // Set before reading starts, since IsChangedRows answers false while no trigger is known.
  trigger_ = &trigger;
  // This scope lies outside the statement's own, so a name is sought in the statement's tables
  // first and in OLD and NEW last. A trigger for all rows has no single row to offer and gets an
  // empty scope.
  Scope row = trigger.for_all_rows ? Scope() : ChangedRow(trigger);
  const InScope known(*this, row);
  return TranslateStatement().sql;
}

Translator::Scope Translator::ChangedRow(const Trigger& trigger) {
  const auto table = TableNamed(trigger.table);
  return {{SourceOf(table, "OLD", "OLD"), SourceOf(table, "NEW", "NEW")}};
}

bool Translator::IsChangedRows(const QString& name) const {
  return trigger_ && (SameText(name, Trigger::kOldRows) || SameText(name, Trigger::kNewRows));
}

/// PostgreSQL keeps all the rows of a statement in a table for a trigger that asks for them. A trigger for
/// each row reads its OLD and NEW as a table of one row.
QString Translator::ChangedRows(Scope& scope, const QString& name, const QString& qualifier) {
  const auto table = TableNamed(trigger_->table);
  const QString alias = ReadAlias();
  const bool is_old = SameText(name, Trigger::kOldRows);
  // Here the rows come from a real table. Otherwise the columns are written as OLD.x or NEW.x and
  // the FROM entry merely supplies one row: x from the old rows becomes OLD.x, read from (SELECT
  // 1) AS t1.
  if (trigger_->for_all_rows && !spelling_.IsSqlite()) {
    scope.sources.push_back(SourceOf(table, alias.isEmpty() ? name : alias, qualifier));
    return spelling_.Name(name) + " AS " + qualifier;
  }
  scope.sources.push_back(SourceOf(table, alias.isEmpty() ? name : alias, is_old ? "OLD" : "NEW"));
  return "(SELECT 1) AS " + qualifier;
}

void Translator::ReadStatement() {
  if (tokens_.At("SELECT")) {
    result_.sql = ReadQuery(true).sql;
  } else if (tokens_.AtAnyOf({"INSERT", "UPDATE", "DELETE", "TRUNCATE"})) {
    result_.kind = Translation::Kind::kChange;
    const QString verb = tokens_.Take().key;
    // TRUNCATE shares ReadDelete, so TRUNCATE TABLE t comes out as DELETE FROM t.
    result_.sql = verb == "INSERT" ? ReadInsert() : verb == "UPDATE" ? ReadUpdate() : ReadDelete();
  } else if (tokens_.AtAnyOf({"CREATE", "DROP", "ALTER"})) {
    result_.kind = Translation::Kind::kDefinition;
    result_.sql = ReadDefinition();
  } else {
    // EXEC may be left out, so a statement that starts with none of the verbs above is taken as a
    // procedure's name.
    result_.kind = Translation::Kind::kCall;
    ReadProcedureCall();
  }
}

QString Translator::ReadInsert() {
  tokens_.Accept("INTO");
  const auto table = result_.table = TableNamed(tokens_.TakeObjectName());
  QStringList names;
  if (tokens_.At("(")) {
    names = tokens_.TakeNameList();
  } else {
    // Without a column list the values fill the table's columns in order, minus the identity. For
    // id (identity), name and price, two values are expected and row_text refuses three.
    for (const Term& column : SourceOf(table, {}, {}).columns) {
      if (!column.is_identity) names << column.name;
    }
  }
  const auto row_text = [&](const Terms& values) {
    if (qsizetype(values.size()) != names.size()) throw EDatabaseError("值的个数与列的个数不符");
    QStringList texts;
    for (int at = 0; at < names.size(); ++at) texts << As(values[at], ColumnNamed(*table, names[at]).type);
    return texts.join(", ");
  };
  // An identity column is among the names only if the statement listed it and so brings its own
  // number. The statement that ContinueIdentity answers then goes to the caller as a follow-up.
  for (const QString& name : names) {
    if (ColumnNamed(*table, name).type == FieldType::kAutoInc)
      result_.follow_up = spelling_.ContinueIdentity(table->name, name);
  }

  QString rows;
  if (tokens_.Accept("VALUES")) {
    // Must precede the reading of the values: a subquery among them goes through ReadQuery, which
    // sets this back to true.
    result_.reads_tables = false;
    do {
      tokens_.Expect("(");
      rows += (rows.isEmpty() ? "VALUES (" : ", (") + row_text(ReadExpressions()) + ")";
      tokens_.Expect(")");
    } while (tokens_.Accept(","));
  } else {
    // The query becomes a derived table with columns c0, c1 and so on, which row_text can convert
    // from outside. Conversions apart, x from u gives SELECT c0 FROM (SELECT t1.x AS c0 FROM u AS
    // t1) AS added.
    const Query query = ReadQuery();
    // Without a WHERE, SQLite would take a following ON for a join's.
    rows = "SELECT " + row_text(query.columns) + " FROM (" + query.sql + ") AS added WHERE true";
  }
  if (tokens_.Accept("ON")) {
    for (const char* word : {"CONFLICT", "DO", "NOTHING"}) tokens_.Expect(word);
    rows += " ON CONFLICT DO NOTHING";
  }
  return "INSERT INTO " + spelling_.Name(table->name) + " (" + spelling_.Names(names) + ") " + rows;
}

QString Translator::ReadUpdate() {
  const QString name = tokens_.TakeObjectName();
  tokens_.Expect("SET");
  Scope scope;
  const InScope known(*this, scope);
  // The assignments stand before FROM but may use its tables. FROM is therefore read first, the
  // target is settled against it, and then the reader goes back to the assignments.
  const size_t assignments_start = tokens_.Position();
  const bool has_from = SeekFrom();
  const QString from = has_from ? " FROM " + ReadFrom(scope) : "";
  const size_t from_end = tokens_.Position();
  QStringList conditions;
  if (const QString link = JoinTarget(name, scope); !link.isEmpty()) conditions << link;

  tokens_.Seek(assignments_start);
  QStringList assignments;
  do {
    QString column = tokens_.TakeName();
    // Both engines want a bare column left of the equals sign, so a qualifier is read and dropped.
    if (tokens_.Accept(".")) column = tokens_.TakeName();
    tokens_.Expect("=");
    const FieldType type = ColumnNamed(*result_.table, column).type;
    assignments << spelling_.Name(column) + " = " + As(ReadExpression(), type);
  } while (tokens_.Accept(","));
  // The assignments must end exactly at FROM. Its tables are already in the scope, so the reader
  // jumps behind them to WHERE.
  if (has_from) {
    tokens_.Expect("FROM");
    tokens_.Seek(from_end);
  }
  // AND can join these without further parentheses because ReadChain puts its own around an OR:
  // the link and "a OR b" give link AND (a OR b).
  if (tokens_.Accept("WHERE")) conditions << ReadCondition();
  return "UPDATE " + spelling_.Name(result_.table->name) + " SET " + assignments.join(", ") + from +
         (conditions.isEmpty() ? "" : " WHERE " + conditions.join(" AND "));
}

/// In the host's dialect, a target that FROM names again is the same rows. Both engines would see a second
/// copy and rewrite every row, so this answers the condition that ties the two together.
QString Translator::JoinTarget(const QString& name, Scope& scope) {
  // An alias wins over a table name. UPDATE o with FROM orders AS o matches here; UPDATE orders
  // with the same FROM matches in the second search. Derived tables carry no table and are passed
  // over.
  auto again =
      std::ranges::find_if(scope.sources, [&](const Source& each) { return each.table && SameText(each.alias, name); });
  if (again == scope.sources.end()) {
    again = std::ranges::find_if(scope.sources,
                                 [&](const Source& each) { return each.table && SameText(each.table->name, name); });
  }
  result_.table = again == scope.sources.end() ? TableNamed(name) : again->table;
  const QString target = spelling_.Name(result_.table->name);
  // FROM does not name the target, so it joins the scope under its own table name and needs no
  // link.
  if (again == scope.sources.end()) {
    scope.sources.push_back(SourceOf(result_.table, name, target));
    return {};
  }
  if (result_.table->is_view) throw EDatabaseError("视图 '" + name + "' 不能修改");
  QStringList links;
  // A key of several columns gives one equation for each, joined by AND. With orders read again as
  // t1 and the key id, the link is orders.id = t1.id.
  for (const ColumnInfo& column : result_.table->columns) {
    if (column.is_key)
      links << spelling_.Fill({"{0}.{2} = {1}.{2}"}, {target, again->sql, spelling_.Name(column.name)});
  }
  return links.join(" AND ");
}

QString Translator::ReadDelete() {
  if (!tokens_.Accept("FROM")) tokens_.Accept("TABLE");
  Scope scope;
  const InScope known(*this, scope);
  // The scope is still empty, so JoinTarget adds the target as its one source and has no condition
  // to answer.
  JoinTarget(tokens_.TakeObjectName(), scope);
  return "DELETE FROM " + spelling_.Name(result_.table->name) +
         (tokens_.Accept("WHERE") ? " WHERE " + ReadCondition() : "");
}

void Translator::ReadProcedureCall() {
  if (!tokens_.Accept("EXEC")) tokens_.Accept("EXECUTE");
  result_.procedure = tokens_.TakeObjectName();
  if (tokens_.Peek().kind == Token::Kind::kEnd) return;
  do {
    Translation::Argument& argument = result_.arguments.emplace_back();
    if (tokens_.At("=", 1)) {
      argument.name = tokens_.TakeName();
      tokens_.Take();
    }
    // ReadOperand suffices for constants, signed ones included, since it folds the minus of -5
    // into the literal. A column or a computed value is refused below, and so is a bound value
    // with an index below zero, which is no parameter of the statement.
    const Term value = ReadOperand();
    if (!value.IsConstant() || (value.kind == Term::Kind::kValue && value.index < 0)) tokens_.FailHere();
    if (value.kind == Term::Kind::kValue) argument.value = value.index;
    argument.literal = value.literal.ToText();
  } while (tokens_.Accept(","));
}

}  // namespace pelmora

// The grammar of expressions and conditions.
#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "platform/db/dialect/translator.h"

namespace pelmora {

using enum FieldType;

namespace {

// The grammar is recursive, so this bound turns a deeply nested statement into an error before it
// can exhaust the stack. A level of parentheses counts once, a subquery in parentheses twice: for
// the operand and for the query.
constexpr int kDeepestNesting = 150;

Term Negated(const Term& condition) { return {.type = kBoolean, .sql = "(NOT " + condition.sql + ")"}; }

}  // namespace

// The caller keeps the result in a local variable for as long as it reads the nested part; the
// depth goes back when that variable dies.
ScopedValue<int> Translator::Descend() {
  if (depth_ >= kDeepestNesting) throw EDatabaseError("语句的嵌套层次太深");
  return {depth_, depth_ + 1};
}

// Conditions and values share one grammar, and this is where they are told apart. A plain number
// where a condition belongs, as in WHERE 1, fails here.
QString Translator::ConditionText(const Term& term) const {
  if (term.type != kBoolean) tokens_.FailHere();
  return term.sql;
}

// OR binds loosest, then AND, NOT, comparisons, sums, products and operands. The result may be a
// value or a condition; callers that need a condition check it with ConditionText.
Term Translator::ReadExpression() { return ReadChain("OR", &Translator::ReadConjunction); }

Terms Translator::ReadExpressions() {
  Terms terms;
  do terms.push_back(ReadExpression());
  while (tokens_.Accept(","));
  return terms;
}

// A single part passes through unchanged, even if it is a value, which is how ReadExpression can
// read plain values. Once a link follows, the parts must be conditions: a OR b OR c becomes one
// term, (a OR b OR c).
Term Translator::ReadChain(const char* link, Term (Translator::*read_part)()) {
  const Term first = (this->*read_part)();
  if (!tokens_.At(link)) return first;
  QString chain = ConditionText(first);
  while (tokens_.Accept(link)) chain += " " + QString(link) + " " + ConditionText((this->*read_part)());
  return Computed(kBoolean, "(" + chain + ")");
}

Term Translator::ReadNegation() {
  if (!tokens_.Accept("NOT")) return ReadPredicate();
  // NOT NOT NOT x recurses without passing through ReadOperand in between, so it needs its own
  // count.
  const auto deeper = Descend();
  return Negated(Computed(kBoolean, ConditionText(ReadNegation())));
}

// Takes at most one comparison. In a = b = c the second equals sign is left unread, and the caller
// fails on it.
Term Translator::ReadPredicate() {
  const Term left = ReadSum();
  if (tokens_.AtAnyOf({"=", "<>", "!=", "<", "<=", ">", ">="})) {
    const QString relation = tokens_.Take().key;
    return Comparison(left, relation == "!=" ? "<>" : relation, ReadSum());
  }
  if (tokens_.Accept("IS")) {
    // The closing parenthesis belongs to the one opened in the result below.
    const QString test = tokens_.Accept("NOT") ? " IS NOT NULL)" : " IS NULL)";
    tokens_.Expect("NULL");
    return Computed(kBoolean, "(" + AsItIs(left) + test);
  }
  // The whole test is negated: x NOT BETWEEN 1 AND 5 becomes NOT around x >= 1 AND x <= 5.
  // ReadMembership expects IN after trying the other two words, so a stray NOT fails there.
  if (tokens_.Accept("NOT")) return Negated(ReadMembership(left));
  return tokens_.AtAnyOf({"LIKE", "BETWEEN", "IN"}) ? ReadMembership(left) : left;
}

Term Translator::ReadMembership(const Term& left) {
  if (tokens_.Accept("LIKE")) return Like(left, ReadSum());
  // ReadSum stops before AND, so the first AND belongs to BETWEEN. In x BETWEEN 1 AND 5 AND y = 2
  // the second one is left to the enclosing chain.
  if (tokens_.Accept("BETWEEN")) {
    const QString from = Comparison(left, ">=", ReadSum()).sql;
    tokens_.Expect("AND");
    return Computed(kBoolean, "(" + from + " AND " + Comparison(left, "<=", ReadSum()).sql + ")");
  }
  tokens_.Expect("IN");
  tokens_.Expect("(");
  FieldType type;
  QString members;
  if (tokens_.At("SELECT")) {
    const Query query = ReadQuery();
    const Term& member = query.columns[0];
    type = CommonType({left, member});
    // A subquery that already has the common type is used as it stands. Otherwise an outer SELECT
    // converts its column, which is named by position.
    members = type == member.type ? query.sql : "SELECT " + As(member, type) + " FROM (" + query.sql + ") AS members";
  } else {
    // The left side joins the list only while the common type is found, so that it counts as much
    // as the members. It must be gone again before their text is made.
    Terms all = ReadExpressions();
    all.push_back(left);
    type = CommonType(all);
    all.pop_back();
    members = AllAs(all, type).join(", ");
  }
  tokens_.Expect(")");
  return Computed(kBoolean, "(" + Compared(left, type) + " IN (" + members + "))");
}

// The loop groups from the left: 10 - 3 - 2 is read as (10 - 3) - 2 and gives 5, not 9.
Term Translator::ReadSum() {
  Term sum = ReadProduct();
  while (tokens_.AtAnyOf({"+", "-"})) {
    const QString sign = tokens_.Take().key;
    sum = Sum(sum, sign, ReadProduct());
  }
  return sum;
}

// Groups from the left as well, so 8 / 4 * 2 gives 4 and not 1.
Term Translator::ReadProduct() {
  Term product = ReadOperand();
  while (tokens_.AtAnyOf({"*", "/", "%"})) {
    const QString sign = tokens_.Take().key;
    product = Product(product, sign, ReadOperand());
  }
  return product;
}

Term Translator::ReadOperand() {
  const auto deeper = Descend();
  const Token& token = tokens_.Peek();
  if (token.kind == Token::Kind::kText) return Literal(tokens_.Take().text);
  if (token.kind == Token::Kind::kNumber) {
    const auto number = TryStrToDouble(token.text);
    if (!number) tokens_.FailHere();
    Term literal = Literal(*number);
    // 2.0 parses to the same double as 2, so only the written point can make it a real number.
    if (tokens_.Take().text.contains(u'.')) literal.type = kFloat;
    return literal;
  }
  if (tokens_.Accept("?"))
    return {.kind = Term::Kind::kValue, .type = value_types_.at(token.placeholder), .index = token.placeholder};
  if (tokens_.Accept("NULL")) return Literal(Variant::Null());
  if (tokens_.Accept("+")) return ReadOperand();
  if (tokens_.Accept("-")) {
    const Term operand = ReadOperand();
    // Folding keeps -5 a constant, which ReadProcedureCall insists on. Anything else becomes 0
    // minus the operand. The sign binds tighter than a product, so -a * b is (0 - a) * b.
    const bool is_number = operand.kind == Term::Kind::kLiteral && operand.literal.IsNumber();
    return is_number ? Literal(-operand.literal) : Sum(Literal(0), "-", operand);
  }
  if (tokens_.Accept("CASE")) return ReadCase();
  // On PostgreSQL the session setting pelmora.today can stand in for the date; where it is unset
  // or blank, the engine's own date is taken.
  if (tokens_.Accept("CURRENT_DATE")) {
    return Computed(kDateTime,
                    spelling_.Fill({"CURRENT_DATE",
                                    "COALESCE(NULLIF(current_setting('pelmora.today', true), '')::timestamp, "
                                    "CURRENT_DATE::timestamp)"}));
  }
  if (tokens_.Accept("EXISTS")) {
    tokens_.Expect("(");
    const QString query = ReadQuery().sql;
    tokens_.Expect(")");
    return Computed(kBoolean, "EXISTS (" + query + ")");
  }
  if (tokens_.At("(")) return ReadParenthesised();
  // A call is told by the parenthesis behind its name, at distance 1 for f(x) and 3 for dbo.f(x).
  // This has to come before the name is tried as a column.
  if (tokens_.At("(", 1) || (tokens_.At(".", 1) && tokens_.At("(", 3))) return ReadCall();
  // Inside an expanded function its parameters hide columns of the same name.
  return parameters_.contains(token.key) ? parameters_[tokens_.Take().key] : ReadColumn();
}

// The parentheses are not copied around an expression. One that needs them has them in its text
// already, as ReadChain does for OR.
Term Translator::ReadParenthesised() {
  tokens_.Expect("(");
  Term inside;
  if (tokens_.At("SELECT")) {
    const Query query = ReadQuery();
    if (query.columns.size() != 1) throw EDatabaseError("子查询只能有一列");
    inside = Computed(query.columns[0].type, "(" + query.sql + ")");
  } else {
    inside = ReadExpression();
  }
  tokens_.Expect(")");
  return inside;
}

// CASE x WHEN 1 is rewritten as CASE WHEN x = 1, so the subject goes through the usual comparison,
// and its text is repeated for each WHEN.
Term Translator::ReadCase() {
  std::optional<Term> subject;
  if (!tokens_.At("WHEN")) subject = ReadExpression();
  QStringList conditions;
  Terms results;
  do {
    tokens_.Expect("WHEN");
    conditions << (subject ? Comparison(*subject, "=", ReadExpression()).sql : ReadCondition());
    tokens_.Expect("THEN");
    results.push_back(ReadExpression());
  } while (tokens_.At("WHEN"));
  // A missing ELSE is written out as NULL. The results are thus one longer than the conditions,
  // and the last is the ELSE.
  results.push_back(tokens_.Accept("ELSE") ? ReadExpression() : Literal(Variant::Null()));
  tokens_.Expect("END");

  // The type depends on all the branches, so no text is made until the last has been read.
  const FieldType type = StorableType(CommonType(results));
  QString sql = "CASE";
  for (int at = 0; at < conditions.size(); ++at) sql += " WHEN " + conditions[at] + " THEN " + As(results[at], type);
  return Computed(type, sql + " ELSE " + As(results.back(), type) + " END");
}

Term Translator::ReadColumn() {
  // Only the last two parts of a name count. For dbo.orders.id the loop ends with the qualifier
  // orders and the name id.
  QString qualifier, name = tokens_.TakeName();
  while (tokens_.Accept(".")) qualifier = std::exchange(name, tokens_.TakeName());

  // The innermost query is searched first, and a find there hides outer columns of the same name.
  // A subquery can still reach its outer query's columns. Two matches are ambiguous only within
  // one scope.
  for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
    const Term* found = nullptr;
    for (const Source& source : (*scope)->sources) {
      if (!qualifier.isEmpty() && !SameText(source.alias, qualifier)) continue;
      for (const Term& column : source.columns) {
        if (!SameText(column.name, name)) continue;
        if (found) throw EDatabaseError("列名 '" + name + "' 不明确");
        found = &column;
      }
    }
    if (found) return *found;
  }
  throw EDatabaseError("列名 '" + (qualifier.isEmpty() ? name : qualifier + "." + name) + "' 无效");
}

}  // namespace pelmora

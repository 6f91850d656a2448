// The types of expressions, and what operators make of them.
#include "platform/db/dialect/translator.h"
#include "platform/db/values.h"

namespace pelmora {

using enum FieldType;

namespace {

/// Where types meet, the higher one wins.
int RankOf(FieldType type) {
  // The position in this list is the rank, so its order decides which type CommonType picks and
  // when Sum joins texts.
  static constexpr FieldType kRising[] = {kUnknown, kString, kInteger, kFloat, kDateTime, kBlob};
  return int(std::ranges::find(kRising, type == kBoolean ? kInteger : type) - kRising);
}

// Only an empty text written in the statement counts. What a bound value holds is not known here.
bool IsEmptyText(const Term& term) { return term.kind == Term::Kind::kLiteral && term.literal == Variant(""); }

// Anything but two integers is calculated as float, including texts, dates and NULL.
FieldType NumberType(const Term& left, const Term& right) {
  return left.type == kInteger && right.type == kInteger ? kInteger : kFloat;
}

}  // namespace

// NULL has no type of its own and is written as text; a condition is kept as 1 or 0.
FieldType Translator::StorableType(FieldType type) {
  return type == kUnknown ? kString : type == kBoolean ? kInteger : type;
}

/// Constants follow the columns they meet. An empty text keeps ISNULL(日期,'')='' working, by making all text.
FieldType Translator::CommonType(const Terms& terms) {
  // Constants and everything else are ranked apart, so that a text constant such as '5' cannot
  // turn an integer column into text.
  FieldType of_constants = kUnknown, of_others = kUnknown;
  for (const Term& term : terms) {
    if (IsEmptyText(term)) return kString;
    FieldType& highest = term.IsConstant() ? of_constants : of_others;
    if (RankOf(term.type) > RankOf(highest)) highest = StorableType(term.type);
  }
  // Constants decide when they are alone, or when a fraction meets an integer column: comparing
  // with 2.5 as an integer would round it. If all terms are NULL, the result stays kUnknown.
  const bool constants_decide = of_others == kUnknown || (of_others == kInteger && of_constants == kFloat);
  return constants_decide ? of_constants : of_others;
}

Term Translator::Literal(const Variant& value) {
  return {.kind = Term::Kind::kLiteral, .type = TypeOfValue(value), .literal = value};
}

// Every term gets its final SQL here, and asking for a bound value may add to the bindings.
// Placeholder n stands for the nth entry of `result_.bindings`, so that order must not change.
QString Translator::As(const Term& term, FieldType type) {
  type = type == kAutoInc ? kInteger : StorableType(type);
  switch (term.kind) {
    case Term::Kind::kLiteral: return spelling_.Literal(term.literal, type);
    case Term::Kind::kValue: {
      // A new entry starts at 0, which no placeholder uses. A value needed twice in one type
      // shares its placeholder; needed as text and as integer, it gets two.
      int& number = binding_numbers_[{term.index, int(type)}];
      if (number == 0) {
        result_.bindings.push_back({term.index, type});
        number = int(result_.bindings.size());
      }
      return spelling_.Placeholder(number, type);
    }
    case Term::Kind::kColumn: return spelling_.Convert(term.sql, term.type, type);
    // A sum is stored without brackets, so they are added before it is used as an operand. Only a
    // float sum needs rounding.
    case Term::Kind::kSum: {
      const QString sum = "(" + term.sql + ")";
      return spelling_.Convert(term.type == kFloat ? spelling_.WithoutBinaryError(sum) : sum, term.type, type);
    }
    default: return spelling_.Convert(term.type == kString ? spelling_.InAnyCase(term.sql) : term.sql, term.type, type);
  }
}

QStringList Translator::AllAs(const Terms& terms, FieldType type) {
  QStringList texts;
  for (const Term& term : terms) texts << As(term, type);
  return texts;
}

// A product is rounded only when compared, so further calculation keeps its full precision.
QString Translator::Compared(const Term& term, FieldType type) {
  const bool is_inexact = term.kind == Term::Kind::kProduct && type == kFloat;
  return is_inexact ? spelling_.WithoutBinaryError(term.sql) : As(term, type);
}

Term Translator::Comparison(const Term& left, const QString& relation, const Term& right) {
  // Inequality has to arrive as "<>"; any other spelling is treated like an ordering.
  const bool is_equality = relation == "=" || relation == "<>";
  // An empty text on the right of a column that is not text asks whether it is NULL, since a date
  // or number cannot hold ''.
  if (is_equality && IsEmptyText(right) && left.type != kString) {
    return Computed(kBoolean, "(" + AsItIs(left) + (relation == "=" ? " IS NULL)" : " IS NOT NULL)"));
  }
  FieldType type = CommonType({left, right});
  // TAG=1 compares texts, but 用量>2 must not take "10" for less.
  if (!is_equality && type == kString && (IsNumberType(left.type) || IsNumberType(right.type))) type = kFloat;
  return Computed(kBoolean, "(" + Compared(left, type) + " " + relation + " " + Compared(right, type) + ")");
}

Term Translator::Sum(const Term& left, const QString& sign, const Term& right) {
  // Joins only if at least one side is text and neither ranks higher: 'a' + 'b' joins, while '1' +
  // 2 adds.
  if (sign == "+" && std::max(RankOf(left.type), RankOf(right.type)) == RankOf(kString)) {
    return Computed(kString, "(" + As(left, kString) + " || " + As(right, kString) + ")");
  }
  const FieldType type = NumberType(left, right);
  // A sum on the left is continued without brackets, so a + b + c is rounded once, at the end. One
  // on the right gets brackets from As, which keeps a - (b - c) correct.
  const QString sql = (left.kind == Term::Kind::kSum ? left.sql : As(left, type)) + " " + sign + " " + As(right, type);
  // Dates are added as day counts. A date plus 1 becomes a date again, while the difference of two
  // dates stays a number of days.
  if ((left.type == kDateTime) != (right.type == kDateTime)) {
    return Computed(kDateTime, spelling_.Convert("(" + sql + ")", kFloat, kDateTime));
  }
  return {.kind = Term::Kind::kSum, .type = type, .sql = sql};
}

/// Division is real, and by zero gives NULL.
Term Translator::Product(const Term& left, const QString& sign, const Term& right) {
  // Both sides are taken as integers, so a float column holding 7.6 counts as 8, and 8 % 3 gives
  // 2.
  if (sign == "%")
    return Computed(kInteger, spelling_.Fill({"({0} % NULLIF({1}, 0))"}, AllAs({left, right}, kInteger)));
  // Integers stay integers when converted to float, so the 1.0 or ::numeric in the pattern is what
  // makes 7 / 2 give 3.5.
  const FieldType type = sign == "/" ? kFloat : NumberType(left, right);
  const Pattern pattern =
      sign == "/" ? Pattern{"(1.0 * {0} / {1})", "({0}::numeric / NULLIF({1}, 0))"} : Pattern{"({0} * {1})"};
  return {.kind = Term::Kind::kProduct, .type = type, .sql = spelling_.Fill(pattern, AllAs({left, right}, type))};
}

Term Translator::Like(const Term& text, const Term& pattern) {
  const QStringList parts = AllAs({text, pattern}, kString);
  // Plain LIKE knows no "[0-9]" classes, so it serves only a literal without a bracket. The text
  // of a column or bound value is unknown until it runs and takes the general way. The empty
  // ESCAPE makes a backslash an ordinary character in PostgreSQL.
  const bool is_plain = pattern.kind == Term::Kind::kLiteral && !pattern.literal.ToText().contains(u'[');
  return Computed(kBoolean, is_plain
                                ? spelling_.Fill({"({0} LIKE {1})", "({0}::text ILIKE {1}::text ESCAPE '')"}, parts)
                                : spelling_.Like(parts[0], parts[1]));
}

}  // namespace pelmora

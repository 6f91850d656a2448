// The functions of the host's dialect. No other reaches an engine, whatever a user's condition names.
#include <map>

#include "platform/core/text.h"
#include "platform/db/dialect/translator.h"

namespace pelmora {

using enum FieldType;

namespace {

// The parameters fix both the number of arguments and the type each is converted to. A pattern
// gives SQLite's text first and PostgreSQL's second; a single text serves both.
struct BuiltIn {
  FieldType result;
  std::vector<FieldType> parameters;
  Pattern pattern;
};

const std::map<QString, BuiltIn>& BuiltIns() {
  // The keys are in capitals, as ReadCall makes the name. PostgreSQL has no round for a double
  // with a digit count, hence ::numeric. COLLATE "C" limits its case change to ASCII, like
  // SQLite's. CHARINDEX takes the sought text first, the engines second: 'b' in 'abc' gives 2 *
  // least(1, 1) = 2, and a zero-length text gives 1 * 0 = 0. RIGHT('hello', 2) in SQLite is substr
  // from -2, 'lo'.
  static const std::map<QString, BuiltIn> functions = {
      {"ABS", {kFloat, {kFloat}, {"abs({0})"}}},
      {"CEILING", {kFloat, {kFloat}, {"ceil({0})", "ceil({0}::numeric)"}}},
      {"FLOOR", {kFloat, {kFloat}, {"floor({0})", "floor({0}::numeric)"}}},
      {"ROUND", {kFloat, {kFloat, kInteger}, {"round({0}, {1})", "round({0}::numeric, {1}::int)"}}},
      {"LEN", {kInteger, {kString}, {"length(rtrim({0}))"}}},
      {"LTRIM", {kString, {kString}, {"ltrim({0})"}}},
      {"RTRIM", {kString, {kString}, {"rtrim({0})"}}},
      {"UPPER", {kString, {kString}, {"upper({0})", R"(upper({0}::text COLLATE "C"))"}}},
      {"LOWER", {kString, {kString}, {"lower({0})", R"(lower({0}::text COLLATE "C"))"}}},
      {"CHAR", {kString, {kInteger}, {"char({0})", "chr({0}::int)"}}},
      {"LEFT", {kString, {kString, kInteger}, {"substr({0}, 1, {1})", "left({0}, {1}::int)"}}},
      {"RIGHT", {kString, {kString, kInteger}, {"substr({0}, -({1}), {1})", "right({0}, {1}::int)"}}},
      {"SUBSTRING",
       {kString, {kString, kInteger, kInteger}, {"substr({0}, {1}, {2})", "substr({0}, {1}::int, {2}::int)"}}},
      {"REPLACE",
       {kString, {kString, kString, kString}, {"replace({0}, {1}, {2})", "replace({0}::text, {1}::text, {2}::text)"}}},
      {"CHARINDEX",
       {kInteger,
        {kString, kString},
        {"instr(lower({1}), CASE WHEN {0} = '' THEN char(0) ELSE lower({0}) END)",
         "(strpos(lower({1}), lower({0})) * least(length({0}), 1))"}}},
      {"YEAR", {kInteger, {kDateTime}, {"CAST(strftime('%Y', {0}) AS INT)", "extract(year FROM {0})::int"}}},
      {"MONTH", {kInteger, {kDateTime}, {"CAST(strftime('%m', {0}) AS INT)", "extract(month FROM {0})::int"}}},
      {"DAY", {kInteger, {kDateTime}, {"CAST(strftime('%d', {0}) AS INT)", "extract(day FROM {0})::int"}}}};
  return functions;
}

/// A date as text, by the style number of CONVERT.
Pattern DateStyle(int style) {
  // A conversion without a style arrives as 0 and, like any number not listed, gets the full date
  // and time.
  switch (style) {
    case 23: return {"date({0})", "to_char({0}, 'YYYY-MM-DD')"};
    case 108: return {"time({0})", "to_char({0}, 'HH24:MI:SS')"};
    case 111: return {"strftime('%Y/%m/%d', {0})", "to_char({0}, 'YYYY/MM/DD')"};
    case 112: return {"strftime('%Y%m%d', {0})", "to_char({0}, 'YYYYMMDD')"};
    default: return {"datetime({0})", "to_char({0}, 'YYYY-MM-DD HH24:MI:SS')"};
  }
}

/// "YEAR", "MONTH" or "DAY".
QString DatePartNamed(const QString& key) {
  // The answers double as keys of BuiltIns, where ReadDateFunction looks up the pattern of a part.
  // Parts other than these three, such as hours, are refused.
  if (key == "YEAR" || key == "YY" || key == "YYYY") return "YEAR";
  if (key == "MONTH" || key == "MM" || key == "M") return "MONTH";
  if (key == "DAY" || key == "DD" || key == "D") return "DAY";
  throw EDatabaseError("'" + key + "' 不是可以识别的日期部分");
}

void RequireCount(const QString& function, bool is_right) {
  if (!is_right) throw EDatabaseError("函数 '" + function + "' 的参数个数不对");
}

}  // namespace

Term Translator::ReadCall() {
  // LEFT and RIGHT also begin joins, so they are taken as plain tokens and not as object names.
  const QString name = UpperCase(tokens_.AtAnyOf({"LEFT", "RIGHT"}) ? tokens_.Take().text : tokens_.TakeObjectName());
  tokens_.Expect("(");
  // An aggregate reads its own closing parenthesis, because OVER may follow it. The other calls
  // leave theirs to the end of this method.
  if (QStringList{"COUNT", "SUM", "AVG", "MIN", "MAX"}.contains(name)) return ReadAggregate(name);
  const Term call = name == "CAST" || name == "CONVERT"                             ? ReadConversion(name == "CONVERT")
                    : QStringList{"DATEADD", "DATEDIFF", "DATEPART"}.contains(name) ? ReadDateFunction(name)
                                                                                    : ReadBuiltIn(name);
  tokens_.Expect(")");
  return call;
}

Term Translator::ReadBuiltIn(const QString& name) {
  const Terms arguments = tokens_.At(")") ? Terms() : ReadExpressions();
  // The current time becomes a bound value, not a function of the engine. It has the same index
  // wherever it appears in the statement.
  if (name == "GETDATE") return {.kind = Term::Kind::kValue, .type = kDateTime, .index = Translation::Binding::kNow};
  if (QStringList{"ISNULL", "COALESCE", "NULLIF", "LEAST", "GREATEST"}.contains(name)) return Choice(name, arguments);
  // Looked up before the built-in functions, so a function of the catalog hides a built-in one of
  // the same name. The names handled above it cannot be hidden.
  if (const SqlFunction* function = catalog_.FindFunction(name)) return Expand(*function, arguments);

  const auto found = BuiltIns().find(name);
  if (found == BuiltIns().end()) throw EDatabaseError("'" + name + "' 不是可以识别的函数名");
  const BuiltIn& function = found->second;
  // The loop below indexes the parameters by argument, so the counts have to match first.
  RequireCount(name, arguments.size() == function.parameters.size());
  QStringList parts;
  for (size_t at = 0; at < arguments.size(); ++at) parts << As(arguments[at], function.parameters[at]);
  return Computed(function.result, spelling_.Fill(function.pattern, parts));
}

/// The functions that answer one of their arguments. LEAST and GREATEST want them free of NULL.
Term Translator::Choice(const QString& name, const Terms& arguments) {
  // SQLite's min and max compare their arguments only when there are two or more; with one they
  // are aggregates. A NULL makes their answer NULL, while PostgreSQL's least and greatest skip it.
  RequireCount(name, arguments.size() >= 2);
  const FieldType type = StorableType(CommonType(arguments));
  const Pattern pattern = name == "LEAST"      ? Pattern{"min({0})", "least({0})"}
                          : name == "GREATEST" ? Pattern{"max({0})", "greatest({0})"}
                          : name == "NULLIF"   ? Pattern{"nullif({0})"}
                                               : Pattern{"coalesce({0})"};
  // The joined list fills the single place of the pattern: LEAST(a, b, c) becomes min(a, b, c) in
  // SQLite.
  return Computed(type, spelling_.Fill(pattern, {AllAs(arguments, type).join(", ")}));
}

// Calls no function in the engine: it reads the function's expression in place of the call, with
// the arguments standing for the parameters. A function that calls itself goes through ReadOperand
// each time and ends at the nesting limit.
Term Translator::Expand(const SqlFunction& function, Terms arguments) {
  RequireCount(function.name, qsizetype(arguments.size()) == function.parameters.size());
  QHash<QString, Term> parameters;
  for (size_t at = 0; at < arguments.size(); ++at) {
    const auto& [name, type] = function.parameters[at];
    Term& argument = arguments[at];
    // A constant stays one: an engine refuses a value that the statement never uses.
    if (!argument.IsConstant()) argument = Computed(type, As(argument, type));
    // The body must see the declared type even where a constant was left unconverted.
    argument.type = type;
    parameters[UpperCase(name)] = argument;
  }
  // The arguments were read from the caller's text, so the reader can now be switched to the body.
  // Both members return to the caller's values on leaving, even after an exception.
  const ScopedValue body(tokens_, TokenReader(function.expression));
  // Replaces the parameters instead of adding to them, so a function called within another does
  // not see the outer one's.
  const ScopedValue known(parameters_, parameters);
  Term value = ReadExpression();
  tokens_.ExpectEnd();
  return value;
}

Term Translator::ReadAggregate(const QString& name) {
  // An aggregate needs a query around it, whose scope it marks below.
  if (scopes_.empty()) tokens_.FailHere();
  const QString distinct = tokens_.Accept("DISTINCT") ? "DISTINCT " : "";
  FieldType type = kInteger;
  QString argument = "*";
  // The star is tried for COUNT alone; SUM(*) goes on to ReadExpression and fails there.
  if (name != "COUNT" || !tokens_.Accept("*")) {
    const Term term = ReadExpression();
    // Averages are taken over reals, so 1 and 2 give 1.5. A sum of integers stays an integer.
    // COUNT converts its argument too but keeps the integer result.
    const bool adds_reals = name == "AVG" || (name == "SUM" && term.type != kInteger);
    const FieldType argument_type = adds_reals ? kFloat : StorableType(term.type);
    argument = As(term, argument_type);
    if (name != "COUNT") type = argument_type;
  }
  tokens_.Expect(")");
  QString sql = name + "(" + distinct + argument + ")";
  // A windowed aggregate keeps the rows apart, so it does not mark the scope, and OfferEditing may
  // still offer them. A plain one folds rows together and rules editing out.
  if (tokens_.Accept("OVER")) {
    sql += " OVER (" + ReadWindow() + ")";
  } else {
    scopes_.back()->has_aggregate = true;
  }
  return {.kind = name == "SUM" ? Term::Kind::kSum : Term::Kind::kOther, .type = type, .sql = sql};
}

QString Translator::ReadWindow() {
  QString window;
  tokens_.Expect("(");
  // Either clause may be missing, but PARTITION must come before ORDER. The keys are plain
  // expressions without ASC or DESC, and a frame is not accepted.
  for (const char* clause : {"PARTITION", "ORDER"}) {
    if (!tokens_.Accept(clause)) continue;
    tokens_.Expect("BY");
    QStringList keys;
    for (const Term& key : ReadExpressions()) keys << AsItIs(key);
    window += " " + QString(clause) + " BY " + keys.join(", ");
  }
  tokens_.Expect(")");
  return window;
}

// The sizes are collected for a caller that passes a list and skipped otherwise: (18, 2) gives 18
// and 2.
FieldType Translator::ReadType(QList<int>* sizes) {
  const auto type = TypeNamed(tokens_.Peek().text);
  if (!type) tokens_.FailHere();
  tokens_.Take();
  if (!tokens_.Accept("(")) return *type;
  do {
    const int size = tokens_.Take().text.toInt();  // 0 for "max"
    if (sizes) *sizes << size;
  } while (tokens_.Accept(","));
  tokens_.Expect(")");
  return *type;
}

/// CAST(value AS type) and CONVERT(type, value[, style]).
Term Translator::ReadConversion(bool type_first) {
  // CONVERT names the type before the value and CAST behind it, so the type is read at one of two
  // places. From the style on, both take the same path.
  QList<int> sizes;
  FieldType type = type_first ? ReadType(&sizes) : kUnknown;
  if (type_first) tokens_.Expect(",");
  const Term value = ReadExpression();
  if (!type_first) {
    tokens_.Expect("AS");
    type = ReadType(&sizes);
  }
  const int style = tokens_.Accept(",") ? tokens_.Take().text.toInt() : 0;

  // Reading the value as a real first lets '3.7' become 3. PostgreSQL's own cast would round 3.7
  // to 4, so it truncates before casting; -3.7 gives -3 in both engines.
  if (type == kInteger)
    return Computed(type, spelling_.Fill({"CAST({0} AS INT)", "trunc({0}::numeric)::bigint"}, {As(value, kFloat)}));
  QString sql =
      type == kString && value.type == kDateTime ? spelling_.Fill(DateStyle(style), {AsItIs(value)}) : As(value, type);
  // value(0) answers 0 for an empty list, so a type without a size, or with max, leaves the text
  // uncut. A size of 3 makes 'abcde' into 'abc'.
  if (type == kString && sizes.value(0) > 0) sql = "substr(" + sql + ", 1, " + QString::number(sizes[0]) + ")";
  // The second size is the number of decimals: with (10, 2) the value is rounded to 2. The first
  // size is not applied.
  if (type == kFloat && sizes.size() == 2)
    sql = spelling_.Fill(BuiltIns().at("ROUND").pattern, {sql, QString::number(sizes[1])});
  return Computed(type, sql);
}

/// DATEADD(part, count, date), DATEDIFF(part, from, to) and DATEPART(part, date).
Term Translator::ReadDateFunction(const QString& name) {
  const QString part = DatePartNamed(tokens_.Take().key);
  tokens_.Expect(",");
  const Terms arguments = ReadExpressions();
  RequireCount(name, arguments.size() == (name == "DATEPART" ? 1 : 2));
  // The date stands last in all three functions; for DATEDIFF it is the end of the span.
  const QString date = As(arguments.back(), kDateTime);
  const auto part_of = [&](const QString& which, const QString& of) {
    return spelling_.Fill(BuiltIns().at(which).pattern, {of});
  };
  if (name == "DATEPART") return Computed(kInteger, part_of(part, date));

  // Counts the boundaries crossed, not the time passed. Each date becomes a serial number and the
  // two are subtracted. From 23:00 to 01:00 the next day is 1 day; from December to January is
  // (12y + 13) - (12y + 12) = 1 month.
  if (name == "DATEDIFF") {
    const auto serial = [&](const QString& of) {
      if (part == "DAY") return "floor(" + spelling_.Convert(of, kDateTime, kFloat) + ")";
      return part == "YEAR" ? part_of(part, of) : "(" + part_of("YEAR", of) + " * 12 + " + part_of(part, of) + ")";
    };
    return Computed(kInteger, "CAST(" + serial(date) + " - " + serial(As(arguments[0], kDateTime)) + " AS INT)");
  }
  // A year is handled as 12 months, so 2 years add 24. For SQLite the earlier of two dates is
  // taken: the plain shift, and the last day of the target month. For January 31st plus 1 month,
  // the shift lands in March and the last day of February wins.
  const QString count = As(arguments[0], kInteger);
  if (part == "DAY") return Sum(Computed(kDateTime, date), "+", Computed(kInteger, count));
  // SQLite would run on from January 31st into March.
  return Computed(kDateTime,
                  spelling_.Fill({"host_date(min(datetime({0}, {1} || ' months'), "
                                  "date({0}, 'start of month', ({1} + 1) || ' months', '-1 day') || ' ' || time({0})))",
                                  "({0} + {1} * interval '1 month')"},
                                 {date, part == "YEAR" ? "(" + count + " * 12)" : count}));
}

}  // namespace pelmora

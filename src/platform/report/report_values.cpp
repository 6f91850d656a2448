/*
 * Replaces the bracketed names in texts by their values and keeps running sums for each band. The
 * constructor collects the SUM arguments from the texts; TallyLine then fetches their numbers for
 * a line, and Add puts them into the sums that TextOf reads until ResetSums drops them. A name
 * goes to OnGetValue first, then to the page marks and sums, then to the remaining built-in names,
 * and at last to the Evaluator if it is an expression.
 */
#include "platform/report/report_values.h"

#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "platform/report/text_fitting.h"

namespace pelmora {
namespace {

constexpr size_t kFunctionArguments = 3;
/// Takes off what binary fractions leave over in a long sum.
constexpr int kSumDecimals = 9;

/// Where the bracket at `open` closes; -1 when it never does. Brackets in a quoted text do not count.
qsizetype ClosingBracket(const QString& text, qsizetype open) {
  int depth = 0;
  for (qsizetype at = open; at < text.size(); ++at) {
    const QChar character = text[at];
    // Jumps to the closing quote. If there is none, indexOf gives -1 and max stays put, so a lone
    // quote is an ordinary character.
    if (character == u'\'' || character == u'"') at = std::max(at, text.indexOf(character, at + 1));
    if (character == u'[') ++depth;
    if (character == u']' && --depth == 0) return at;
  }
  return -1;
}

// Only outermost brackets are replaced, and the results are not searched again. A bracket that
// never closes ends the search: "A[x]B[y" keeps "B[y" as it is.
template <class Replace>
QString ReplaceNames(const QString& text, const Replace& replace) {
  QString result;
  qsizetype done = 0;
  for (qsizetype open, close; (open = text.indexOf(u'[', done)) >= 0 && (close = ClosingBracket(text, open)) >= 0;) {
    if (open > done) result += QStringView(text).sliced(done, open - done);
    result += replace(text.sliced(open + 1, close - open - 1));
    done = close + 1;
  }
  if (done == 0) return text;
  if (done < text.size()) result += QStringView(text).sliced(done);
  return result;
}

/// The "x" of "SUM(x)", but nothing for "SUM(x)/SUM(y)".
std::optional<QString> SumArgument(const QString& name) {
  if (!name.startsWith(u"SUM(", Qt::CaseInsensitive) || !name.endsWith(u')')) return std::nullopt;
  const QString argument = name.sliced(4, name.size() - 5);
  int depth = 0;
  for (const QChar character : argument) {
    depth += (character == u'(') - (character == u')');
    // In "SUM(x)/SUM(y)" the slice is "x)/SUM(y", whose first bracket closes more than was opened.
    if (depth < 0) return std::nullopt;
  }
  return Trim(argument);
}

// Commas are taken as thousands separators, so the text "1,234.5" counts as 1234.5.
std::optional<long double> NumberOf(const Variant& value) {
  if (value.IsNumber()) return value.ToDouble();
  return value.IsText() ? TryStrToFloat(value.ToText().remove(u',')) : std::nullopt;
}

/// The forms answer a name with an empty text where they have nothing to show, as on the lines that only fill a page.
/// That leaves the report's own names to the report.
bool IsBlank(const Variant& value) { return value.IsEmpty() || (value.IsText() && value.ToText().isEmpty()); }

// Tells a name from an expression: "仓库" is plain, while "a*2" and a name that begins with a digit
// are not.
bool IsPlainName(const QString& name) {
  return name.isEmpty() || (!IsDigit(name[0]) && std::ranges::all_of(name, [](QChar c) {
           return c.isLetterOrNumber() || c == u'_' || c == u'@';
         }));
}

}  // namespace

ReportValues::ReportValues(TfrReport& report, const TfrTemplate& format, TfrUserDataset* columns)
    : report_(report), columns_(columns) {
  for (const TfrBand* band : format.Bands()) {
    std::vector<Summed>& summed = summed_[band];
    for (const TfrView* view : band->Views()) {
      ReplaceNames(view->Text(), [&](const QString& name) {
        const Summed sum{SumArgument(name).value_or(""), view->PerColumn() && columns};
        // The totals are kept by name and column, so a SUM(x) in two objects of one band would
        // otherwise be added twice for each line.
        if (!sum.name.isEmpty() && std::ranges::find(summed, sum) == summed.end()) summed.push_back(sum);
        return QString();
      });
    }
  }
}

QString ReportValues::Expand(const QString& text, const TfrBand& band, int column, const QString& number_format) {
  return ReplaceNames(text, [&](const QString& name) {
    try {
      return TextOf(name, band, column, number_format);
    } catch (const EAbort&) {
      // Passes through as it is, while other errors get the name in front of their message.
      throw;
    } catch (const Exception& error) {
      throw EReportError(QString("[%1] %2").arg(name, error.Message()));
    }
  });
}

/// Each name is offered whole to OnGetValue first, also the report's own ones.
QString ReportValues::TextOf(const QString& name, const TfrBand& band, int column, const QString& number_format) {
  const Variant answer = Answer(name);
  std::optional<Variant> value;
  if (IsBlank(answer)) {
    // The real numbers are known only when all pages exist, so a mark stands in until
    // ReportRun::NumberPages. It skips the number format.
    if (name.compare(u"PAGE#", Qt::CaseInsensitive) == 0) return kPageNumberMark;
    if (name.compare(u"TOTALPAGES", Qt::CaseInsensitive) == 0) return kPageCountMark;
    value = SumOf(name, band, column);
  }
  // SumOf answers nullopt for a name that is no sum, but an Empty value for a sum without numbers.
  // The latter must stop here, or "SUM(x)" would reach the Evaluator as an expression.
  if (!value) value = Resolved(name, answer);
  const std::optional<long double> number = number_format.isEmpty() ? std::nullopt : NumberOf(*value);
  return number ? FormatFloat(number_format, *number) : value->ToText();
}

/// Empty when none of the values was a number.
std::optional<Variant> ReportValues::SumOf(const QString& name, const TfrBand& band, int column) {
  if (name.compare(u"COUNT()", Qt::CaseInsensitive) == 0) return sums_[&band].count;
  const std::optional<QString> argument = SumArgument(name);
  if (!argument) return std::nullopt;
  const auto& totals = sums_[&band].totals;
  const auto total = totals.find({*argument, column});
  return total == totals.end() ? Variant() : Variant(RoundTo(total->second, kSumDecimals));
}

// Leaves out the sums and page marks. TallyLine and the names inside expressions use it.
Variant ReportValues::ValueOf(const QString& name) { return Resolved(name, Answer(name)); }

Variant ReportValues::Answer(const QString& name) {
  Variant value;
  report_.OnGetValue(name, value);
  return value;
}

Variant ReportValues::Resolved(const QString& name, const Variant& answer) {
  if (IsBlank(answer)) {
    if (SameText(name, "LINE#")) return line_number_ > 0 ? Variant(line_number_) : Variant("");
    if (SameText(name, "DATE")) return DateToStr(Today());
    if (SameText(name, "TIME")) return TimeToStr(Now());
  }
  // An empty text counts as an answer here, so a handler can keep an expression from being
  // evaluated by giving one.
  return answer.IsEmpty() && !IsPlainName(name) ? Evaluate(name) : answer;
}

/// An inner [name] enters the expression as a variable, so that no value can change what it says.
Variant ReportValues::Evaluate(const QString& expression) {
  if (!report_.Evaluator) return {};
  QHash<QString, Variant> inner;
  const QString source = ReplaceNames(expression, [&](const QString& name) {
    // "[a]*[b]" becomes "BRACKETED_0*BRACKETED_1".
    const QString variable = QString("BRACKETED_%1").arg(inner.size());
    inner.insert(variable, ValueOf(name));
    return variable;
  });
  const auto variable = [&](TObject*, const QString& name) {
    if (inner.contains(UpperCase(name))) return inner[UpperCase(name)];
    const Variant answer = Answer(name);
    // Anything but a plain name would go from Resolved back into Evaluate, perhaps without end.
    return IsPlainName(name) ? Resolved(name, answer) : answer;
  };
  const auto function = [this](TObject*, const QString& name, std::span<const Variant> given) {
    std::vector<Variant> arguments(given.begin(), given.end());
    arguments.resize(std::max(arguments.size(), kFunctionArguments), "");
    Variant value;
    report_.OnUserFunction(name, arguments, value);
    return value;
  };
  return report_.Evaluator(source, variable, function);
}

ReportValues::Tally ReportValues::TallyLine(const BandList& bands) {
  Tally tally{bands, {}};
  for (const TfrBand* band : bands) {
    for (const auto& [name, per_column] : summed_[band]) {
      const int end = per_column ? columns_->RangeEndCount() : 0;
      // With three column records this runs over 0, 1 and 2. Without columns it starts at
      // kNoColumn, -1, and ends before 0, which makes a single pass.
      for (int column = per_column ? 0 : kNoColumn; column < end; ++column) {
        if (per_column) columns_->MoveTo(column);
        if (const auto number = NumberOf(ValueOf(name))) tally.amounts.push_back({band, name, column, *number});
      }
    }
  }
  return tally;
}

void ReportValues::Add(const Tally& tally) {
  // Lines are counted even when none of their values was a number.
  for (const TfrBand* band : tally.bands) ++sums_[band].count;
  for (const Tally::Amount& amount : tally.amounts)
    sums_[amount.band].totals[{amount.name, amount.column}] += amount.value;
}

}  // namespace pelmora

/*
 * Builds the next document number from the rule stored for the kind of document. MakeBillNumber
 * first forms the beginning, by script or by prefix and date, then looks up the highest stored
 * number of that pattern and counts it up by one.
 */
#include "frame/scripts/numbering.h"

#include "controls/data/table_info.h"
#include "frame/data/sql_filters.h"
#include "frame/host_objects.h"
#include "frame/text/conversions.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

// Text that is no number, or a negative one, counts as 0 digits, which leaves that part out.
int DigitsOf(DataSet& rule, const QString& column) { return std::max(TextToIntDef(rule[column].AsString(), 0), 0); }

QString PrefixAndDate(DataSet& rule, TDateTime date, const TGetVariableEvent& variables) {
  QString beginning = ExpandBracketVariables(rule["单号前辍"].AsString(), nullptr, variables);
  // With 4, 2 and 0 digits, 6 March 2025 adds "202503".
  for (const auto& [column, letter] : {std::pair{"年份位数", u'y'}, {"月份位数", u'm'}, {"日期位数", u'd'}}) {
    if (const int digits = DigitsOf(rule, column)) beginning += FormatDateTime(QString(digits, letter), date);
  }
  return beginning;
}

/// Counts on the digits themselves, so that a serial may be of any length.
QString Successor(QString digits) {
  // "0099" becomes "0100". When every digit carries, the text grows: "999" gives "1000". An empty
  // text gives "1", which starts a new series.
  for (qsizetype i = digits.size() - 1; i >= 0; --i) {
    const bool carries = digits[i] == u'9';
    digits[i] = carries ? QChar(u'0') : QChar(digits[i].unicode() + 1);
    if (!carries) return digits;
  }
  return u'1' + digits;
}

}  // namespace

QString MakeBillNumber(const TCDBBillInfo2& kind, TDateTime date, const TGetVariableEvent& variables) {
  const PooledQuery rule = HostDB->OpenSQL("SELECT * FROM DJBHRULE WHERE 单据名称=?", {kind.BillName()});
  if (rule->Eof()) return {};

  const QString script = Trim(rule["脚本"].AsString());
  const QString beginning =
      script.isEmpty() ? PrefixAndDate(rule, date, variables) : RegExCalc(script, variables).ToText();
  const int serial_digits = DigitsOf(rule, "号码位数");
  if (script.isEmpty() && beginning.isEmpty() && serial_digits == 0) return {};

  // The pattern fixes the number of digits, so MAX compares serials of equal length and their text
  // order is their numeric order.
  const PooledQuery highest =
      HostDB->OpenSQL(QString("SELECT MAX(%1) FROM %2 WHERE %1 LIKE ?").arg(kind.KeyFieldName(), kind.TableName()),
                      {EscapeLike(beginning) + QString("[0-9]").repeated(serial_digits)});
  if (!highest->Active()) return {};
  return beginning + PadLeftChar(Successor(Trim(highest[0].AsString()).right(serial_digits)), serial_digits, u'0');
}

}  // namespace pelmora

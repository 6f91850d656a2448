#include "script/builtins/format_text.h"

#include <cmath>

#include "platform/core/exception.h"
#include "platform/core/gbk.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "script/builtins/byte_text.h"

namespace pelmora {
namespace {

constexpr int kNotGiven = -1;

class Formatter {
 public:
  Formatter(const QString& format, ArgArray values) : format_(format), values_(values) {}

  QString Run() {
    QString text;
    while (at_ < format_.size()) {
      if (!Takes(u'%'))
        text += format_[at_++];
      else
        text += Takes(u'%') ? "%" : Directive();
    }
    return text;
  }

 private:
  [[noreturn]] void Refuse() const {
    throw EConvertError(QString("Format '%1' invalid or incompatible with argument").arg(format_));
  }

  bool Takes(QChar c) {
    const bool is_next = at_ < format_.size() && format_[at_] == c;
    at_ += is_next;
    return is_next;
  }

  /// What has neither a number nor a text counts as 0.
  Variant NextValue() {
    if (next_ >= values_.size()) throw EConvertError(QString("No argument for format '%1'").arg(format_));
    const Variant& value = values_[next_++];
    return value.IsNumber() || value.IsText() || value.IsBoolean() ? value
           : value.IsDate()                                        ? value.ToDouble()
                                                                   : Variant(0);
  }

  std::optional<int> Number() {
    if (Takes(u'*')) return CheckedSize(NextValue().ToInt());
    const qsizetype start = at_;
    while (at_ < format_.size() && IsDigit(format_[at_])) ++at_;
    return at_ == start ? std::nullopt : std::optional(CheckedSize(StrToInt(format_.sliced(start, at_ - start))));
  }

  QString Directive() {
    std::optional<int> width = Number();
    if (Takes(u':')) {
      next_ = width.value_or(0);
      width.reset();
    }
    const bool pads_right = !width && Takes(u'-');
    if (!width) width = Number();
    const int precision = Takes(u'.') ? Number().value_or(0) : kNotGiven;
    if (at_ == format_.size()) Refuse();
    const QString text = Convert(UpperCase(format_[at_++]).unicode(), precision);
    const QString padding(std::max(width.value_or(0) - GbkLength(text), 0), u' ');
    return pads_right ? text + padding : padding + text;
  }

  QString Convert(char16_t letter, int precision) {
    const auto precision_or = [&](int usual) { return precision == kNotGiven ? usual : precision; };
    const Variant value = NextValue();
    if (letter == u'S') return FromGbk(ToGbk(value.ToText()).left(precision_or(INT32_MAX)));
    if (!value.IsNumber()) Refuse();
    const double x = value.ToDouble();
    switch (letter) {
      case u'E': return FloatToStrF(x, FloatFormat::kExponent, precision_or(15), 3);
      case u'G': return FloatToStrF(x, FloatFormat::kGeneral, precision_or(15), 3);
      case u'F': return FloatToStrF(x, FloatFormat::kFixed, 18, precision_or(2));
      case u'N': return FloatToStrF(x, FloatFormat::kNumber, 18, precision_or(2));
      case u'M': return FloatToStrF(x, FloatFormat::kCurrency, 18, precision_or(2));
      default: return Whole(letter, value, precision_or(0));
    }
  }

  /// A whole real will do: that is what FOR counts with.
  QString Whole(char16_t letter, const Variant& value, int digits) const {
    if (value.ToDouble() != std::trunc(value.ToDouble())) Refuse();
    const qint64 number = value.ToInt64();
    const auto padded = [](quint64 size, int base, int least) {
      return QString::number(size, base).toUpper().rightJustified(least, u'0');
    };
    switch (letter) {
      case u'D': return number < 0 ? u'-' + padded(0 - quint64(number), 10, digits) : padded(number, 10, digits);
      case u'U': return padded(quint32(number), 10, digits);
      case u'X': return padded(quint32(number), 16, digits);
      case u'P': return padded(quint32(number), 16, 8);
      default: Refuse();
    }
  }

  const QString& format_;
  ArgArray values_;
  qsizetype at_ = 0;
  size_t next_ = 0;
};

}  // namespace

QString FormatText(const QString& format, ArgArray values) { return Formatter(format, values).Run(); }

}  // namespace pelmora

#include <QVarLengthArray>

#include "platform/core/date_time.h"
#include "platform/core/exception.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

void AppendNumber(QString& text, int value, int digits) {
  if (value >= 10 || digits > 1) AppendNumber(text, value / 10, digits - 1);
  text += QChar(u'0' + value % 10);
}

/// Writes one moment by a picture.
class DateWriter {
 public:
  DateWriter(const QString& picture, TDateTime value)
      : picture_(picture), value_(value), date_(DecodeDate(value)), time_(DecodeTime(value)) {}

  QString Write() {
    while (at_ < picture_.size()) {
      const QChar c = picture_[at_];
      if (c == u'\'' || c == u'"') {
        for (++at_; at_ < picture_.size() && picture_[at_] != c; ++at_) text_ += picture_[at_];
        ++at_;
      } else if (!WriteHalfOfDay() && !WriteField()) {
        text_ += picture_[at_++];
      }
    }
    return text_;
  }

 private:
  bool WriteHalfOfDay() {
    const QStringView rest = QStringView(picture_).sliced(at_);
    for (const QStringView marks : {QStringView(u"am/pm"), QStringView(u"a/p")}) {
      if (!rest.startsWith(marks, Qt::CaseInsensitive)) continue;
      const qsizetype size = marks.size() / 2;
      text_ += rest.sliced(time_.hour < 12 ? 0 : size + 1, size);
      at_ += marks.size();
      return true;
    }
    return false;
  }

  bool WriteField() {
    const QChar letter = UpperCase(picture_[at_]);
    int count = 1;
    while (at_ + count < picture_.size() && UpperCase(picture_[at_ + count]) == letter) ++count;
    const int digits = std::min(count, 2);
    switch (letter == u'M' && follows_hour_ && count <= 2 ? u'N' : letter.unicode()) {
      case u'Y': count <= 2 ? AppendNumber(text_, date_.year % 100, 2) : AppendNumber(text_, date_.year, 4); break;
      case u'M': WriteMonth(count); break;
      case u'D': WriteDay(count); break;
      case u'H': AppendNumber(text_, HasHalfOfDay() ? (time_.hour + 11) % 12 + 1 : time_.hour, digits); break;
      case u'N': AppendNumber(text_, time_.minute, digits); break;
      case u'S': AppendNumber(text_, time_.second, digits); break;
      case u'Z': AppendNumber(text_, time_.millisecond, count == 1 ? 1 : 3); break;
      case u'T': text_ += FormatDateTime(count == 1 ? "hh:nn" : "hh:nn:ss", value_); break;
      case u'C': text_ += DateTimeToStr(value_); break;
      default: return false;
    }
    follows_hour_ = letter == u'H';
    at_ += count;
    return true;
  }

  void WriteMonth(int count) {
    static const char* const kNames[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "十一", "十二"};
    if (count <= 2) return AppendNumber(text_, date_.month, count);
    text_ += QString(kNames[date_.month - 1]) + "月";
  }

  void WriteDay(int count) {
    if (count <= 2) return AppendNumber(text_, date_.day, count);
    if (count <= 4) {
      text_ += QString("星期") + u"日一二三四五六"[DayOfWeek(value_) - 1];
    } else {
      text_ += count == 5 ? DateToStr(value_) : FormatDateTime("yyyy年m月d日", value_);
    }
  }

  bool HasHalfOfDay() const {
    return picture_.contains("am/pm", Qt::CaseInsensitive) || picture_.contains("a/p", Qt::CaseInsensitive);
  }

  const QString& picture_;
  const TDateTime value_;
  const DateParts date_;
  const TimeParts time_;
  qsizetype at_ = 0;
  bool follows_hour_ = false;
  QString text_;
};

struct DigitRun {
  int value = 0;
  int size = 0;
};

/// The numbers between the separators; none when the text holds anything else.
QVarLengthArray<DigitRun, 4> DigitRuns(QStringView text, QStringView separators) {
  QVarLengthArray<DigitRun, 4> runs{DigitRun{}};
  for (const QChar c : text) {
    DigitRun& run = runs.last();
    if (IsDigit(c) && run.size < 4) {
      run = {run.value * 10 + (c.unicode() - u'0'), run.size + 1};
    } else if (run.size > 0 && separators.contains(c)) {
      runs.append(DigitRun{});
    } else {
      return {};
    }
  }
  if (runs.last().size == 0) return {};
  return runs;
}

int FullYear(DigitRun year) {
  if (year.size > 2) return year.value;
  const int earliest = DecodeDate(Today()).year - 50;
  return earliest + (year.value - earliest % 100 + 100) % 100;
}

TDateTime OrRaise(std::optional<TDateTime> value, const QString& text, const char* kind) {
  if (!value) throw EConvertError(QString("'%1' 不是有效的%2").arg(text, kind));
  return *value;
}

}  // namespace

QString FormatDateTime(const QString& picture, TDateTime value) {
  return picture.isEmpty() ? DateTimeToStr(value) : DateWriter(picture, value).Write();
}

QString DateToStr(TDateTime value) { return FormatDateTime(QStringLiteral("yyyy-mm-dd"), value); }
QString TimeToStr(TDateTime value) { return FormatDateTime(QStringLiteral("hh:nn:ss"), value); }

QString DateTimeToStr(TDateTime value) {
  return DecodeTime(value) == TimeParts{} ? DateToStr(value) : DateToStr(value) + u' ' + TimeToStr(value);
}

std::optional<TDateTime> TryStrToDate(QStringView text) {
  const auto runs = DigitRuns(TrimView(text), u"-/");
  if (runs.size() == 3) return TryEncodeDate(FullYear(runs[0]), runs[1].value, runs[2].value);
  if (runs.size() == 2) return TryEncodeDate(DecodeDate(Today()).year, runs[0].value, runs[1].value);
  return std::nullopt;
}

std::optional<TDateTime> TryStrToTime(QStringView text) {
  text = TrimView(text);
  int millisecond = 0;
  if (const qsizetype point = text.indexOf(u'.'); point >= 0) {
    const auto fraction = TryStrToDouble(text.sliced(point));
    if (!fraction || *fraction >= 1) return std::nullopt;
    millisecond = std::min(int(RoundToEven(*fraction * 1000)), 999);
    text.truncate(point);
  }
  const auto runs = DigitRuns(text, u":");
  if (runs.size() != 2 && runs.size() != 3) return std::nullopt;
  return TryEncodeTime(runs[0].value, runs[1].value, runs.size() == 3 ? runs[2].value : 0, millisecond);
}

std::optional<TDateTime> TryStrToDateTime(QStringView text) {
  // yyyy-mm-dd, as stored and as the grids show a date, is read at once: a save reads one or two with every row.
  if (text.size() == 10 && text[4] == u'-' && text[7] == u'-') {
    bool digits = true;
    const auto number = [&](int from, int to) {
      int value = 0;
      for (int at = from; at < to; ++at) {
        digits = digits && IsDigit(text[at]);
        value = value * 10 + (text[at].unicode() - u'0');
      }
      return value;
    };
    const int year = number(0, 4), month = number(5, 7), day = number(8, 10);
    if (digits) return TryEncodeDate(year, month, day);
  }
  text = TrimView(text);
  const qsizetype gap = std::max(text.indexOf(u' '), text.indexOf(u'T'));
  if (gap < 0) return text.contains(u':') ? TryStrToTime(text) : TryStrToDate(text);
  const auto date = TryStrToDate(text.first(gap));
  const auto time = TryStrToTime(text.sliced(gap + 1));
  if (!date || !time) return std::nullopt;
  return *date + *time;
}

TDateTime StrToDate(const QString& text) { return OrRaise(TryStrToDate(text), text, "日期"); }
TDateTime StrToTime(const QString& text) { return OrRaise(TryStrToTime(text), text, "时间"); }
TDateTime StrToDateTime(const QString& text) { return OrRaise(TryStrToDateTime(text), text, "日期时间"); }

}  // namespace pelmora

/*
 * Splits, joins, trims and compares texts with plain character scans, where a blank is any
 * character up to U+0020. Comma text is read and written by one pair of functions that share the
 * test for what ends a bare item, so what one writes the other reads back.
 */
#include "platform/core/text.h"

#include <algorithm>

namespace pelmora {
namespace {

bool IsBlank(QChar c) { return c <= u' '; }
bool EndsBareItem(QChar c) { return IsBlank(c) || c == u','; }

// Reads through at() and writes only on a hit, so a text without such letters keeps sharing its
// data with the caller's.
QString ShiftLetters(QString text, char16_t first, char16_t last, int shift) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    if (c >= first && c <= last) text[i] = QChar(c + shift);
  }
  return text;
}

/// Reads from the opening quote at `at` to just behind the closing one.
QString ReadQuotedItem(const QString& text, qsizetype& at) {
  QString item;
  for (++at; at < text.size(); ++at) {
    // Steps past a quote and stops unless a second one follows, which is then taken as a
    // character: "a""b" reads as a"b. Without a closing quote the item runs to the end.
    if (text[at] == u'"' && (++at == text.size() || text[at] != u'"')) break;
    item += text[at];
  }
  return item;
}

}  // namespace

QString UpperCase(QString text) { return ShiftLetters(std::move(text), u'a', u'z', -32); }
QString LowerCase(QString text) { return ShiftLetters(std::move(text), u'A', u'Z', 32); }

bool SameText(const QString& a, const QString& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](QChar x, QChar y) { return UpperCase(x) == UpperCase(y); });
}

// The result points into the caller's characters, which must outlive it.
QStringView TrimView(QStringView text) {
  while (!text.isEmpty() && IsBlank(text.front())) text = text.sliced(1);
  while (!text.isEmpty() && IsBlank(text.back())) text.chop(1);
  return text;
}

QString Trim(const QString& text) {
  const QStringView inner = TrimView(text);
  return inner.size() == text.size() ? text : inner.toString();
}

QStringList SplitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype at = 0; at < text.size(); ++at) {
    if (text[at] != u'\r' && text[at] != u'\n') continue;
    lines += text.sliced(start, at - start);
    // CR LF counts as one break; otherwise it would add an empty line.
    if (text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n') ++at;
    start = at + 1;
  }
  if (start < text.size()) lines += text.sliced(start);
  return lines;
}

QStringList SplitCommaText(const QString& text) {
  QStringList items;
  qsizetype at = 0;
  const auto skip_blanks = [&] {
    while (at < text.size() && IsBlank(text[at])) ++at;
  };
  for (skip_blanks(); at < text.size(); skip_blanks()) {
    if (text[at] == u'"') {
      items += ReadQuotedItem(text, at);
    } else {
      const qsizetype start = at;
      while (at < text.size() && !EndsBareItem(text[at])) ++at;
      items += text.sliced(start, at - start);
    }
    skip_blanks();
    // Takes one comma per item, so "a,,b" gives a, an empty item and b, while "a b" gives two
    // items without any comma.
    if (at < text.size() && text[at] == u',') ++at;
  }
  return items;
}

QString JoinCommaText(const QStringList& items) {
  QStringList written;
  for (const QString& item : items) {
    // An empty item needs no quotes between commas; only the last one is patched below.
    const bool needs_quotes = item.contains(u'"') || std::any_of(item.begin(), item.end(), EndsBareItem);
    written += needs_quotes ? QuotedStr(item, u'"') : item;
  }
  // A trailing comma reads as no item, so an empty last item must be spelled out.
  if (!written.isEmpty() && written.last().isEmpty()) written.last() = "\"\"";
  return written.join(u',');
}

// `text` is a copy, so the doubling leaves the caller's text alone.
QString QuotedStr(QString text, QChar quote) { return quote + text.replace(quote, QString(2, quote)) + quote; }

}  // namespace pelmora

#include "platform/core/gbk.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <vector>

#include "platform/core/exception.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

constexpr char kEncoding[] = "GB18030";
constexpr char16_t kLooseByteBase = 0xDC00;

bool IsLeadByte(uchar byte) { return byte >= 0x81 && byte <= 0xFE; }
bool IsTrailByte(uchar byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }
bool IsLooseByte(QChar c) { return c.unicode() >= kLooseByteBase + 0x80 && c.unicode() <= kLooseByteBase + 0xFF; }

/// The two-byte characters in both directions; 0 where there is none.
struct TwoByteTable {
  TwoByteTable() {
    QStringDecoder decoder(kEncoding);
    if (!decoder.isValid()) throw Exception("This Qt has no GB18030 converter");
    for (int code = 0x8140; code <= 0xFEFE; ++code) {
      if (!IsTrailByte(code & 0xFF)) continue;
      const char bytes[] = {char(code >> 8), char(code)};
      QChar decoded[8];
      if (decoder.appendToBuffer(decoded, QByteArrayView(bytes, 2)) != decoded + 1) continue;
      character_of[code] = decoded[0].unicode();
      code_of[decoded[0].unicode()] = code;
    }
  }

  std::vector<char16_t> character_of = std::vector<char16_t>(0x10000);
  std::vector<quint16> code_of = std::vector<quint16>(0x10000);
};

const TwoByteTable& Table() {
  static const TwoByteTable table;
  return table;
}

/// Appends the character at `at` and answers how many code units it has.
int AppendCharacter(QByteArray& bytes, QStringView text, qsizetype at) {
  const QChar c = text[at];
  if (c.unicode() < 0x80 || IsLooseByte(c)) {
    bytes += char(c.unicode());
    return 1;
  }
  if (const quint16 code = Table().code_of[c.unicode()]) {
    bytes.append(char(code >> 8)).append(char(code));
    return 1;
  }
  const int units = c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate() ? 2 : 1;
  QStringEncoder encoder(kEncoding);
  bytes += QByteArray(encoder(text.sliced(at, units)));
  return units;
}

/// The character that four bytes stand for, or an empty text.
QString FourByteCharacter(QByteArrayView bytes) {
  const auto is_half = [&](int at) { return IsLeadByte(bytes[at]) && IsDigit(QLatin1Char(bytes[at + 1])); };
  if (bytes.size() < 4 || !is_half(0) || !is_half(2)) return {};
  QStringDecoder decoder(kEncoding);
  const QString character = decoder(bytes.first(4));
  return ToGbk(character) == bytes.first(4) ? character : QString();
}

struct Utf8Scan {
  qsizetype fault = -1;
  int wide_characters = 0;  // before the fault
};

Utf8Scan ScanUtf8(QByteArrayView bytes) {
  Utf8Scan scan;
  for (qsizetype at = 0; at < bytes.size();) {
    const uchar lead = bytes[at];
    const int length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    // The second byte also refuses overlong forms, surrogates and what lies beyond U+10FFFF.
    const uchar low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
    const uchar high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
    bool whole = length > 0 && at + length <= bytes.size();
    for (int next = 1; whole && next < length; ++next) {
      const uchar byte = bytes[at + next];
      whole = next == 1 ? byte >= low && byte <= high : (byte & 0xC0) == 0x80;
    }
    if (!whole) {
      scan.fault = at;
      return scan;
    }
    scan.wide_characters += length >= 3;
    at += length;
  }
  return scan;
}

template <class Fold>
int Compare(const QString& a, const QString& b, Fold fold) {
  const auto [x, y] =
      std::mismatch(a.begin(), a.end(), b.begin(), b.end(), [&](QChar p, QChar q) { return fold(p) == fold(q); });
  if (x == a.end() || y == b.end()) return (y == b.end()) - (x == a.end());
  const auto rank = [&](QChar c) { return c.unicode() < 0x80 ? int(fold(c).unicode()) : Table().code_of[c.unicode()]; };
  if (rank(*x) != 0 && rank(*y) != 0) return rank(*x) < rank(*y) ? -1 : 1;
  return ToGbk(fold(a)).compare(ToGbk(fold(b)));
}

}  // namespace

QByteArray ToGbk(const QString& text) {
  QByteArray bytes;
  bytes.reserve(text.size() * 2);
  for (qsizetype at = 0; at < text.size();) at += AppendCharacter(bytes, text, at);
  return bytes;
}

QString FromGbk(QByteArrayView bytes) {
  QString text;
  text.reserve(bytes.size());
  for (qsizetype at = 0; at < bytes.size(); ++at) {
    const uchar lead = bytes[at];
    const uchar trail = at + 1 < bytes.size() ? bytes[at + 1] : 0;
    if (lead < 0x80) {
      text += QChar(lead);
    } else if (const char16_t c = Table().character_of[lead << 8 | trail]) {
      text += QChar(c);
      at += 1;
    } else if (const QString rare = FourByteCharacter(bytes.sliced(at)); !rare.isEmpty()) {
      text += rare;
      at += 3;
    } else {
      text += QChar(kLooseByteBase + lead);
    }
  }
  return text;
}

int GbkLength(const QString& text) { return int(ToGbk(text).size()); }

QString GbkLeft(const QString& text, int max_bytes) {
  QByteArray bytes;
  for (qsizetype at = 0; at < text.size();) {
    const int units = AppendCharacter(bytes, text, at);
    if (bytes.size() > max_bytes) return text.first(at);
    at += units;
  }
  return text;
}

QString JoinText(const QString& a, const QString& b) {
  // Up to three bytes of a character can wait at the end of `a`.
  const bool is_cut = std::any_of(a.end() - std::min<qsizetype>(a.size(), 3), a.end(), IsLooseByte);
  return is_cut ? FromGbk(ToGbk(a) + ToGbk(b)) : a + b;
}

int CompareStr(const QString& a, const QString& b) {
  return Compare(a, b, [](const auto& same) { return same; });
}

int CompareText(const QString& a, const QString& b) {
  return Compare(a, b, [](const auto& any_case) { return UpperCase(any_case); });
}

QString FromUtf8OrGbk(QByteArrayView bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decoder(bytes);
  return decoder.hasError() ? FromGbk(bytes) : text;
}

qsizetype FirstStrayByte(QByteArrayView bytes) {
  const Utf8Scan scan = ScanUtf8(bytes);
  if (scan.fault < 0) return -1;
  // A Chinese character in UTF-8 takes three bytes. GBK text now and then reads as one or two of them before
  // it fails as UTF-8; text that held three is UTF-8 gone wrong.
  if (scan.wide_characters >= 3) return scan.fault;
  const QString text = FromGbk(bytes);
  const auto loose = std::ranges::find_if(text, IsLooseByte);
  return loose == text.end() ? -1 : GbkLength(text.first(loose - text.begin()));
}

}  // namespace pelmora

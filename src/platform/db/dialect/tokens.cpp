/*
 * Cuts a statement into tokens and lets a parser walk through them. The constructor scans the
 * whole text at once, so bad quotes, open comments and null characters fail before any parsing.
 * After that the tokens stay unchanged and only a position moves, which is what makes looking
 * ahead and seeking back possible. The list ends with a kEnd token that Take refuses to pass.
 */
#include "platform/db/dialect/tokens.h"

#include <QSet>

#include "platform/core/text.h"
#include "platform/db/errors.h"

namespace pelmora {
namespace {

using Kind = Token::Kind;

bool IsBlank(QChar c) { return c <= u' ' || c.isSpace(); }
// Everything from 0x80 up that is not blank belongs to words, so Chinese names need no quotes.
bool IsWordCharacter(QChar c) {
  return IsAsciiLetter(c) || IsDigit(c) || c == u'_' || c == u'@' || c == u'#' || (c.unicode() >= 0x80 && !IsBlank(c));
}

class Scanner {
 public:
  explicit Scanner(const QString& text) : text_(text) {}

  Token Next() {
    SkipBlanksAndComments();
    if (at_ >= text_.size()) return {Kind::kEnd};
    // Skips the N of N'text', which would otherwise be read as a word of its own.
    if (UpperCase(Look()) == u'N' && Look(1) == u'\'') ++at_;
    const qsizetype start = at_;
    const QChar first = Look();
    if (first == u'\'') return {Kind::kText, Quoted(u'\'')};
    if (first == u'[' || first == u'"') return {Kind::kQuotedName, Quoted(first == u'[' ? u']' : u'"')};
    // Has to be tested before words, because digits are word characters too.
    if (IsDigit(first) || (first == u'.' && IsDigit(Look(1)))) {
      SkipNumber();
      return {Kind::kNumber, Since(start)};
    }
    if (IsWordCharacter(first)) {
      while (IsWordCharacter(Look())) ++at_;
      // Only words and symbols get a key. A quoted name or a text has none, so [FROM] is never
      // taken for the keyword.
      return {Kind::kWord, Since(start), UpperCase(Since(start))};
    }
    at_ += Follows(u"<=") || Follows(u">=") || Follows(u"<>") || Follows(u"!=") ? 2 : 1;
    return {first == u'?' ? Kind::kPlaceholder : Kind::kSymbol, Since(start), Since(start)};
  }

 private:
  // Past the end this gives a null character, which is no digit, letter or blank to stop at; since
  // TokenReader rejects such characters, it cannot come from the text.
  QChar Look(int ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : QChar(); }
  bool Follows(QStringView start) const { return QStringView(text_).mid(at_).startsWith(start); }
  QString Since(qsizetype start) const { return text_.sliced(start, at_ - start); }

  void SkipBlanksAndComments() {
    for (;;) {
      while (at_ < text_.size() && IsBlank(Look())) ++at_;
      if (Follows(u"--")) {
        while (at_ < text_.size() && Look() != u'\n' && Look() != u'\r') ++at_;
      } else if (Follows(u"/*")) {
        const qsizetype close = text_.indexOf("*/", at_ + 2);
        if (close < 0) throw EDatabaseError("注释没有结束");
        at_ = close + 2;
      } else {
        return;
      }
    }
  }

  void SkipNumber() {
    while (IsDigit(Look()) || Look() == u'.') ++at_;
    // The exponent belongs to the number only if a digit follows: "2E-3" is one token, while "2E"
    // leaves the E to the next word.
    const int sign = Look(1) == u'+' || Look(1) == u'-';
    if (UpperCase(Look()) != u'E' || !IsDigit(Look(1 + sign))) return;
    for (at_ += 1 + sign; IsDigit(Look());) ++at_;
  }

  QString Quoted(QChar close) {
    QString content;
    for (++at_; at_ < text_.size(); ++at_) {
      // Steps over the quote and looks at the next character. A doubled quote stands for one, so
      // 'it''s' gives it's; otherwise the position is already behind the closing quote.
      if (Look() == close && (++at_, Look() != close)) return content;
      content += Look();
    }
    throw EDatabaseError("'" + content.left(40) + "' 之后缺少 " + close);
  }

  // Not a copy, so the statement must outlive the scanner.
  const QString& text_;
  qsizetype at_ = 0;
};

// Expects capitals. Words that are not listed, such as DATE, can still be used as names without
// quotes.
bool IsReserved(const QString& key) {
  static const QStringList words = QString(
                                       "ALL AND AS ASC BETWEEN BY CASE CROSS DESC DISTINCT ELSE END ESCAPE EXCEPT "
                                       "EXISTS FROM FULL GROUP HAVING IN INNER "
                                       "INTERSECT INTO IS JOIN LEFT LIKE NOT NULL ON OR ORDER OUTER RIGHT SELECT SET "
                                       "THEN TOP UNION VALUES WHEN WHERE WITH "
                                       "INSERT UPDATE DELETE CREATE DROP ALTER EXEC")
                                       .split(u' ');
  static const QSet<QString> reserved(words.begin(), words.end());
  return reserved.contains(key);
}

}  // namespace

TokenReader::TokenReader(const QString& statement) {
  if (statement.contains(QChar(0))) throw EDatabaseError("语句中不能含有空字符");
  Scanner scanner(statement);
  do {
    // The reference holds only until the next token is added, which may move the vector.
    Token& token = tokens_.emplace_back(scanner.Next());
    // Placeholders are numbered from 0 in reading order, unlike those written for the engine,
    // which count from 1.
    if (token.kind == Kind::kPlaceholder) token.placeholder = placeholders_++;
  } while (tokens_.back().kind != Kind::kEnd);
}

// Looking too far ahead gives the closing kEnd token, so callers need no bounds check.
const Token& TokenReader::Peek(int ahead) const { return tokens_[std::min(position_ + ahead, tokens_.size() - 1)]; }

// The reference stays good after the step, since no tokens are added once the constructor is done.
const Token& TokenReader::Take() {
  if (Peek().kind == Kind::kEnd) FailHere();
  return tokens_[position_++];
}

bool TokenReader::AtAnyOf(std::initializer_list<const char*> keys) const {
  return std::ranges::any_of(keys, [&](const char* key) { return At(key); });
}

bool TokenReader::Accept(const char* key) {
  if (!At(key)) return false;
  ++position_;
  return true;
}

void TokenReader::Expect(const char* key) {
  if (!Accept(key)) FailHere();
}

bool TokenReader::AtName(int ahead) const {
  const Token& token = Peek(ahead);
  return token.kind == Kind::kQuotedName || (token.kind == Kind::kWord && !IsReserved(token.key));
}

QString TokenReader::TakeName() {
  if (!AtName()) FailHere();
  return Take().text;
}

// The dot decides: "dbo.T" gives T, while dbo alone is itself the name.
QString TokenReader::TakeObjectName() {
  const QString name = TakeName();
  return SameText(name, "dbo") && Accept(".") ? TakeName() : name;
}

// Needs at least one name; "()" fails.
QStringList TokenReader::TakeNameList() {
  QStringList names;
  Expect("(");
  do names << TakeName();
  while (Accept(","));
  Expect(")");
  return names;
}

// Text behind a semicolon is reported as a second statement, and without one as a syntax error at
// that token.
void TokenReader::ExpectEnd() {
  const bool was_closed = Accept(";");
  if (Peek().kind == Kind::kEnd) return;
  if (was_closed) throw EDatabaseError("一次只能执行一条语句");
  FailHere();
}

void TokenReader::FailHere() const {
  throw EDatabaseError(Peek().kind == Kind::kEnd ? "语句不完整" : "'" + Peek().text + "' 附近有语法错误");
}

}  // namespace pelmora

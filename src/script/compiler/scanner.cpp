#include "script/compiler/scanner.h"

#include "platform/core/gbk.h"
#include "script/errors.h"
#include "script/text_utilities.h"

namespace pelmora {
namespace {

using enum TSTToken;

constexpr std::pair<QStringView, TSTToken> kKeywords[] = {
    {u"BEGIN", tid_BEGIN},   {u"BREAK", tid_BREAK}, {u"DO", tid_DO},           {u"DOWNTO", tid_DOWNTO},
    {u"ELSE", tid_ELSE},     {u"END", tid_END},     {u"FOR", tid_FOR},         {u"IF", tid_IF},
    {u"REPEAT", tid_REPEAT}, {u"TO", tid_TO},       {u"THEN", tid_THEN},       {u"UNTIL", tid_UNTIL},
    {u"WHILE", tid_WHILE},   {u"TRY", tid_TRY},     {u"FINALLY", tid_FINALLY}, {u"EXCEPT", tid_EXCEPT}};

TSTToken GetTokenID(QStringView word) {
  for (const auto& [keyword, token] : kKeywords)
    if (SameWord(word, keyword)) return token;
  return tid_NoToken;
}

void AppendWords(QString& text, const QString& words) {
  if (!text.isEmpty() && !words.isEmpty()) text += u' ';
  text += words;
}

/// Tabs become blanks, except in strings.
void ReplaceTabs(QString& text) {
  bool quoted = false;
  for (QChar& c : text) {
    if (c == u'"') quoted = !quoted;
    if (c == u'\t' && !quoted) c = u' ';
  }
}

}  // namespace

void TParserScanner::NextToken() {
  AppendWords(statement_, pending_token_);
  text_between_.clear();
  segment_start_ = position_;
  token_ = ReadToken();
  token_column_ += GbkLength(line_.sliced(measured_, token_start_ - measured_).toString());
  measured_ = token_start_;
  EndSegment();
  ReplaceTabs(text_between_);
  text_between_ = Trim(text_between_);
  pending_token_ = GetTokenText();
  AppendWords(statement_, text_between_);
}

void TParserScanner::MarkStatement() {
  statement_.clear();
  pending_token_.clear();
}

QString TParserScanner::LastStatement(bool with_token) const {
  QString text = statement_;
  if (with_token) AppendWords(text, GetTokenText());
  return text;
}

void TParserScanner::EnterRow(int row) {
  row_ = row;
  line_ = AtEnd() ? QStringView(u"") : lines_[row];
  position_ = segment_start_ = token_start_ = token_column_ = measured_ = 0;
}

/// Collects the expression text that lies before `token_start_`.
void TParserScanner::EndSegment() {
  if (token_start_ <= segment_start_) return;
  text_between_.append(u' ').append(line_.sliced(segment_start_, token_start_ - segment_start_));
}

TSTToken TParserScanner::ReadToken() {
  while (!AtEnd())
    if (const TSTToken token = ReadPiece(); token != tid_NoToken) return token;
  return tid_EOF;
}

TSTToken TParserScanner::ReadPiece() {
  token_start_ = position_;
  if (position_ == line_.size() || LooksAt(u"//")) {
    EndSegment();
    EnterRow(row_ + 1);
    return tid_NoToken;
  }
  const QChar c = line_[position_++];
  if (c == u';') return tid_SEMICOL;
  if (c == u':' && LooksAt(u"=")) {
    ++position_;
    return tid_EQ;
  }
  if (IsNameCharacter(c) && !IsDigit(c)) return ReadWord();
  if (c == u'"') ReadString();
  if (c == u'{') SkipBraceComment();
  return tid_NoToken;
}

TSTToken TParserScanner::ReadWord() {
  while (position_ < line_.size() && IsNameCharacter(line_[position_])) ++position_;
  return GetTokenID(line_.sliced(token_start_, position_ - token_start_));
}

void TParserScanner::ReadString() {
  // Each line break in a string, also that of an empty line, becomes one blank.
  while ((position_ = int(line_.indexOf(u'"', position_)) + 1) == 0) {
    text_between_.append(u' ').append(line_.sliced(segment_start_));
    EnterRow(row_ + 1);
    if (AtEnd()) throw ESyntaxError(_msgEndlessString + ". Expression: ");
  }
}

void TParserScanner::SkipBraceComment() {
  EndSegment();
  while (!AtEnd() && (position_ = int(line_.indexOf(u'}', position_)) + 1) == 0) EnterRow(row_ + 1);
  segment_start_ = position_;
}

}  // namespace pelmora

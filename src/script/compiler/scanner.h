// Splits a script at its keywords, ":=" and ";". Everything between them is expression text.
#pragma once

#include <QStringList>

namespace pelmora {

enum class TSTToken {
  tid_NoToken,
  tid_EQ,
  tid_SEMICOL,
  tid_FOR,
  tid_TO,
  tid_DOWNTO,
  tid_DO,
  tid_BEGIN,
  tid_END,
  tid_WHILE,
  tid_REPEAT,
  tid_UNTIL,
  tid_BREAK,
  tid_IF,
  tid_THEN,
  tid_ELSE,
  tid_EOF,
  tid_TRY,
  tid_FINALLY,
  tid_EXCEPT,
};

class TParserScanner {
 public:
  explicit TParserScanner(QStringList lines) : lines_(std::move(lines)) { EnterRow(0); }

  /// Raises ESyntaxError for a string that never ends.
  void NextToken();

  TSTToken TokenID() const { return token_; }
  /// The token as it is written.
  QString GetTokenText() const { return line_.sliced(token_start_, position_ - token_start_).toString(); }
  /// The expression text before the token: without comments, its lines joined by blanks, trimmed.
  const QString& TextBetween() const { return text_between_; }
  /// Where the token is, counted from 0; the column in bytes.
  int Row() const { return row_; }
  int TokenPos() const { return token_column_; }

  /// Forgets the text read so far, the current token included.
  void MarkStatement();
  /// The text read since the last mark, for error messages.
  QString LastStatement(bool with_token) const;

 private:
  bool AtEnd() const { return row_ >= lines_.size(); }
  bool LooksAt(QStringView text) const { return line_.sliced(position_).startsWith(text); }
  void EnterRow(int row);
  void EndSegment();
  TSTToken ReadToken();
  TSTToken ReadPiece();
  TSTToken ReadWord();
  void ReadString();
  void SkipBraceComment();

  const QStringList lines_;
  QStringView line_;
  int row_ = 0;
  int position_ = 0;       // where reading goes on
  int segment_start_ = 0;  // where the expression text not yet collected begins
  int token_start_ = 0;
  int token_column_ = 0;
  int measured_ = 0;  // how much of the line `token_column_` counts
  TSTToken token_ = TSTToken::tid_NoToken;
  QString text_between_;
  QString statement_;
  QString pending_token_;  // joins `statement_` when the next token is read
};

}  // namespace pelmora

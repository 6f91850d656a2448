// A statement of the host's dialect, read word by word.
#pragma once

#include <QString>
#include <initializer_list>
#include <vector>

namespace pelmora {

struct Token {
  enum class Kind { kWord, kQuotedName, kText, kNumber, kPlaceholder, kSymbol, kEnd };
  Kind kind;
  QString text;  ///< without its quotes
  QString key;   ///< of a word or a symbol: the text in capitals
  int placeholder = -1;
};

/// Failures raise EDatabaseError.
class TokenReader {
 public:
  explicit TokenReader(const QString& statement);

  int PlaceholderCount() const { return placeholders_; }
  const Token& Peek(int ahead = 0) const;
  const Token& Take();
  size_t Position() const { return position_; }
  void Seek(size_t position) { position_ = position; }

  /// Keywords are given in capitals.
  bool At(const char* key, int ahead = 0) const { return Peek(ahead).key == QLatin1StringView(key); }
  bool AtAnyOf(std::initializer_list<const char*> keys) const;
  bool Accept(const char* key);
  void Expect(const char* key);
  /// A name in brackets, or a word that is not reserved.
  bool AtName(int ahead = 0) const;
  QString TakeName();
  /// The same behind an optional "dbo.".
  QString TakeObjectName();
  /// "(a, b, c)"
  QStringList TakeNameList();
  /// Allows one closing semicolon.
  void ExpectEnd();
  [[noreturn]] void FailHere() const;

 private:
  std::vector<Token> tokens_;
  size_t position_ = 0;
  int placeholders_ = 0;
};

}  // namespace pelmora

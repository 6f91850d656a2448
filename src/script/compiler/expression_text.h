// The surface of an expression: its brackets, quotes and operators, without their meaning.
#pragma once

#include <QString>
#include <optional>
#include <span>
#include <vector>

#include "script/records.h"

namespace pelmora {

struct Operator {
  QStringView text;
  TToken token;
  int level;  // higher binds tighter

  bool IsUnary() const { return token == TToken::lf_not || token == TToken::bit_not; }
  bool GroupsLeft() const;
};

/// A part of the text, from `begin` up to but not including `end`.
struct TextRange {
  int begin, end;
  int Length() const { return end - begin; }
};

struct OperatorPlace {
  const Operator* op;
  int begin;
  int End() const { return begin + int(op->text.size()); }
};

/// Whether the parentheses outside double quotes balance.
bool BracketsBalanced(QStringView text);

class ExpressionText {
 public:
  explicit ExpressionText(const QString& text);

  TextRange Whole() const { return Trimmed({0, int(text_.size())}); }
  TextRange Trimmed(TextRange range) const;
  QStringView View(TextRange range) const { return text_.sliced(range.begin, range.Length()); }

  /// Where the bracket opens that the range ends with, if it ends with `closing`.
  std::optional<int> FinalGroup(TextRange range, char16_t closing) const;
  /// Where `sign` stands outside all brackets and quotes.
  std::vector<int> Places(TextRange range, char16_t sign) const;
  /// The loosest operators that stand between two operands outside all brackets and quotes.
  std::vector<OperatorPlace> LoosestOperators(TextRange range) const;
  /// The NOT or ~ that the range begins with.
  std::optional<OperatorPlace> LeadingOperator(TextRange range) const;
  /// The first thing that looks like an operator of `level` or tighter, searching level by level.
  /// It may be a number's sign or half of "<=".
  std::optional<OperatorPlace> FirstOperatorLookalike(TextRange range, int level) const;

 private:
  void PairBrackets();
  char16_t At(int position, TextRange range) const;
  int SkipGroup(int position, TextRange range) const;
  int SkipWord(int position, TextRange range) const;
  int SkipNumber(int position, TextRange range) const;
  int SkipOperandPiece(int position, TextRange range) const;
  bool Spells(const Operator& op, int position, TextRange range) const;
  const Operator* LongestOperatorAt(int position, TextRange range) const;

  QStringView text_;
  std::vector<int> partner_;  // of each bracket and double quote; -1 elsewhere
};

}  // namespace pelmora

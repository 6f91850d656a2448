/*
 * Finds the brackets, quotes and operators in an expression without deciding what they mean. The
 * constructor pairs the brackets once; the searches then walk a range and use partner_ to hop over
 * groups. Positions count from the start of the whole text, whatever the range. The text is only
 * viewed, so the string passed in must outlive the object.
 */
#include "script/compiler/expression_text.h"

#include "script/text_utilities.h"

namespace pelmora {
namespace {

using enum TToken;

// The rows stand in rising order of level, on which FirstOperatorLookalike relies, and the words
// are in capitals because Spells raises only the letters of the text. "-" binds tighter than "+",
// so a - b + c is (a - b) + c.
constexpr Operator kOperators[] = {
    {u"OR", lf_or, 0},     {u"XOR", lf_xor, 1}, {u"AND", lf_and, 2},  {u"=", lf_eq, 3},   {u"<>", lf_neq, 4},
    {u"<", lf_lt, 5},      {u"<=", lf_le, 6},   {u">", lf_gt, 7},     {u">=", lf_ge, 8},  {u"SHL", bit_shl, 9},
    {u"SHR", bit_shr, 10}, {u"+", sum, 11},     {u"-", diff, 12},     {u"*", prod, 13},   {u"DIV", IntDiv, 14},
    {u"MOD", modulo, 14},  {u"/", divis, 14},   {u"NOT", lf_not, 15}, {u"~", bit_not, 16}};

}  // namespace

// 10 - 4 - 3 is (10 - 4) - 3 = 3, not 10 - (4 - 3) = 9. Operators of one level must agree here,
// since the grammar asks only the first of a chain.
bool Operator::GroupsLeft() const { return token == diff || token == IntDiv || token == modulo || token == divis; }

bool BracketsBalanced(QStringView text) {
  bool quoted = false;
  int depth = 0;
  // Read from the end, depth counts the closing brackets that still need an opening one, so ")("
  // falls to -1 at once and the loop stops.
  for (auto c = text.rbegin(); c != text.rend() && depth >= 0; ++c) {
    if (*c == u'"') quoted = !quoted;
    if (!quoted) depth += int(*c == u')') - int(*c == u'(');
  }
  return depth == 0;
}

ExpressionText::ExpressionText(const QString& text) : text_(text), partner_(text.size(), -1) { PairBrackets(); }

void ExpressionText::PairBrackets() {
  std::vector<int> open;
  for (int i = 0; i < text_.size(); ++i) {
    const char16_t c = text_[i].unicode();
    const char16_t innermost = open.empty() ? u'\0' : text_[open.back()].unicode();
    // Only the innermost open bracket can be closed, and inside double quotes only the quote
    // itself counts. In f("(") the pairs are 1 with 5 and 2 with 4, and the "(" at 3 keeps -1.
    if ((c == u'"' && innermost == u'"') || (c == u')' && innermost == u'(') || (c == u']' && innermost == u'[')) {
      partner_[i] = open.back();
      partner_[open.back()] = i;
      open.pop_back();
    } else if (innermost != u'"' && (c == u'"' || c == u'(' || c == u'[')) {
      open.push_back(i);
    }
  }
}

TextRange ExpressionText::Trimmed(TextRange range) const {
  while (At(range.begin, range) == u' ') ++range.begin;
  while (At(range.end - 1, range) == u' ') --range.end;
  return range;
}

char16_t ExpressionText::At(int position, TextRange range) const {
  // The zero outside the range matches no sign that is looked for, so callers may peek before or
  // past it, and trimming a blank range stops when it is empty.
  return position >= range.begin && position < range.end ? text_.utf16()[position] : u'\0';
}

std::optional<int> ExpressionText::FinalGroup(TextRange range, char16_t closing) const {
  if (At(range.end - 1, range) != closing || partner_[range.end - 1] < range.begin) return {};
  return partner_[range.end - 1];
}

int ExpressionText::SkipGroup(int position, TextRange range) const {
  return std::min(std::max(position, partner_[position]) + 1, range.end);
}

int ExpressionText::SkipWord(int position, TextRange range) const {
  while (IsNameCharacter(At(position, range))) ++position;
  return position;
}

int ExpressionText::SkipNumber(int position, TextRange range) const {
  while (IsDigit(At(position, range)) || At(position, range) == u'.') ++position;
  const char16_t letter = At(position, range), sign = At(position + 1, range);
  // The sign in 1.5E+3 belongs to the number, but in 1E+x no digit follows it, so it stays an
  // operator.
  const bool signed_exponent =
      (letter == u'e' || letter == u'E') && (sign == u'+' || sign == u'-') && IsDigit(At(position + 2, range));
  if (signed_exponent) return SkipWord(position + 2, range);
  // A word may follow a final point directly: 1.OR 2
  if (At(position - 1, range) == u'.' && letter != u'e' && letter != u'E') return position;
  return SkipWord(position, range);
}

int ExpressionText::SkipOperandPiece(int position, TextRange range) const {
  const char16_t c = At(position, range);
  if (IsDigit(c) || (c == u'.' && IsDigit(At(position + 1, range)))) return SkipNumber(position, range);
  if (IsNameCharacter(c) || c == u'$' || c == u'%') return SkipWord(position + 1, range);
  if (c != u'\'') return SkipGroup(position, range);
  const int closing = View({position + 1, range.end}).indexOf(u'\'');
  return position + closing + 2;
}

std::vector<int> ExpressionText::Places(TextRange range, char16_t sign) const {
  std::vector<int> places;
  for (int i = range.begin; i < range.end; i = SkipGroup(i, range))
    if (At(i, range) == sign) places.push_back(i);
  return places;
}

bool ExpressionText::Spells(const Operator& op, int position, TextRange range) const {
  const char16_t* letters = op.text.utf16();
  const int length = int(op.text.size());
  for (int i = 0; i < length; ++i)
    if (UpperCase(QChar(At(position + i, range))) != letters[i]) return false;
  return !IsNameCharacter(letters[0]) ||
         (!IsNameCharacter(At(position - 1, range)) && !IsNameCharacter(At(position + length, range)));
}

const Operator* ExpressionText::LongestOperatorAt(int position, TextRange range) const {
  const Operator* longest = nullptr;
  for (const Operator& op : kOperators)
    if (Spells(op, position, range) && (!longest || op.text.size() > longest->text.size())) longest = &op;
  return longest;
}

std::vector<OperatorPlace> ExpressionText::LoosestOperators(TextRange range) const {
  std::vector<OperatorPlace> found;
  // A sign is an operator only after an operand: in a * -b the minus follows "*" and is passed
  // over.
  bool after_operand = false;
  char16_t previous = u'\0';  // first character of the previous piece
  for (int i = range.begin; i < range.end;) {
    const char16_t c = At(i, range);
    if (c == u' ') {
      ++i;
      continue;
    }
    const Operator* op = LongestOperatorAt(i, range);
    // A word after a lone point is a name even if it spells NOT. The point of .5 does not count as
    // one, as after_operand is true by then.
    const bool is_member_name = previous == u'.' && !after_operand;
    previous = c;
    if (op && !op->IsUnary() && after_operand && i + 1 < range.end) {
      // In a * b + c * d the "*" is dropped when the looser "+" comes, and the second "*" is too
      // tight to be added.
      if (!found.empty() && op->level < found.front().op->level) found.clear();
      if (found.empty() || op->level == found.front().op->level) found.push_back({op, i});
    } else if (!op || (IsNameCharacter(c) && (!op->IsUnary() || is_member_name))) {
      const int next = SkipOperandPiece(i, range);
      after_operand = c != u'^' && !(c == u'.' && next == i + 1);
      i = next;
      continue;
    }
    after_operand = false;
    i += int(op->text.size());
  }
  return found;
}

std::optional<OperatorPlace> ExpressionText::LeadingOperator(TextRange range) const {
  for (const Operator& op : kOperators)
    if (op.IsUnary() && Spells(op, range.begin, range)) return OperatorPlace{&op, range.begin};
  return {};
}

std::optional<OperatorPlace> ExpressionText::FirstOperatorLookalike(TextRange range, int level) const {
  for (const Operator& op : kOperators) {
    if (op.level < level || op.IsUnary()) continue;
    for (int i = range.begin; i + 1 < range.end;) {
      // In "a <= b" the "=" at 3 is found before the "<=" at 2, because its row comes first in the
      // table.
      if (i > range.begin && Spells(op, i, range)) return OperatorPlace{&op, i};
      i = At(i, range) == u'[' ? i + 1 : SkipGroup(i, range);
    }
  }
  return {};
}

}  // namespace pelmora

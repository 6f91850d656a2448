/*
 * Reads an expression by recursive descent over ranges of its text and appends the nodes to a
 * tree, operands before the operation that uses them. A range is cut at its loosest operators and
 * the parts are read in turn, down to names, constants, calls and members. A part that does not
 * fit comes back as an empty Node, which the forms above it pass on. ParseExpressionText then
 * reads the text a second time in blaming mode to name the bad part, and throws. Abandoned
 * attempts leave nodes in the tree, so only those reached from the returned index count.
 */
#include "script/compiler/grammar.h"

#include <cmath>

#include "script/compiler/compile_context.h"
#include "script/compiler/expression_text.h"
#include "script/errors.h"
#include "script/stack_room.h"
#include "script/text_utilities.h"

namespace pelmora {
namespace {

using Form = TExprNode::Form;
using Node = std::optional<int>;  // nothing: the text does not fit

/// A right operand cannot be a negation.
enum class Side { kLeft, kRight };

/// A name, or two joined by a point.
bool IsComponentPath(QStringView path) {
  const qsizetype point = path.indexOf(u'.');
  if (point < 0) return IsValidName(path);
  return IsValidName(path.first(point)) && IsValidName(path.sliced(point + 1));
}

// x^3 gives third, x^7 integerpower and x^2.5 realpower; an exponent that is not a number gives
// realpower too.
TToken PowerToken(const Variant& exponent) {
  if (!exponent.IsNumber() || exponent.ToDouble() != std::trunc(exponent.ToDouble())) return TToken::realpower;
  if (exponent.ToDouble() == 2) return TToken::square;
  if (exponent.ToDouble() == 3) return TToken::third;
  return exponent.ToDouble() == 4 ? TToken::fourth : TToken::integerpower;
}

/// Reads each part of the text once: its shape decides its form, so nothing is tried twice.
class Grammar {
 public:
  Grammar(const TCompileContext& context, const QString& text, ExpressionTree& tree)
      : context_(context), text_(text), tree_(tree) {}

  Node Expression() { return Operand(text_.Whole()); }

  Node Target() {
    const TextRange range = text_.Whole();
    if (!text_.LoosestOperators(range).empty()) return {};
    // a[1] is first read as if its value were wanted and then retagged; CompileAssignedValue later
    // adds the assigned value as the last child.
    if (const Node item = ArrayItemForm(range)) return Retag(*item, TToken::SetArrayItem);
    if (const Node member = MemberForm(range)) return Retag(*member, TToken::SetObjProp);
    return {};
  }

  /// Reads a malformed text again to find the part that the error message names.
  QString FirstBadText() {
    blaming_ = true;
    // The outcome does not matter here, as Part notes the bad text along the way. If nothing was
    // noted, the whole text is named.
    Expression();
    return (first_bad_text_.isEmpty() ? text_.View(text_.Whole()) : first_bad_text_).toString();
  }

 private:
  int Add(TExprNode node) {
    tree_.push_back(std::move(node));
    return int(tree_.size()) - 1;
  }

  int AddOperation(TToken token, std::vector<int> operands, QStringView name = {}) {
    return Add({.Token = token, .Name = name.toString(), .Children = std::move(operands)});
  }

  int Retag(int node, TToken token) {
    tree_[node].Token = token;
    return node;
  }

  /// Passes on the outcome for a part, and remembers the first part that failed.
  Node Part(Node node, TextRange range) {
    // Parts report on the way out of the recursion, so the innermost failure is noted first and
    // the outer ones do not replace it.
    if (!node && first_bad_text_.isEmpty()) first_bad_text_ = text_.View(text_.Trimmed(range));
    return node;
  }

  Node OperandPart(TextRange range, int level = 0, Side side = Side::kLeft) {
    return Part(Operand(range, level, side), range);
  }

  /// Any expression whose operators are of `level` or tighter.
  Node Operand(TextRange range, int level = 0, Side side = Side::kLeft) {
    // The recursion goes as deep as the text nests, so room on the stack is checked on each entry,
    // here and in Assignable.
    EnsureStackRoom();
    range = text_.Trimmed(range);
    if (range.Length() == 0) return {};
    const std::vector<OperatorPlace> operators = text_.LoosestOperators(range);
    if (operators.empty()) {
      if (const Node simple = SimpleOperand(range)) return simple;
      // In a - -b the right part "-b" is refused, while a - (-b) fits, because a bracket starts
      // afresh with Side::kLeft.
      if (side == Side::kLeft && text_.View(range).startsWith(u'-')) return Negation(range);
    }
    if (const auto cut = blaming_ ? Lookalike(range, level, operators) : std::nullopt) return CutForm(range, *cut);
    if (!operators.empty()) return operators[0].op->level < level ? Node() : OperatorForm(range, operators);
    // Reached only when no operator stands between operands, so NOT a = b has already been cut at
    // "=" and means (NOT a) = b.
    if (const auto unary = text_.LeadingOperator(range)) return UnaryForm(range, *unary, level);
    return PowerOrPrimary(range);
  }

  /// Error messages name the first part that fails when the text is cut at the first thing that
  /// looks like an operator: for "a * -b" that is "a *".
  std::optional<OperatorPlace> Lookalike(TextRange range, int level,
                                         const std::vector<OperatorPlace>& operators) const {
    const auto cut = text_.FirstOperatorLookalike(range, level);
    if (!cut) return {};
    const bool is_real = !operators.empty() && cut->op == operators.front().op && cut->begin == operators.front().begin;
    return is_real && (operators.size() == 1 || !cut->op->GroupsLeft()) ? std::nullopt : cut;
  }

  /// Parts that fit are not read again, or the time would double with each bracket.
  Node CutForm(TextRange range, OperatorPlace cut) {
    // The side on which a chain may go on is read at the operator's own level, the other side one
    // level tighter: left 12 and right 13 for "-", left 12 and right 11 for "+".
    const int level = cut.op->level, step = cut.op->GroupsLeft() ? 1 : 0;
    const Node left = OperandPart({range.begin, cut.begin}, level + 1 - step);
    const Node right = left ? OperandPart({cut.End(), range.end}, level + step, Side::kRight) : Node();
    return right ? AddOperation(cut.op->token, {*left, *right}) : Node();
  }

  /// A whole chain of one level at once, so that its length costs no stack.
  Node OperatorForm(TextRange range, const std::vector<OperatorPlace>& operators) {
    const bool groups_left = operators[0].op->GroupsLeft();
    const size_t count = operators.size();
    std::vector<int> operands;
    for (size_t i = 0; i <= count; ++i) {
      const TextRange part = {i == 0 ? range.begin : operators[i - 1].End(),
                              i == count ? range.end : operators[i].begin};
      // Only a left operand may be a negation: the first in a - b - c, all but the last in a + b +
      // c.
      const bool is_left = groups_left ? i == 0 : i < count;
      const Node operand = OperandPart(part, operators[0].op->level + 1, is_left ? Side::kLeft : Side::kRight);
      if (!operand) return {};
      operands.push_back(*operand);
    }
    // The operands are folded from the side that groups: a - b - c starts with a and becomes (a -
    // b) - c, while a + b + c starts with c and becomes a + (b + c).
    int root = groups_left ? operands.front() : operands.back();
    for (size_t i = 0; i < count; ++i) {
      const size_t k = count - 1 - i;
      root = groups_left ? AddOperation(operators[i].op->token, {root, operands[i + 1]})
                         : AddOperation(operators[k].op->token, {operands[k], root});
    }
    return root;
  }

  Node UnaryForm(TextRange range, OperatorPlace place, int level) {
    // In NOT NOT a the second NOT, of level 15, is read at level 16 and so is not taken as an
    // operator; NOT ~a fits, as "~" has level 16.
    if (place.op->level < level) return PowerOrPrimary(range);
    const Node operand = OperandPart({place.End(), range.end}, place.op->level + 1);
    return operand ? AddOperation(place.op->token, {*operand}) : Node();
  }

  Node Negation(TextRange range) {
    // The whole power is negated, so -a^2 means -(a^2).
    const Node operand = PowerOrPrimary(text_.Trimmed({range.begin + 1, range.end}));
    return operand ? AddOperation(TToken::minus, {*operand}) : Node();
  }

  Node PowerOrPrimary(TextRange range) {
    const std::vector<int> carets = text_.Places(range, u'^');
    if (carets.empty()) return Primary(range);
    if (carets[0] == range.begin || carets[0] == range.end - 1) return {};
    // Only the first caret splits. Another one stays in the exponent, which Primary does not read
    // as a power, so a^b^c fails and needs brackets.
    return PowerForm(text_.Trimmed({range.begin, carets[0]}), text_.Trimmed({carets[0] + 1, range.end}));
  }

  Node PowerForm(TextRange base_text, TextRange exponent_text) {
    const Node base = Part(Primary(base_text), base_text);
    const Node exponent = base ? Part(Primary(exponent_text), exponent_text) : Node();
    if (!exponent) return {};
    const auto constant = ConstantValue(text_.View(exponent_text));
    const TToken token = constant ? PowerToken(*constant) : TToken::realpower;
    // square, third and fourth carry the exponent in the token, so the base is the only child; the
    // node already made for the exponent stays unused in the tree.
    if (token != TToken::realpower && token != TToken::integerpower) return AddOperation(token, {*base});
    return AddOperation(token, {*base, *exponent});
  }

  /// What can be negated or stand in a power: no text and no object reference.
  Node Primary(TextRange range) {
    // FinalGroup equals the start only if one pair of brackets encloses the whole range. Inside it
    // the level starts at 0 again.
    if (text_.FinalGroup(range, u')') == range.begin) return Operand({range.begin + 1, range.end - 1});
    if (const Node name = Identifier(range)) return name;
    if (const Node constant = Constant(range)) return constant;
    return Access(range);
  }

  /// What can hold or deliver an object or an array.
  Node Assignable(TextRange range) {
    EnsureStackRoom();
    range = text_.Trimmed(range);
    if (const Node name = Identifier(range)) return name;
    if (const Node object = ObjectRef(range)) return object;
    return Access(range);
  }

  Node Access(TextRange range) {
    if (text_.FinalGroup(range, u']')) return ArrayItemForm(range);
    // A data field has to be tried before MemberForm, which would also take [DS].AB, as a member
    // of the object [DS].
    if (const Node field = DataField(range)) return field;
    return text_.Places(range, u'.').empty() ? FunctionCallForm(range) : MemberForm(range);
  }

  Node SimpleOperand(TextRange range) {
    if (const Node name = Identifier(range)) return name;
    if (const Node object = ObjectRef(range)) return object;
    if (const Node constant = Constant(range)) return constant;
    const auto literal = StringLiteralValue(text_.View(range));
    return literal ? Add({.form = Form::kConstant, .Value = *literal}) : Node();
  }

  Node Identifier(TextRange range) {
    if (!context_.IsIdentifier(text_.View(range))) return {};
    return Add({.form = Form::kIdentifier, .Name = text_.View(range).toString()});
  }

  Node Constant(TextRange range) {
    const auto value = ConstantValue(text_.View(range));
    return value ? Add({.form = Form::kConstant, .Value = *value}) : Node();
  }

  /// The path of "[path]", or nothing.
  QStringView BracketedPath(TextRange range) const {
    // The last bracket must be the partner of the first: in "[a].b[1]" it opens at 5, not at 0.
    if (text_.FinalGroup(range, u']') != range.begin) return {};
    const QStringView path = text_.View(text_.Trimmed({range.begin + 1, range.end - 1}));
    return IsComponentPath(path) ? path : QStringView();
  }

  Node ObjectRef(TextRange range) {
    const QStringView path = BracketedPath(range);
    return path.isEmpty() ? Node() : Add({.form = Form::kObjectRef, .Name = path.toString()});
  }

  Node DataField(TextRange range) {
    if (!text_.View(range).startsWith(u'[')) return {};
    const std::vector<int> points = text_.Places(range, u'.');
    if (points.size() != 1) return {};
    const QString path = BracketedPath(text_.Trimmed({range.begin, points[0]})).toString();
    const QString field = text_.View(text_.Trimmed({points[0] + 1, range.end})).toString();
    if (path.isEmpty() || !IsValidName(field) || !context_.IsDataField(path, field)) return {};
    return Add({.form = Form::kDataField, .Name = path, .Field = field});
  }

  Node ArrayItemForm(TextRange range) {
    const auto open = text_.FinalGroup(range, u']');
    if (!open || *open == range.begin) return {};
    const TextRange array_text = text_.Trimmed({range.begin, *open});
    // a[1][2] is an item of the array a[1]. The array is the first child and the indexes follow,
    // an order on which the chain builder relies.
    const Node array = Assignable(array_text);
    if (!array) return {};
    std::vector<int> operands = {*array};
    if (!SplitArgs({*open + 1, range.end - 1}, operands)) return {};
    return AddOperation(TToken::GetArrayItem, std::move(operands), text_.View(array_text));
  }

  Node FunctionCallForm(TextRange range) {
    const auto open = text_.FinalGroup(range, u')');
    if (!open) return {};
    const QStringView name = text_.View(text_.Trimmed({range.begin, *open}));
    const auto callee = context_.FindCallee(name.toString());
    std::vector<int> arguments;
    if (!callee || !SplitArgs({*open + 1, range.end - 1}, arguments)) return {};
    // This throws instead of giving nothing, so the message is about the arguments and the blaming
    // pass does not run.
    if (callee->argument_count >= 0 && callee->argument_count != int(arguments.size()))
      throw EFuncParamsError(_msgMismatchArgs + " " + text_.View(range).toString());
    return AddOperation(callee->token, std::move(arguments), name);
  }

  Node MemberForm(TextRange range) {
    const std::vector<int> points = text_.Places(range, u'.');
    if (points.empty() || points.back() == range.begin || points.back() == range.end - 1) return {};
    // The cut is at the last point: in x.A.B(1) the object is x.A and the member is B(1).
    const TextRange object_text = {range.begin, points.back()};
    const TextRange member_text = {points.back() + 1, range.end};
    const Node object = Part(Assignable(object_text), object_text);
    return object ? Part(Member(*object, member_text), member_text) : Node();
  }

  Node Member(int object, TextRange range) {
    const auto open = text_.FinalGroup(range, u')');
    const QStringView name = text_.View(text_.Trimmed({range.begin, open.value_or(range.end)}));
    // The object is the first child, which the chain builder turns into ObjArg. x.Show and
    // x.Show() give the same node.
    std::vector<int> operands = {object};
    if (!IsValidName(name) || (open && !SplitArgs({*open + 1, range.end - 1}, operands))) return {};
    const auto member = context_.FindMember(name.toString());
    const int node = AddOperation(member.token, std::move(operands), name);
    tree_[node].MemberIndex = member.index;
    return node;
  }

  /// Appends the items of a comma list, which may be empty.
  bool SplitArgs(TextRange list, std::vector<int>& items) {
    if (text_.Trimmed(list).Length() == 0) return true;
    std::vector<int> ends = text_.Places(list, u',');
    ends.push_back(list.end);
    int begin = list.begin;
    for (const int end : ends) {
      // An empty item leaves no text to blame, so the outer Part names the whole list: for f(a,)
      // that is "a,".
      const Node item = Part(OperandPart({begin, end}), list);
      if (!item) return false;
      items.push_back(*item);
      begin = end + 1;
    }
    return true;
  }

  const TCompileContext& context_;
  // Only views the caller's string, which must outlive the Grammar; first_bad_text_ points into
  // the same string.
  const ExpressionText text_;
  ExpressionTree& tree_;
  QStringView first_bad_text_;
  bool blaming_ = false;
};

}  // namespace

int ParseExpressionText(const TCompileContext& context, const QString& text, ExpressionTree& tree) {
  if (!BracketsBalanced(text)) throw EMissMatchingBracket(_msgMissingBrackets + ". Expression: " + text);
  if (const Node root = Grammar(context, text, tree).Expression()) return *root;
  throw ESyntaxError(_msgParseError + "\r\n" + Grammar(context, text, tree).FirstBadText());
}

std::optional<int> PrepareTargetNode(const TCompileContext& context, const QString& text, ExpressionTree& tree) {
  // Gives nothing for a text that is neither an array item nor a member, but still throws
  // EFuncParamsError when a call inside the target has the wrong number of arguments.
  return Grammar(context, text, tree).Target();
}

}  // namespace pelmora

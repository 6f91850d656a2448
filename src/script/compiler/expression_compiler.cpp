#include "script/compiler/expression_compiler.h"

#include "script/compiler/compile_context.h"
#include "script/compiler/scanner.h"
#include "script/function_registry.h"
#include "script/runtime/operators.h"

namespace pelmora {
namespace {

using Form = TExprNode::Form;

/// The registered function that carries out an object operation.
std::optional<QString> ObjectFunctionName(TToken token) {
  switch (token) {
    case TToken::ObjMethod: return "ExecObjMethod";
    case TToken::ObjConstr: return "CreateObject";
    case TToken::SetObjProp: return "SetObjProp";
    default: return {};
  }
}

class ChainBuilder {
 public:
  ChainBuilder(TCompileContext& context, const TParserScanner& scanner, const ExpressionTree& tree)
      : context_(context),
        scanner_(scanner),
        tree_(tree),
        cells_(tree.size()),
        in_place_(tree.size()),
        written_(tree.size()) {}

  OperationChain Build(int root, Variant* result) {
    if (tree_[root].form != Form::kOperation) return SingleOperand(tree_[root], result);
    const std::vector<std::vector<int>> levels = OperationsByLevel(root);
    OperationChain chain;
    for (auto level = levels.rbegin(); level != levels.rend(); ++level)
      for (const int node : *level) {
        chain.push_back(Operation(node));
        if (node == root && result) chain.back().ResultVar = result;
        const std::vector<int> items = ChangedItems(node);
        for (const int item : items) KeepPlace(chain, item);
        for (const int item : items) chain.push_back(PutBack(chain, item));
      }
    return chain;
  }

 private:
  /// Also finds the array items that are to be changed where they stand.
  std::vector<std::vector<int>> OperationsByLevel(int root) {
    std::vector<std::vector<int>> levels;
    for (std::vector<int> level = {root}; !level.empty();) {
      std::vector<int> deeper;
      for (const int node : level) {
        const std::vector<int>& children = tree_[node].Children;
        for (size_t operand = 0; operand < children.size(); ++operand) {
          const int child = children[operand];
          if (tree_[child].Token != TToken::GetArrayItem || !ChangesOperand(node, int(operand))) continue;
          in_place_[child] = true;
          written_[child] = tree_[node].Token == TToken::BldFunc;
        }
        for (const int child : children)
          if (tree_[child].form == Form::kOperation) deeper.push_back(child);
      }
      levels.push_back(std::exchange(level, std::move(deeper)));
    }
    return levels;
  }

  /// Whether the operation writes into the operand, or changes the array that the operand delivers.
  bool ChangesOperand(int node, int operand) {
    switch (tree_[node].Token) {
      case TToken::SetArrayItem: return operand == 0;
      case TToken::GetArrayItem: return operand == 0 && in_place_[node];
      case TToken::BldFunc: return context_.UseFunction(tree_[node].Name).ChangesArgument(operand);
      default: return false;
    }
  }

  /// The array items that a function writes into where they stand, in the order of its arguments:
  /// Insert("x", a[0], 2) on a text.
  std::vector<int> ChangedItems(int node) const {
    std::vector<int> items;
    if (tree_[node].Token != TToken::BldFunc) return items;
    for (const int child : tree_[node].Children)
      if (written_[child]) items.push_back(child);
    return items;
  }

  /// Reads the array and the indexes of an item that the call just made writes into from copies made with the
  /// read, where what runs from the read to the call may change them, so that the item goes back where it was
  /// read: DECLARESET(i, a[i]) writes into i, and INC(a[i]) + (INC(i) + 0) reads a[i], then increments i, then
  /// calls the first INC. The copy of the array shares it. A call on the way may change the item itself, so the
  /// item is read again from that place just before the call: INC(a[0]) + (INC(a[0]) + 0) counts twice.
  void KeepPlace(OperationChain& chain, int item) {
    const auto read = std::ranges::find(chain, cells_[item], &TParserOperation::ResultVar);
    const std::vector<int>& children = tree_[item].Children;
    OperationChain copies;
    for (size_t operand = 0; operand < children.size(); ++operand) {
      const Form form = tree_[children[operand]].form;
      Variant*& cell = read->Args[operand];
      if (form == Form::kOperation || form == Form::kConstant || !MayChange(chain, read, cell)) continue;
      TParserOperation copy = CreateOperation(TToken::variab);
      copy.Proc = operand == 0 ? _KeepVarArray : HandlerOf(TToken::variab);
      copy.Args = {cell};
      copy.ResultVar = cell = context_.Script.NewCell(0);
      copies.push_back(std::move(copy));
    }
    const bool calls_on_the_way = CallsOnTheWay(chain, read);
    const auto kept =
        chain.insert(read, std::make_move_iterator(copies.begin()), std::make_move_iterator(copies.end()));
    if (calls_on_the_way) chain.insert(chain.end() - 1, TParserOperation(kept[copies.size()]));
  }

  /// Whether an operation from the read of an item to the call at the end of the chain is a call, which may change
  /// anything.
  static bool CallsOnTheWay(const OperationChain& chain, OperationChain::const_iterator read) {
    return std::any_of(std::next(read), chain.end() - 1,
                       [](const TParserOperation& step) { return IsCall(step.Token); });
  }

  /// Whether the variable `cell` may change from the read of an item to the call at the end of the chain, which
  /// writes into the item: any call on the way may change it, and the call itself when it writes into it.
  bool MayChange(const OperationChain& chain, OperationChain::const_iterator read, const Variant* cell) {
    const TParserOperation& call = chain.back();
    if (CallsOnTheWay(chain, read)) return true;
    const TFuncObj& function = context_.UseFunction(call.Name);
    for (size_t operand = 0; operand < call.Args.size(); ++operand)
      if (call.Args[operand] == cell && function.ChangesArgument(int(operand))) return true;
    return false;
  }

  static bool IsCall(TToken token) {
    switch (token) {
      case TToken::BldFunc:
      case TToken::UserFunc:
      case TToken::UndefFunc:
      case TToken::ObjMethod:
      case TToken::ObjConstr:
      case TToken::SetObjProp: return true;
      default: return false;
    }
  }

  /// Stores the changed copy of the item back into its array. An item that is an array and is still there was
  /// changed in its own array already.
  TParserOperation PutBack(const OperationChain& chain, int item) {
    const auto read = std::ranges::find(chain, cells_[item], &TParserOperation::ResultVar);
    TParserOperation operation = CreateOperation(TToken::SetArrayItem);
    operation.Name = read->Name;
    operation.Args = read->Args;
    operation.Args.push_back(read->ResultVar);
    operation.ResultVar = context_.Script.NewCell(0);
    operation.Proc = _PutBackVarArrayItem;
    return operation;
  }

  TParserOperation CreateOperation(TToken token) const {
    return {.Token = token, .Owner = &context_.Script, .Row = scanner_.Row(), .Col = scanner_.TokenPos()};
  }

  OperationChain SingleOperand(const TExprNode& node, Variant* result) {
    TParserOperation copy = CreateOperation(TToken::variab);
    copy.Proc = HandlerOf(TToken::variab);
    copy.Args = {OperandCell(node)};
    copy.ResultVar = result ? result : copy.Args[0];
    return {std::move(copy)};
  }

  Variant* OperandCell(const TExprNode& node) {
    switch (node.form) {
      case Form::kIdentifier: return context_.OperandPointer(node.Name);
      case Form::kObjectRef: return context_.ObjectRefVariable(node.Name);
      case Form::kDataField: return context_.DataFieldVariable(node.Name, node.Field);
      default: return context_.Script.NewCell(node.Value);
    }
  }

  TParserOperation Operation(int position) {
    const TExprNode& node = tree_[position];
    TParserOperation operation = CreateOperation(node.Token);
    operation.Name = node.Name;
    operation.MemberIndex = node.MemberIndex;
    operation.ResultVar = cells_[position] = context_.Script.NewCell(0);
    const auto object_function = ObjectFunctionName(node.Token);
    const bool may_write_arguments = object_function || node.Token == TToken::BldFunc;
    for (const int child : node.Children) {
      operation.Args.push_back(cells_[child] ? cells_[child] : OperandCell(tree_[child]));
      if (may_write_arguments && tree_[child].form == Form::kConstant)
        operation.Literals.emplace_back(operation.Args.back(), tree_[child].Value);
    }
    if (object_function) {
      operation.ObjArg = operation.Args.front();
      operation.Args.erase(operation.Args.begin());
    }
    if (node.Token == TToken::UserFunc) operation.UserFunc = &context_.UseUserFunction(node.Name);
    operation.Proc = may_write_arguments   ? context_.UseFunction(object_function.value_or(node.Name)).Handler()
                     : in_place_[position] ? _GetVarArrayPlace
                                           : HandlerOf(node.Token);
    return operation;
  }

  TCompileContext& context_;
  const TParserScanner& scanner_;
  const ExpressionTree& tree_;
  std::vector<Variant*> cells_;  // the result cell of each operation made so far
  std::vector<bool> in_place_;   // array items that deliver the array they hold, not a copy
  std::vector<bool> written_;    // array items, among those, that a function writes into
};

}  // namespace

OperationChain CompileExpression(TCompileContext& context, const TParserScanner& scanner, Variant* result) {
  ExpressionTree tree;
  const int root = ParseExpressionText(context, scanner.TextBetween(), tree);
  return ChainBuilder(context, scanner, tree).Build(root, result);
}

OperationChain CompileAssignedValue(TCompileContext& context, const TParserScanner& scanner, ExpressionTree& tree,
                                    int target) {
  const int value = ParseExpressionText(context, scanner.TextBetween(), tree);
  tree[target].Children.push_back(value);
  return ChainBuilder(context, scanner, tree).Build(target, nullptr);
}

}  // namespace pelmora

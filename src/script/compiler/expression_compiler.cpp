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
        if (written_[node]) KeepIndexes(chain, node);
        if (node == root && result) chain.back().ResultVar = result;
        for (const int item : ChangedItems(node)) chain.push_back(PutBack(chain, item));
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

  /// Reads the indexes of an item that a function writes into from copies made with the read, so that the
  /// item goes back where it was read even when the function also writes into one of them: DECLARESET(i, a[i]).
  void KeepIndexes(OperationChain& chain, int item) {
    const std::vector<int>& children = tree_[item].Children;
    OperationChain copies;
    for (size_t operand = 1; operand < children.size(); ++operand) {
      const Form form = tree_[children[operand]].form;
      if (form == Form::kOperation || form == Form::kConstant) continue;
      Variant*& index = chain.back().Args[operand];
      TParserOperation copy = CreateOperation(TToken::variab);
      copy.Proc = HandlerOf(TToken::variab);
      copy.Args = {index};
      copy.ResultVar = index = context_.Script.NewCell(0);
      copies.push_back(std::move(copy));
    }
    chain.insert(chain.end() - 1, std::make_move_iterator(copies.begin()), std::make_move_iterator(copies.end()));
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

/*
 * Keeps a tree of all BOMs beside the BOM document, and fills the document from it. FillTree
 * builds the root, the BOMs and their direct components; deeper levels are loaded when a node is
 * selected. Dropping a node on the grid adds either its material or its components as lines. After
 * a save or a deletion the matching node is brought up to date, which takes the first node of the
 * tree to be the root, so FillTree has to run before.
 */
#include "documents/bom/bom_batch_editor.h"

#include "documents/bom/bom_source.h"
#include "frame/data/queries.h"
#include "frame/host_objects.h"
#include "frame/windows/messages.h"
#include "platform/core/text.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr int kRootImage = 3;

/// A component gets components of its own only where a BOM bears its code as the number.
void LoadComponents(TTreeNode& node, int depth) {
  // Clearing first lets the same node be loaded again without doubling its children.
  node.DeleteChildren();
  TStringList components;
  LoadSQLToStrings(components, {"SELECT 子件编号 FROM BOMDB_ITEM WHERE 编号=? ORDER BY 子件编号", {node.Text()}});
  if (components.Count() > 0) node.SetImageIndex(kAssemblyImage);
  for (const QString& component : components) {
    TTreeNode& child = AddBomNode(node, component, kComponentImage);
    // The depth counts the levels below the direct components: 0 loads one level, 5 loads six. The
    // limit also ends the descent when a BOM contains itself.
    if (depth > 0) LoadComponents(child, depth - 1);
  }
}

bool IsStoredBom(const QString& number) { return CheckRecordExists("BOMDB", "编号", number) == RecordCheck::kExists; }

/// Null for the root, too, which stands for nothing.
TTreeNode* DraggedNode(TObject* source) {
  // A drag from a control that is not a tree gives null as well.
  const auto* tree = dynamic_cast<TTreeView*>(source);
  return tree && tree->Selected() && tree->Selected()->Parent() ? tree->Selected() : nullptr;
}

/// A BOM stands for its product.
QString MaterialOf(const TTreeNode& node) {
  // Nodes at level 1 carry a BOM number, deeper ones the code of a component, which is a material
  // already.
  return node.Level() == 1 ? GetSQLValue({"SELECT 产品编号 FROM BOMDB WHERE 编号=?", {node.Text()}}) : node.Text();
}

}  // namespace

PELMORA_PUBLISH(TfdBomBatch) {
  DEFINITION("bom_batch_editor");
  HANDLER(ListChange);
  HANDLER(ListDblClick);
  HANDLER(ListKeyDown);
  HANDLER(Grid1DragOver);
  HANDLER(Grid1DragDrop);
}

void TfdBomBatch::Construct() {
  Inherited::Construct();
  // A refused form gets no tree, so the query over all BOMs is not run for it.
  if (IsRefused()) return;
  SetCaption("BOM批处理界面");
  FillTree();
}

void TfdBomBatch::FillTree() {
  TTreeNode& root = *List->Items().AddChild(nullptr, "Bom");
  root.SetImageIndex(kRootImage);
  TTreeNode* bom = nullptr;
  for (const PooledQuery line = HostDB->OpenSQL(
           "SELECT h.编号,l.子件编号 FROM BOMDB h LEFT JOIN BOMDB_ITEM l ON l.编号=h.编号 ORDER BY h.编号,l.子件编号");
       !line->Eof(); line->Next()) {
    // The order by 编号 keeps the rows of one BOM together, so comparing with the latest node is
    // enough to start a new one.
    if (!bom || bom->Text() != line[0].AsString()) bom = &AddBomNode(root, line[0].AsString(), kAssemblyImage);
    // The left join returns a BOM without components as one row with NULL here; its node stays
    // without children.
    if (!line[1].IsNull()) AddBomNode(*bom, line[1].AsString(), kComponentImage);
  }
  root.Expand();
}

void TfdBomBatch::ListChange(TObject*, TTreeNode* node) {
  constexpr int kDepth = 5;
  // TakeFirstVisit stands before IsStoredBom, so a node it turns down costs no query.
  if (node && node->Parent() && TakeFirstVisit(*node) && IsStoredBom(node->Text())) LoadComponents(*node, kDepth);
}

void TfdBomBatch::ListDblClick() {
  const TTreeNode* node = List->Selected();
  if (!node || !node->Parent()) return;
  // A component without children opens the BOM it is a line of; a node at level 1 opens itself
  // even when it has none.
  const QString number = (node->HasChildren() || node->Level() == 1 ? node : node->Parent())->Text();
  if (IsStoredBom(number)) OpenBill(number);
}

void TfdBomBatch::ListKeyDown(TObject*, int& key, TShiftState shift) {
  if (key != Qt::Key_F || !shift.Has(ssCtrl)) return;
  // Marks the key as handled, so that it is not processed further.
  key = 0;
  search_.AskAndFind(*List, "提示");
}

void TfdBomBatch::Grid1DragOver(TObject*, TObject* source, int, int, TDragState, bool& accept) {
  accept = DraggedNode(source);
}

void TfdBomBatch::Grid1DragDrop(TObject*, TObject* source, int, int) {
  const TTreeNode* node = DraggedNode(source);
  if (!node) return;
  // A node without children raises no question and is treated like No, which adds the node itself.
  // Yes copies its components, and cancelling adds nothing.
  const int answer = node->HasChildren() ? AskYesNoCancel("复制其子件吗?") : mrNo;
  if (answer == mrNo) AddLine(MaterialOf(*node));
  if (answer != mrYes) return;
  BomSource boms(*HostDB);
  for (const BomLine& line : boms.Lines(node->Text())) AddLine(line.component, line.usage);
}

void TfdBomBatch::AddLine(const QString& component, const QString& usage) {
  Grid1->HideEditor();
  // Read afresh for each line, so copied components land one below the other, and held in a
  // variable so that both cells go to the same row.
  const int row = Grid1->GetMaxPos();
  Grid1->SetNewCell(kComponent, row, component);
  Grid1->SetNewCell(kUsage, row, usage);
}

TTreeNode* TfdBomBatch::NodeOfStoredBom() {
  // Looks at the BOMs directly below the root, not at components that bear the same code.
  for (TTreeNode* node : List->Items().GetFirstNode()->Children()) {
    if (SameText(node->Text(), StoredNumber())) return node;
  }
  return nullptr;
}

bool TfdBomBatch::AfterSaveBill() {
  if (!Inherited::AfterSaveBill()) return false;
  // Depends on IsNewBill and StoredNumber still describing the document as it was before the save:
  // a renumbered BOM is found by its old number and then gets the new one.
  TTreeNode* node = IsNewBill() ? &AddBomNode(*List->Items().GetFirstNode(), {}, kAssemblyImage) : NodeOfStoredBom();
  if (!node) return true;
  node->SetText(Number());
  LoadComponents(*node, 0);
  return true;
}

bool TfdBomBatch::AfterDeleteBill() {
  if (TTreeNode* node = NodeOfStoredBom()) node->Delete();
  return true;
}

}  // namespace pelmora

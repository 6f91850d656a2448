/*
 * Lets the user browse BOMs through a tree and shows the chosen one as a grid with levels.
 * Selecting a node puts its BOM number into cBH and presses the query button; RefreshData reads
 * cBH and fills the head and the grid. Selection also deepens the tree: LoadSubAssemblies records
 * in the node data which BOM each sub-assembly uses, and BomOf relies on that record for nodes
 * further down. GetCurrentKey goes the other way, from the current grid row to a BOM number.
 */
#include "documents/bom/bom_browser.h"

#include "documents/bom/bom_cells.h"
#include "documents/bom/bom_document.h"
#include "documents/bom/bom_names.h"
#include "documents/bom/bom_source.h"
#include "frame/binding/trees.h"
#include "frame/host_objects.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr char kComponent[] = "子件编号";

/// Gives each child that is a sub-assembly its own BOM. The node's text is a BOM's number or its product.
void LoadSubAssemblies(TTreeNode& node) {
  // Returns the components that are themselves the product of some BOM. The node's text is passed
  // twice because it may match either column.
  const PooledQuery lines = HostDB->OpenSQL(
      "SELECT 子件编号,BOM FROM BOMDB_VIEW WHERE (编号=? OR 产品编号=?) AND 子件编号 IN (SELECT 产品编号 FROM BOMDB)",
      {node.Text(), node.Text()});
  if (lines->IsEmpty()) return;
  BomSource boms(*HostDB);
  for (TTreeNode* child : node.Children()) {
    // A child not among these rows is plain material and stays a leaf.
    if (!lines->Locate(kComponent, child->Text())) continue;
    const QString named = lines[kBomHeader].AsString();
    // A BOM named on the line takes precedence; otherwise the component's default BOM is used.
    const QString bom = named.isEmpty() ? boms.DefaultBom(child->Text()) : named;
    LoadSQLToGroupTree({"SELECT 产品编号,子件编号 FROM BOMDB_VIEW WHERE 编号=? ORDER BY ID2", {bom}}, node.TreeView(),
                       child);
    child->SetImageIndex(kAssemblyImage);
    // The child's text is a component code, so the number of its BOM has to be kept here for
    // BomOf.
    DataOf(*child).bom = bom;
  }
}

/// The BOM that the node is, or is a line of. Empty for the root.
QString BomOf(TTreeNode& node) {
  if (node.Level() == 0) return {};
  if (node.Level() == 1) return node.Text();
  // At level 2 the parent is a BOM and its text is the number. At level 3 the parent is a
  // component, and the number comes from its node data.
  return node.Level() == 2 ? node.Parent()->Text() : DataOf(*node.Parent()).bom;
}

}  // namespace

PELMORA_PUBLISH(TfBomList) {
  DEFINITION("bom_browser");
  HANDLER(FormCreate);
  HANDLER(treeBomChange);
  HANDLER(treeBomKeyDown);
}

void TfBomList::Construct() {
  Inherited::Construct();
  RefreshBomProductNames();
  RefreshBomComponentNames();
}

const TClass* TfBomList::DataFormClass() const { return &TfdBomDan::Class(); }

void TfBomList::FormCreate() {
  TTreeNode* root = treeBom->Items().AddChild(nullptr, "全部BOM");
  LoadSQLToGroupTree("SELECT 编号,子件编号 FROM BOMDB_VIEW ORDER BY 编号,ID2", *treeBom, root);
  root->Expand();
}

void TfBomList::RefreshData() {
  if (!MayQuery() || UserCondition().IsEmpty()) return;
  const QString bom = cBH->Text();
  LoadQuery({"EXEC dbo.grlbomallitem @bom=?", {bom}}, {.match_by_header = true});
  ShowHead(bom);
  ShowLevels();
}

void TfBomList::ShowHead(const QString& bom) {
  const PooledQuery head = HostDB->OpenSQL("SELECT 产品编号,版本号,产品名称 FROM BOMDB WHERE 编号=?", {bom});
  LoadRecordToControls(grpDefault, head.get());
}

void TfBomList::ShowLevels() {
  const int col = Grid1->FindColumn(kComponent);
  // Without the component column there is nowhere to put the icons, so the rows stay flat.
  if (col < 0) return;
  // After the loop this is the first row past the data, and it bounds the second loop.
  int end = 1;
  for (; end < Grid1->RowCount() && IsDataRow(end); ++end)
    Grid1->SetRowLevels(end, StrToIntDef(Grid1->GetValueCells("LV", end), 0));
  // A separate pass, since a row's own level cannot tell whether it has children; the rows after
  // it need their levels first.
  for (int row = 1; row < end; ++row)
    Grid1->SetIcons(col, row, Grid1->RowHasChildren(row) ? kAssemblyImage : kComponentImage);
  Grid1->BuildRowParents();
}

QString TfBomList::GetCurrentKey() {
  int row = Grid1->Row();
  if (Grid1->FindColumn(kBomHeader) < 0 || !IsDataRow(row)) return {};
  // A row without children stands for the BOM it belongs to, so the key comes from its parent row.
  // A row at the top has no parent and is used itself.
  if (!Grid1->RowHasChildren(row) && Grid1->RowParents(row) >= 1) row = Grid1->RowParents(row);
  // If the row names no BOM, the number is derived from its component code.
  return HasBomCell(*Grid1, row) ? Grid1->GetValueCells(kBomHeader, row)
                                 : BomNumber(Grid1->GetValueCells(kComponent, row));
}

void TfBomList::treeBomChange(TObject*, TTreeNode* node) {
  if (!node) return;
  cBH->SetText(BomOf(*node));
  // The query may run code that removes the node, so the weak reference is tested before node is
  // used again.
  const Weak<TTreeNode> selected = node;
  BitBtn1Click();
  if (selected && node->Level() > 0 && node->HasChildren() && TakeFirstVisit(*node)) LoadSubAssemblies(*node);
}

void TfBomList::treeBomKeyDown(TObject*, int& key, TShiftState shift) {
  if (!shift.Has(ssCtrl) || (key != Qt::Key_F && key != Qt::Key_K)) return;
  // The exchange comes first in the condition, so the key is consumed in either case. Ctrl+K
  // without an earlier search text asks for one, as Ctrl+F does.
  const bool goes_on = std::exchange(key, 0) == Qt::Key_K && search_.HasText();
  goes_on ? search_.FindNext(*treeBom) : search_.AskAndFind(*treeBom, "查找编号");
}

}  // namespace pelmora

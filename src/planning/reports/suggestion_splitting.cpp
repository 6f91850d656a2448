// Sharing a line's quantity among substitute materials, or among other makers.
//
// The first share is the line itself, and gets what the others leave. Each other share stands for an open line of
// the same sales order in the same analysis, or for one to be added, so that a split never changes how much is made in
// all.
#include "frame/host_objects.h"
#include "frame/windows/messages.h"
#include "frame/windows/panel_popup.h"
#include "planning/analysis/grid_sheet.h"
#include "planning/reports/suggestion_list.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

const QString kQuantity = QStringLiteral("建议量");
// Row 0 is the header, so the line's own share is row 1 and the others start at row 2.
constexpr int kOwnShare = 1;

/// Followed by the supplier and the rest of the query.
constexpr char kShareColumns[] = "SELECT DISTINCT m.物料编号,m.品名规格,m.计量单位,m.类别,";

// The cells go in by position: material, name, unit, category and supplier, then the quantity,
// which the queries for other shares do not deliver.
void AppendShare(TkvGrid& shares, const QStringList& cells) {
  shares.SetRowCount(shares.RowCount() + 1);
  shares.SetRows(shares.RowCount() - 1, cells);
}

long double ShareOf(const TkvGrid& shares, int row) { return QuantityOf(shares.GetValueCells(kQuantity, row)); }

}  // namespace

void TfWLFXToZZBiao::menuitemSKDClick() {
  Grid1->HideEdit();
  const int line = Grid1->Row();
  if (!IsDataRow(line)) return;
  Split(*grdWL,
        kShareColumns + Sql("m.主供应商 FROM BOMTHB t JOIN SPMCB m ON m.物料编号=t.替代编号"
                            " WHERE t.物料编号=? AND t.替代编号<>t.物料编号 ORDER BY m.物料编号",
                            {Cell("物料编号", line)}),
        Cell("制造部门", line), SplitBy::kMaterial);
}

void TfWLFXToZZBiao::N11Click() {
  Grid1->HideEdit();
  const int line = Grid1->Row();
  if (!IsDataRow(line)) return;
  // More must be suggested than is ordered: 100 with 40 ordered may be split, 100 with 100 may
  // not. The max keeps a negative ordered quantity from letting a suggestion of 0 through.
  if (QuantityOf(Cell(kQuantity, line)) <= std::max(QuantityOf(Cell("已下单量", line)), 0.0L)) {
    return ShowInfoMessage("物料编号的建议量为零,或者此物料编号已下单");
  }
  const QString material = Cell("物料编号", line);
  QString department = Cell("制造部门", line);
  // A line without a maker falls back on the material's main supplier. The query below leaves that
  // one out of the others, and TakeShares writes it into the line.
  if (department.isEmpty()) department = GetSQLValue({"SELECT 主供应商 FROM SPMCB WHERE 物料编号=?", {material}});
  Split(*grdWLGYS,
        kShareColumns + Sql("k.厂商 FROM SPKHBHB k JOIN SPMCB m ON m.物料编号=k.物料编号"
                            " WHERE k.物料编号=? AND k.厂商<>? ORDER BY k.厂商",
                            {material, department}),
        department, SplitBy::kDepartment);
}

/// -1 when the share has none.
int TfWLFXToZZBiao::FindOpenLine(const TkvGrid& shares, int share, int line, SplitBy by) const {
  // The first match wins. In a split by material the maker is not compared, so a substitute's open
  // line counts whoever makes it.
  for (int row = 1; row < Grid1->GetMaxPos(); ++row) {
    // Another analysis may hold another product of the same order.
    if (row != line && Cell("单据号", row).isEmpty() && SameText(Cell("订单号", row), Cell("订单号", line)) &&
        Cell("分析单号", row) == Cell("分析单号", line) &&
        SameText(Cell("物料编号", row), shares.GetValueCells("物料编号", share)) &&
        (by == SplitBy::kMaterial || SameText(Cell("制造部门", row), shares.GetValueCells("供应商", share)))) {
      return row;
    }
  }
  return -1;
}

void TfWLFXToZZBiao::Split(TkvGrid& shares, const Sql& others, const QString& department, SplitBy by) {
  const int line = Grid1->Row();
  DataSet other(*HostDB, others);
  if (other.IsEmpty()) return ShowInfoMessage(by == SplitBy::kMaterial ? "未发现可替代物料" : "未发现可替代供应商");

  const QString material = Cell("物料编号", line);
  shares.SetRowCount(1);
  AppendShare(shares, {material, Cell("品名规格", line), Cell("单位", line),
                       GetSQLValue({"SELECT 类别 FROM SPMCB WHERE 物料编号=?", {material}}), department,
                       Cell(kQuantity, line)});
  for (; !other.Eof(); other.Next()) {
    QStringList cells;
    for (const Field& field : other.Fields()) cells += field.AsString();
    // The row must be there before the quantity is looked up, because FindOpenLine reads the
    // material and supplier from it.
    AppendShare(shares, cells);
    const int share = shares.RowCount() - 1;
    shares.SetValueCells(kQuantity, share, Cell(kQuantity, FindOpenLine(shares, share, line, by)));
  }
  shares.SetFixedRows(kOwnShare + 1);
  shares.SetCol(shares.FindColumn(kQuantity));
  // Open lines count in the total: a line of 100 and a substitute's open line of 20 give 120 to
  // share out. BalanceShares relies on this sum for whichever grid is being split.
  split_total_ = 0;
  for (int share = kOwnShare; share < shares.RowCount(); ++share) split_total_ += ShareOf(shares, share);

  const int answer = ShowPanelInPopup(*shares.Parent(), this, "折分物料", &shares);
  shares.HideEdit();
  if (answer == mrOk) TakeShares(shares, line, by);
}

void TfWLFXToZZBiao::TakeShares(const TkvGrid& shares, int line, SplitBy by) {
  Grid1->SetShownValueCells(kQuantity, line, shares.GetValueCells(kQuantity, kOwnShare));
  Grid1->SetValueCells("制造部门", line, shares.GetValueCells("供应商", kOwnShare));
  for (int share = kOwnShare + 1, last = line; share < shares.RowCount(); ++share) {
    // Searched anew for each share, since an insertion moves the lines below it and row numbers
    // found in Split may no longer hold.
    int row = FindOpenLine(shares, share, line, by);
    if (row < 0) {
      // A share of 0 adds no line, but an open line that was found stays in the grid and is set to
      // 0 below.
      if (ShareOf(shares, share) <= 0) continue;
      Grid1->InsertLine(last, -1);
      row = ++last;
      for (const char* header : {"物料编号", "品名规格", "单位"}) {
        Grid1->SetValueCells(header, row, shares.GetValueCells(header, share));
      }
      Grid1->SetValueCells("制造部门", row, shares.GetValueCells("供应商", share));
      // A substitute is made by its own BOM.
      if (by == SplitBy::kMaterial) Grid1->SetValueCells("BOM", row, {});
    }
    Grid1->SetShownValueCells(kQuantity, row, shares.GetValueCells(kQuantity, share));
  }
  ShowRowCount();
}

// The copied analysis and order numbers let FindOpenLine match the new line in a later split, and
// the copied tick lets N8Click order it. The document number is not copied, so the line counts as
// open.
void TfWLFXToZZBiao::Grid1AfterInsertLine(TObject*, int line, int old_line) {
  for (const char* header : {"分析单号", "订单号", "下单时间", "交货时间", "选", "BOM"}) {
    Grid1->SetValueCells(header, line, Cell(header, old_line));
  }
  Grid1RowsChanged();
}

void TfWLFXToZZBiao::grdWLSetEditText(TObject* sender, int col, int row, const QString&) {
  auto& shares = dynamic_cast<TkvGrid&>(*sender);
  // A half-typed number is not judged; grdWLEndEdit balances once the edit ends.
  if (!IsBeingTyped(shares, col, row)) BalanceShares(shares, col, row);
}

void TfWLFXToZZBiao::grdWLEndEdit(TObject* sender, TControl*, int col, int row, const QString&) {
  BalanceShares(dynamic_cast<TkvGrid&>(*sender), col, row);
}

// Keeps the sum of the shares at split_total_ by giving the own share what the others leave. With
// 60, 30 and 10 of 100, typing 50 over the 30 makes left 90 and the own share 40. Typing 95 would
// leave -5 and is refused.
void TfWLFXToZZBiao::BalanceShares(TkvGrid& shares, int col, int row) {
  if (col != shares.FindColumn(kQuantity)) return;
  long double left = split_total_;
  for (int share = kOwnShare + 1; share < shares.RowCount(); ++share) left -= share == row ? 0 : ShareOf(shares, share);
  const long double wanted = ShareOf(shares, row);
  const TCDColumn& column = *shares.Columns()[col];
  if (wanted >= 0 && AsInCell(left - wanted) >= 0)
    return shares.SetCells(col, kOwnShare, column.ShownText(QuantityText(left - wanted)));
  // The own share still holds the remainder from before the edit, so the subtraction restores the
  // old value: 90 - 60 gives back 30.
  shares.SetCells(col, row, column.ShownText(QuantityText(left - ShareOf(shares, kOwnShare))));
  ShowInfoMessage("数据超过最大值");
}

}  // namespace pelmora

// The rows that the engine works on: order lines, the requirement tree, or suggestions.
//
// The engine writes straight into the cells that the planner sees, so there is no second copy to keep in step, and an
// analysis that was loaded or edited by hand is as good to it as one that it has just made.
#pragma once

#include <array>

#include "controls/grid/grid_cells.h"
#include "planning/engine/quantities.h"

namespace pelmora {

/// The columns of all sheets. None has them all.
enum class Col {
  kLevel,            ///< 层级
  kOrder,            ///< 订单号
  kCustomer,         ///< 客户
  kProduct,          ///< 产品编号
  kOrderQuantity,    ///< 订单数量
  kMakeQuantity,     ///< 制造数量
  kTopProduct,       ///< 成品编号
  kTopName,          ///< 成品名称
  kTopUnit,          ///< 成品单位
  kTopQuantity,      ///< 成品数量
  kMaterial,         ///< 物料编号
  kName,             ///< 品名规格
  kUnit,             ///< 单位
  kLeadTime,         ///< 完成周期
  kPack,             ///< 最小包装
  kSafetyStock,      ///< 安全库存
  kOrigin,           ///< 物料产地
  kSource,           ///< 物料来源
  kSupplier,         ///< 供应商
  kPrice,            ///< 单价
  kBom,              ///< BOM
  kUnitUsage,        ///< 单位用量
  kUnitLoss,         ///< 单位损耗量
  kUsage,            ///< 用量
  kLoss,             ///< 损耗量
  kRequired,         ///< 需求量
  kHandedDown,       ///< 分析数量
  kStock,            ///< 库存量
  kInTransit,        ///< 在途量
  kInProduction,     ///< 在制量
  kReserved,         ///< 已占用量
  kAvailable,        ///< 可用量
  kTaken,            ///< 本次占用量
  kNet,              ///< 净需求量
  kSuggested,        ///< 建议量
  kOrderDate,        ///< 下单时间
  kDueDate,          ///< 交货时间
  kStartDate,        ///< 开工时间
  kFinishDate,       ///< 完工时间
  kSuggestedToMake,  ///< 建议制造量
  kReadyDate,        ///< 完成时间
  kSubstituteMark,   ///< 替代料
  kReservationMark,  ///< 占料
  kDocumentKind,     ///< 单据类型
  kDocumentNumber,   ///< 单据号
  kOrdered,          ///< 已下单量
  kDelivered,        ///< 已交数量
  kUndelivered,      ///< 未交数量
  kMergeKey,         ///< 物料订单编号
  kRemark,           ///< 备注
  kCount
};

QString HeaderOf(Col col);

/// Rows count from 1. A column that the sheet lacks reads as empty and ignores writes. The columns are looked up
/// once, and users move them: a sheet is made for one operation.
class Sheet {
 public:
  Sheet(const Sheet&) = delete;
  Sheet& operator=(const Sheet&) = delete;

  /// One past the last row.
  int End() const { return end_; }
  bool Has(Col col) const { return PositionOf(col) >= 0; }

  QString Text(Col col, int row) const { return Peek(col, row); }
  bool IsBlank(Col col, int row) const { return cells_.Store().TextId(PositionOf(col), row) == 0; }
  long double Quantity(Col col, int row) const { return QuantityOf(Peek(col, row)); }
  int Level(int row) const;
  /// The first row after the descendants of `row`.
  int BranchEnd(int row) const;

  /// Runs no handler.
  void Set(Col col, int row, const QString& text) {
    if (Has(col) && !(text.isEmpty() && IsBlank(col, row))) cells_.SetCells(PositionOf(col), row, text);
  }
  void Copy(std::initializer_list<Col> cols, int row, const Sheet& from, int from_row);

  /// Answers the new, empty row.
  int Append();
  void Insert(int row);
  /// Not for a row with descendants.
  void Remove(int row);

 protected:
  Sheet(GridCells& cells, int end);
  ~Sheet() = default;

  // Whoever holds the cells moves the rows.
  virtual void MakeRoomFor(int row) = 0;
  virtual void InsertRow(int row) = 0;
  virtual void RemoveRow(int row) = 0;

 private:
  int PositionOf(Col col) const { return positions_[size_t(col)]; }
  /// Valid until the next new text is written.
  const QString& Peek(Col col, int row) const { return cells_.Store().Text(PositionOf(col), row); }

  GridCells& cells_;
  std::array<int, size_t(Col::kCount)> positions_;
  int end_;
};

}  // namespace pelmora

// A grid's rows as the engine reads and writes them: order lines, the requirement tree, or suggestions.
//
// The requirement tree is netted on records of its own (plan_records.h), which meet the grid only twice: a run gives
// the grid each row once at its end, and an edit reads the tree back, since the planner may have changed any cell of
// it, and writes back what changed. Order lines are still worked on in their cells, and suggestions are built from the
// tree's cells, read once, and the new ones given to the grid at once. A run's rows are shown from their ids, and a
// row's cells are made only when it is written (HeldRows).
#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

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
  /// The same, without making and keeping the text of a number or of joined texts: for a sheet that several threads
  /// read at once.
  QString TextCopy(Col col, int row) const { return cells_.Store().TextCopy(PositionOf(col), row); }
  /// Equal for equal texts of this sheet, 0 for the empty one: a cheap key for a text that many rows repeat.
  TextPool::Id TextId(Col col, int row) const { return cells_.Store().TextId(PositionOf(col), row); }
  /// Every text id of this sheet is below this.
  TextPool::Id TextIdLimit() const { return cells_.Store().Texts().IdLimit(); }
  /// The columns `cols` made ready for TextIds of many rows, while no column moves.
  CellStore::ColumnList Prepare(std::span<const Col> cols) const;
  /// The text ids of the row's cells in the prepared columns, as TextId gives them, with the row read once.
  void TextIds(int row, const CellStore::ColumnList& cols, std::span<TextPool::Id> ids) const {
    cells_.Store().RowIds(row, cols, ids);
  }
  /// The text ids of the column's cells from `first_row` on, one for each of `ids`, as TextId gives them.
  void TextIds(Col col, int first_row, std::span<TextPool::Id> ids) const {
    cells_.Store().ColumnIds(PositionOf(col), first_row, ids);
  }
  bool IsBlank(Col col, int row) const { return cells_.Store().TextId(PositionOf(col), row) == 0; }
  /// A number cell's number is read without its text.
  long double Quantity(Col col, int row) const {
    const std::optional<long double> number = cells_.GetNumber(PositionOf(col), row);
    return number ? *number : QuantityOf(Peek(col, row));
  }
  int Level(int row) const;
  /// The first row after the descendants of `row`.
  int BranchEnd(int row) const;

  /// Holds the text as HoldShown does, so that a figure stays a number. Runs no handler.
  void Set(Col col, int row, const QString& text);
  /// A number that the cell shows in `form`, made into its text only when the cell is read. Runs no handler.
  void SetNumber(Col col, int row, long double number, NumberForm form) {
    if (Has(col)) cells_.SetNumber(PositionOf(col), row, number, form);
  }
  void Copy(std::initializer_list<Col> cols, int row, const Sheet& from, int from_row);
  /// Fills an empty row at once from a text for each column; columns that the sheet lacks are left out.
  void SetRow(int row, const std::array<QString, size_t(Col::kCount)>& texts);
  /// The same with ids that this sheet holds, which stay held. The grid's other columns are left as they are.
  void SetRow(int row, const std::array<TextPool::Id, size_t(Col::kCount)>& ids);
  /// For writing a text into very many cells as its id; each Hold is handed back with LetGo.
  TextPool::Id Hold(const QString& text) { return cells_.HoldText(text); }
  /// A number that the cells show in `form`, as SetNumber writes it.
  TextPool::Id Hold(long double number, NumberForm form) { return cells_.HoldNumber(number, form); }
  /// The text of `head` followed by that of `tail`, both held here, which is made only when somebody reads it: for a
  /// text that a single cell shows.
  TextPool::Id HoldJoined(TextPool::Id head, TextPool::Id tail) { return cells_.HoldJoined(head, tail); }
  /// What a cell of that column shows: in a column of figures, a text that is the shortest text of its number as that
  /// number, which a number column paints by its display as a loaded analysis shows it; other texts as texts.
  TextPool::Id HoldShown(Col col, const QString& text);
  /// The text or number of a cell of another sheet, which is only read.
  TextPool::Id Hold(const Sheet& from, Col col, int row) {
    return cells_.HoldCopy(from.cells_.Store(), from.PositionOf(col), row);
  }
  void LetGo(TextPool::Id id) { cells_.LetGo(id); }

  /// Answers the new, empty row.
  int Append();
  /// Appends `count` rows that show the rows of `source`, whose columns are the grid's positions (Position).
  void AppendSourced(int count, std::shared_ptr<RowSource> source);
  /// Where the grid has the column; -1 where it lacks it.
  int Position(Col col) const { return PositionOf(col); }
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
  std::vector<std::pair<size_t, int>> placed_;  ///< the columns that the sheet has, and their positions
  /// The positions of the columns that the sheet has, from the first, and the Col at each.
  std::vector<int> rising_positions_;
  std::vector<size_t> col_at_;
  std::vector<TextPool::Id> row_ids_;  ///< by rising position
  int end_;
};

/// New rows of a sheet, written from ids that the sheet holds, which the grid shows without making their cells until a
/// row is written (see RowSource): a row costs only its ids. The ids go over to the rows, which hand them back once the
/// grid no longer shows them.
class HeldRows {
 public:
  /// The rows fill only the columns `filled`; their other cells are empty. Those of `shared`, which are among them,
  /// show the same ids in every row of the same key (see Add), one below `keys`, and those ids are kept once for all of
  /// those rows.
  HeldRows(Sheet& sheet, std::span<const Col> filled, std::span<const Col> shared = {}, std::uint32_t keys = 0);
  /// Hands back what it holds, unless it was appended.
  ~HeldRows();
  HeldRows(const HeldRows&) = delete;
  HeldRows& operator=(const HeldRows&) = delete;

  /// Ids held in the sheet for the rows, each handed over once.
  std::vector<TextPool::Id>& Held();
  /// A row of ids that `Held` holds; columns that the sheet lacks or that rows do not fill are left out. The ids of the
  /// shared columns are those of the first row of its `key`.
  void Add(const std::array<TextPool::Id, size_t(Col::kCount)>& ids, std::uint32_t key = 0);
  /// Whether a row of that key was added, so that the ids of the shared columns are known; always for rows without
  /// shared columns.
  bool HasShared(std::uint32_t key) const;
  /// Appends the rows to the sheet.
  void Append();

 private:
  class Rows;

  Sheet& sheet_;
  std::shared_ptr<Rows> rows_;
};

}  // namespace pelmora

/*
 * Finds the BOMs whose walk downwards meets a product for the second time. The heads are read
 * before the lines, because lines are resolved through the indexes that the heads fill. CheckAll
 * then walks each BOM depth first, with the products from the top down to the current line held as
 * codes in `path_` and as bits in `on_path_`.
 */
#include "documents/bom/cycle_check.h"

#include <QBitArray>
#include <QHash>
#include <optional>

#include "documents/bom/bom_source.h"
#include "hostapi/db_pool.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

class CycleFinder {
 public:
  explicit CycleFinder(tdDBPool& database) {
    ReadHeads(database);
    ReadLines(database);
  }

  // If P01 contains P02 and P02 contains P01, both BOMs are reported, as P01, P02, P01 and P02,
  // P01, P02. A BOM that merely leads down to such a loop is reported too.
  std::vector<BomCycle> CheckAll() {
    std::vector<BomCycle> cycles;
    for (Bom& bom : boms_) {
      path_ = {bom.product_code};
      on_path_ = QBitArray(default_boms_.size());
      on_path_.setBit(bom.product);
      if (LeadsBack(bom)) cycles.push_back({bom.number, path_});
    }
    return cycles;
  }

 private:
  /// A line whose component is the product of some BOM; no other can be part of a cycle.
  struct Line {
    QString code;
    int product;
    std::vector<int> boms;
  };
  struct Bom {
    QString number;
    QString product_code;
    int product;
    std::vector<Line> lines = {};
    /// Once it was walked without finding a cycle: all products below it. It is walked again only under one of them.
    std::optional<QBitArray> reaches = {};
  };

  void ReadHeads(tdDBPool& database) {
    for (const PooledQuery head =
             database.OpenSQL(Sql("SELECT 编号,产品编号 FROM BOMDB ORDER BY 产品编号,") + kDefaultBomOrder);
         !head->Eof(); head->Next()) {
      const QString product = UpperCase(head[1].AsString());
      if (!products_.contains(product)) {
        products_.insert(product, int(default_boms_.size()));
        // The query sorts each product's default BOM first, so the first head met is the default.
        // The product's number is its position in this list.
        default_boms_.push_back(int(boms_.size()));
      }
      bom_indexes_.insert(UpperCase(head[0].AsString()), int(boms_.size()));
      boms_.push_back({head[0].AsString(), head[1].AsString(), products_[product]});
    }
  }

  void ReadLines(tdDBPool& database) {
    for (const PooledQuery record = database.OpenSQL("SELECT 编号,子件编号,BOM FROM BOMDB_ITEM ORDER BY 子件编号,ID");
         !record->Eof(); record->Next()) {
      const QString code = record[1].AsString();
      const int owner = IndexOf(record[0].AsString());
      const int product = products_.value(UpperCase(code), -1);
      if (owner < 0 || product < 0) continue;
      int named = IndexOf(record[2].AsString());
      // A line that names no BOM, or one of another product, falls back to the version without a
      // name, such as "P02->".
      if (named < 0 || boms_[named].product != product) named = IndexOf(BomNumber(code));
      // The default BOM is always walked, and a different named one before it.
      Line line{code, product, {default_boms_[product]}};
      if (named >= 0 && named != line.boms[0]) line.boms.insert(line.boms.begin(), named);
      boms_[owner].lines.push_back(line);
    }
  }

  int IndexOf(const QString& bom) const { return bom_indexes_.value(UpperCase(bom), -1); }

  /// When true, the path is left standing.
  bool LeadsBack(Bom& bom) {
    // A BOM known to reach only P03 and P04 cannot close a loop under P01 and P02, so it is
    // skipped.
    if (bom.reaches && (*bom.reaches & on_path_).count(true) == 0) return false;
    QBitArray reaches(on_path_.size());
    for (const Line& line : bom.lines) {
      path_.append(line.code);
      if (on_path_.testBit(line.product)) return true;
      on_path_.setBit(line.product);
      for (const int below : line.boms) {
        if (LeadsBack(boms_[below])) return true;
        // LeadsBack returns false only with `reaches` set, so it can be read here.
        reaches |= *boms_[below].reaches;
      }
      reaches.setBit(line.product);
      on_path_.clearBit(line.product);
      path_.removeLast();
    }
    bom.reaches = reaches;
    return false;
  }

  std::vector<Bom> boms_;
  QHash<QString, int> bom_indexes_;
  QHash<QString, int> products_;
  std::vector<int> default_boms_;  ///< of each product
  QStringList path_;
  QBitArray on_path_;
};

}  // namespace

std::vector<BomCycle> FindBomCycles(tdDBPool& database) { return CycleFinder(database).CheckAll(); }

}  // namespace pelmora

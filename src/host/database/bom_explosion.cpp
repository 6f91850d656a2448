/*
 * Lists a BOM with its components at each depth in tmpBomAllItem, one row for each place in the
 * tree. Explosion walks depth first: Add writes a row, LinesOf fetches the components below it,
 * and the running id keeps the order of the walk. ExplodeIntoWorkTable hands back a query on that
 * work table, which has to be read before the next explosion empties it. RefreshBom runs the same
 * walk after correcting the stored lines and copies the result to BOMDB_ALL_ITEM.
 */
#include "host/database/bom_explosion.h"

#include <QSet>
#include <map>

#include "platform/core/text.h"
#include "platform/db/data_set.h"
#include "platform/db/transaction.h"

namespace pelmora {
namespace {

// The SELECT lists in Run and LinesOf follow this order from the second column on; Add puts the
// level in front.
const QString kColumns = "LV, 子件编号, 子件名称, 单位, 用量, 损耗量, BOM, 来源, 厂商";

struct Line {
  QString material, bom;
  SqlValues cells;  ///< as in kColumns, without the level
};
using Lines = std::vector<Line>;

class Explosion {
 public:
  explicit Explosion(Connection& database) : database_(database) {}

  void Run(const QString& bom) {
    database_.Execute("DELETE FROM tmpBomAllItem");
    for (const Line& product :
         Read({"SELECT h.产品编号, ISNULL(m.品名规格, h.产品名称), m.计量单位, 1, NULL, h.编号, m.物料来源, m.主供应商 "
               "FROM BOMDB h LEFT JOIN SPMCB m ON m.物料编号=h.产品编号 WHERE h.编号=?",
               {bom}})) {
      Add(product, 0);
    }
  }

 private:
  Lines Read(const Sql& query) {
    Lines lines;
    for (DataSet row(database_, query); !row.Eof(); row.Next()) {
      // Column 5 is the BOM in both queries. The material is put in upper case so that the search
      // for cycles ignores case; the cells keep the spelling of the database.
      Line& line = lines.emplace_back(Line{UpperCase(row[0].AsString()), row[5].AsString()});
      for (const Field& field : row.Fields()) line.cells << field.Value();
    }
    return lines;
  }

  /// A component follows the BOM that its line names, or else its default one. What is bought follows none.
  const Lines& LinesOf(const QString& bom) {
    if (const auto known = lines_.find(bom); known != lines_.end()) return known->second;
    // The BOM named on the line counts only if it belongs to the component; otherwise the default
    // one comes first, then the lowest ID. A component without a row in SPMCB does not count as
    // bought.
    return lines_[bom] = Read(
               {"SELECT l.子件编号, ISNULL(m.品名规格, l.子件名称), ISNULL(m.计量单位, l.单位), l.用量, l.损耗量, "
                "CASE WHEN ISNULL(m.物料来源,'')<>'采购' THEN COALESCE("
                "(SELECT b.编号 FROM BOMDB b WHERE b.编号=l.BOM AND b.产品编号=l.子件编号), "
                "(SELECT TOP 1 b.编号 FROM BOMDB b WHERE b.产品编号=l.子件编号 ORDER BY b.默认使用 DESC, b.ID)) END, "
                "m.物料来源, m.主供应商 "
                "FROM BOMDB_ITEM l LEFT JOIN SPMCB m ON m.物料编号=l.子件编号 WHERE l.编号=? ORDER BY l.ID",
                {bom}});
  }

  // The row is written before the check, so a cycle shows once: A with B, which contains A, gives
  // A on level 0, B on 1, A on 2, and stops. The quantity is the line's own, not multiplied by the
  // levels above.
  void Add(const Line& line, int level) {
    database_.Execute({"INSERT INTO tmpBomAllItem (id, " + kColumns + ") VALUES (?,?,?,?,?,?,?,?,?,?)",
                       SqlValues{++last_id_, level} + line.cells});
    if (line.bom.isEmpty() || above_.contains(line.material)) return;
    above_.insert(line.material);
    for (const Line& component : LinesOf(line.bom)) Add(component, level + 1);
    // above_ holds just the path from the product down to here. Without the removal, a material
    // used in two branches would be broken down in the first alone.
    above_.remove(line.material);
  }

  Connection& database_;
  // Must keep its elements in place: Add loops over one entry while deeper calls insert others.
  std::map<QString, Lines> lines_;
  QSet<QString> above_;
  int last_id_ = 0;
};

}  // namespace

Sql ExplodeIntoWorkTable(Connection& database, const QString& bom) {
  Explosion(database).Run(bom);
  return Sql("SELECT " + kColumns + " FROM tmpBomAllItem ORDER BY id");
}

void RefreshBom(Connection& database, const QString& product, const QString& version) {
  Transaction transaction(database);
  const QString bom =
      database.QueryValue({"SELECT 编号 FROM BOMDB WHERE 产品编号=? AND ISNULL(版本号,'')=?", {product, version}})
          .ToText();
  // Comes before the explosion, which reads these lines. Components that SPMCB lacks keep their
  // texts.
  database.Execute(
      {"UPDATE BOMDB_ITEM SET 子件名称=m.品名规格, 单位=m.计量单位, 来源=m.物料来源, 厂商=m.主供应商 "
       "FROM SPMCB m WHERE 编号=? AND m.物料编号=子件编号",
       {bom}});
  // The line may still name a BOM of the component that it had before.
  database.Execute(
      {"UPDATE BOMDB_ITEM SET BOM=NULL WHERE 编号=? AND "
       "EXISTS (SELECT 1 FROM BOMDB b WHERE b.编号=BOMDB_ITEM.BOM AND b.产品编号<>子件编号)",
       {bom}});
  Explosion(database).Run(bom);
  database.Execute({"DELETE FROM BOMDB_ALL_ITEM WHERE 编号=?", {bom}});
  // Level 0 is the product itself and is left out.
  database.Execute({"INSERT INTO BOMDB_ALL_ITEM (编号, " + kColumns + ") SELECT ?, " + kColumns +
                        " FROM tmpBomAllItem WHERE LV>0 ORDER BY id",
                    {bom}});
  transaction.Commit();
}

}  // namespace pelmora

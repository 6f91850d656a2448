#include "documents/bom/bom_source.h"

#include "hostapi/db_pool.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"

namespace pelmora {
namespace {

/// Codes are the same in any case, as in the database.
template <class Answer, class Read>
const Answer& Remembered(std::unordered_map<QString, Answer>& answers, const QString& code, Read read) {
  const QString key = UpperCase(code);
  if (const auto known = answers.find(key); known != answers.end()) return known->second;
  return answers[key] = read();
}

/// Empty when there is no record or the query fails.
QStringList FirstRecord(Connection& database, const Sql& query) {
  QStringList texts;
  try {
    DataSet record(database, query);
    for (const Field& field : record.Fields()) texts << field.AsString();
  } catch (const EDatabaseError&) {
    return {};
  }
  return texts;
}

}  // namespace

Sql DefaultBomQuery(const QString& product) {
  return Sql("SELECT TOP 1 编号 FROM BOMDB WHERE 产品编号=? ORDER BY ", {product}) + kDefaultBomOrder;
}

const BomMaterial& BomSource::Material(const QString& code) {
  return Remembered(materials_, code, [&] {
    const QStringList texts =
        FirstRecord(database_, {"SELECT 物料来源,类型,完成周期 FROM SPMCB WHERE 物料编号=?", {code}});
    return BomMaterial{.is_purchased = texts.value(0) == "采购",
                       .is_made_in_house = texts.value(0) == "自制",
                       .is_phantom = texts.value(1) == "虚拟件",
                       .lead_days = int(TryStrToFloat(texts.value(2)).value_or(0))};
  });
}

const QString& BomSource::DefaultBom(const QString& product) {
  return Remembered(default_boms_, product, [&] { return FirstRecord(database_, DefaultBomQuery(product)).value(0); });
}

const std::vector<BomLine>& BomSource::Lines(const QString& bom) {
  return Remembered(lines_, bom, [&] {
    std::vector<BomLine> lines;
    if (bom.isEmpty()) return lines;
    const PooledQuery line =
        database_.OpenSQL("SELECT 子件编号,用量,损耗量,BOM FROM BOMDB_VIEW WHERE 编号=? ORDER BY ID", {bom});
    for (; !line->Eof(); line->Next()) {
      lines.push_back({line[0].AsString(), line[1].AsString(), line[2].AsString(), line[3].AsString()});
    }
    return lines;
  });
}

QString BomSource::RealMaterial(const QString& code) {
  return choose_ && Material(code).is_phantom ? choose_(code) : code;
}

}  // namespace pelmora

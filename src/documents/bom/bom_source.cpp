#include "documents/bom/bom_source.h"

#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "hostapi/db_pool.h"
#include "platform/core/byte_numbers.h"
#include "platform/core/gbk.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "platform/db/read_record.h"

namespace pelmora {
namespace {

constexpr char kMaterials[] = "SELECT 物料来源,类型,完成周期,物料编号 FROM SPMCB";
constexpr char kLines[] = "SELECT 子件编号,用量,损耗量 FROM BOMDB_VIEW";

/// Texts that come again on thousands of rows, such as a line's usage and loss: each is made once from its bytes.
class RepeatedTexts {
 public:
  QString Of(const ReadRecord& row, int column) {
    const std::string_view bytes = row.Utf8(column);
    // Numbers and NULL, which have no bytes, and an empty text go the reader's own way.
    if (bytes.empty()) return row.Text(column);
    const auto [number, is_new] = numbers_.Number(bytes);
    if (is_new) texts_.push_back(row.Text(column));
    return texts_[size_t(number)];
  }

 private:
  ByteNumbers numbers_;
  std::vector<QString> texts_;  ///< by number
};

BomLine LineOf(DataSet& row) { return {row[0].AsString(), row[1].AsString(), row[2].AsString()}; }

/// Codes are the same in any case, as in the database.
template <class Answers, class Read>
const typename Answers::mapped_type& Remembered(Answers& answers, const QString& code, Read read) {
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

BomMaterial BomMaterialOf(const QString& source, const QString& kind, const QString& lead_time) {
  return {.is_purchased = source == u"采购",
          .is_made_in_house = source == u"自制",
          .is_phantom = kind == u"虚拟件",
          .lead_days = int(TryStrToFloat(lead_time).value_or(0))};
}

Sql DefaultBomQuery(const QString& product) {
  return Sql("SELECT TOP 1 编号 FROM BOMDB WHERE 产品编号=? ORDER BY ", {product}) + kDefaultBomOrder;
}

const BomMaterial& BomSource::Material(const QString& code) {
  return Remembered(materials_, code, [&] {
    if (has_all_) return material_of_ ? material_of_(code) : BomMaterial();
    const QStringList texts = FirstRecord(database_, kMaterials + Sql(" WHERE 物料编号=?", {code}));
    return BomMaterialOf(texts.value(0), texts.value(1), texts.value(2));
  });
}

const QString& BomSource::DefaultBom(const QString& product) {
  const auto read = [&] {
    return DefaultChoice{has_all_ ? QString() : FirstRecord(database_, DefaultBomQuery(product)).value(0)};
  };
  return Remembered(default_boms_, product, read).bom;
}

const std::vector<BomLine>& BomSource::Lines(const QString& bom) {
  return Remembered(lines_, bom, [&] {
    std::vector<BomLine> lines;
    if (has_all_ || bom.isEmpty()) return lines;
    const PooledQuery line = database_.OpenSQL(kLines + Sql(" WHERE 编号=? ORDER BY ID", {bom}));
    for (; !line->Eof(); line->Next()) lines.push_back(LineOf(line));
    Number(lines);
    return lines;
  });
}

void BomSource::Number(std::vector<BomLine>& lines) {
  for (BomLine& line : lines) {
    line.number = line_count_++;
    line.code = CodeNumber(line.component);
  }
}

int BomSource::CodeNumber(const QString& code) {
  const auto [number, is_new] = code_numbers_.Number(BytesOf(code));
  if (is_new) codes_.push_back({.code = code});
  return number;
}

const BomMaterial& BomSource::Material(int code) {
  CodeAnswers& known = codes_[code];
  if (known.material) return *known.material;
  if (has_all_ && material_of_) {
    known.own_material = material_of_(known.code);
    known.material = &known.own_material;
  } else {
    known.material = &Material(known.code);
  }
  return *known.material;
}

const QString& BomSource::DefaultBom(int code) {
  CodeAnswers& known = codes_[code];
  if (!known.default_bom) known.default_bom = &DefaultBom(known.code);
  return *known.default_bom;
}

const std::vector<BomLine>& BomSource::Lines(int code) {
  CodeAnswers& known = codes_[code];
  if (!known.lines) known.lines = &Lines(DefaultBom(code));
  return *known.lines;
}

int BomSource::RealMaterial(int code) {
  return choose_ && Material(code).is_phantom ? CodeNumber(choose_(Code(code))) : code;
}

void BomSource::ReadAll() {
  TextMap<BomMaterial> materials;
  database_.GetConnection().ReadEach(kMaterials, [&](const ReadRecord& row) {
    materials[UpperCase(row.Text(3))] = BomMaterialOf(row.Text(0), row.Text(1), row.Text(2));
  });
  materials_ = std::move(materials);
  material_of_ = {};
  ReadBoms();
}

void BomSource::ReadAll(MaterialOf material_of) {
  materials_.clear();
  material_of_ = std::move(material_of);
  ReadBoms();
}

void BomSource::ReadBoms() {
  Connection& database = database_.GetConnection();
  lines_.clear();
  for (CodeAnswers& known : codes_) known = {.code = known.code};
  // The default BOMs as kDefaultBomOrder puts them first, chosen from the BOMs in the order of entry, which spares
  // the engine sorting them all. What was asked before stays as it was answered.
  TextMap<DefaultChoice> asked = std::move(default_boms_);
  default_boms_.clear();
  database.ReadEach("SELECT 产品编号,编号,默认使用 FROM BOMDB ORDER BY ID", [&](const ReadRecord& row) {
    DefaultChoice next{row.Text(1), row.IsNull(2) ? std::nullopt : std::optional(row.Text(2))};
    lines_.try_emplace(UpperCase(next.bom));
    const auto [known, is_first] = default_boms_.try_emplace(UpperCase(row.Text(0)), next);
    const bool is_ticked_higher =
        next.tick && (!known->second.tick || CompareText(*next.tick, *known->second.tick) > 0);
    if (!is_first && is_ticked_higher) known->second = std::move(next);
  });
  for (auto& [product, choice] : asked) default_boms_[product] = std::move(choice);
  // The lines alone, without joining their heads, which costs a lookup for each: only those of a BOM above count.
  // A BOM's lines mostly follow each other, so its number is looked up once for all of them.
  std::optional<std::string> number;
  std::vector<BomLine>* lines = nullptr;
  // The lines of that BOM as they come, moved to it at once when the next BOM's lines begin.
  std::vector<BomLine> coming;
  const auto add_coming = [&] {
    if (lines)
      lines->insert(lines->end(), std::make_move_iterator(coming.begin()), std::make_move_iterator(coming.end()));
    coming.clear();
  };
  // Most components are on several lines: a code met before is known by its bytes, without a text of its own.
  ByteNumbers components;
  std::vector<int> component_codes;  ///< by the number of its bytes
  RepeatedTexts usages, losses;
  database.ReadEach("SELECT 子件编号,用量,损耗量,编号 FROM BOMDB_ITEM ORDER BY ID", [&](const ReadRecord& row) {
    if (const std::string_view next = row.Utf8(3); next != number) {
      add_coming();
      number = next;
      const auto found = lines_.find(UpperCase(row.Text(3)));
      lines = found == lines_.end() ? nullptr : &found->second;
    }
    if (!lines) return;
    const auto [component, is_new] = components.Number(row.Utf8(0));
    if (is_new) component_codes.push_back(CodeNumber(row.Text(0)));
    const int code = component_codes[size_t(component)];
    coming.push_back({Code(code), usages.Of(row, 1), losses.Of(row, 2), line_count_++, code});
  });
  add_coming();
  has_all_ = true;
}

QString BomSource::RealMaterial(const QString& code) {
  return choose_ && Material(code).is_phantom ? choose_(code) : code;
}

}  // namespace pelmora

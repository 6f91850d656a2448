// What a walk through the BOMs reads from the database. Each material and each BOM is read once, so a
// source is made for one run and dropped after it.
#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/core/byte_numbers.h"
#include "platform/core/sql.h"
#include "platform/core/text.h"

namespace pelmora {

class tdDBPool;

/// Puts a product's default BOM first: the ticked version, and among equals the oldest.
inline constexpr char kDefaultBomOrder[] = "默认使用 DESC,ID";

/// A product has one BOM for each version: "P01->A", or "P01->" without a version.
inline QString BomNumber(const QString& product, const QString& version = {}) { return product + "->" + version; }

/// Selects the number of the product's default BOM.
Sql DefaultBomQuery(const QString& product);

/// All false and 0 for a code that the material master lacks.
struct BomMaterial {
  bool is_purchased = false;
  bool is_made_in_house = false;
  bool is_phantom = false;
  int lead_days = 0;
};

/// From the material master's 物料来源, 类型 and 完成周期.
BomMaterial BomMaterialOf(const QString& source, const QString& kind, const QString& lead_time);

struct BomLine {
  QString component;
  QString usage;  ///< for one of the parent; a decimal or a fraction
  QString loss;
  int number = 0;  ///< of the lines that the source has read, from 0
  int code = 0;    ///< the source's number for `component`
};

class BomSource {
 public:
  /// Answers the real material that takes the place of a phantom part, or nothing. It is asked each time.
  using PhantomChooser = std::function<QString(const QString& phantom)>;

  /// Forms pass `PickPhantomReplacement` (bom_pickers.h). Without a chooser a phantom part stays itself.
  explicit BomSource(tdDBPool& database, PhantomChooser choose = {})
      : database_(database), choose_(std::move(choose)) {}

  // The answers live as long as the source. A failed lookup reads as empty; only that of lines is shown.
  const BomMaterial& Material(const QString& code);
  const QString& DefaultBom(const QString& product);
  /// In the order of entry.
  const std::vector<BomLine>& Lines(const QString& bom);

  /// What a walk needs of a material, by its code in any case.
  using MaterialOf = std::function<BomMaterial(const QString& code)>;

  /// For a run that will ask for thousands: reads everything now, in three queries. A failure raises.
  void ReadAll();
  /// The same, with the materials from a caller that holds the whole material master. It is asked once for each code
  /// as written, and must outlive the source.
  void ReadAll(MaterialOf material_of);

  /// The code itself, unless it is a phantom part.
  QString RealMaterial(const QString& code);

  // A walk through thousands of rows asks by number, so that it looks up each code once and not at every row.
  /// The same text, in the same letter case, always has the same number; they count from 0.
  int CodeNumber(const QString& code);
  const QString& Code(int number) const { return codes_[number].code; }
  /// How many codes have a number so far: after ReadAll, every component of a BOM has one.
  int CodeCount() const { return int(codes_.size()); }
  const BomMaterial& Material(int code);
  const QString& DefaultBom(int code);
  /// Of the code's default BOM.
  const std::vector<BomLine>& Lines(int code);
  /// The number of the code itself, unless it is a phantom part.
  int RealMaterial(int code);

 private:
  template <class Value>
  using TextMap = std::unordered_map<QString, Value, TextHash>;

  /// What was asked of a code as it is written; the answers live in the tables by upper-case code.
  struct CodeAnswers {
    QString code;
    const BomMaterial* material = nullptr;
    BomMaterial own_material;  ///< that `material` points to when the caller of ReadAll answered it
    const QString* default_bom = nullptr;
    const std::vector<BomLine>* lines = nullptr;
  };

  /// A product's default BOM, and while ReadAll chooses it, the 默认使用 of the one chosen so far.
  struct DefaultChoice {
    QString bom;
    std::optional<QString> tick;  ///< NULL is lowest
  };

  /// Numbers the lines and their components.
  void Number(std::vector<BomLine>& lines);
  /// The BOMs and their lines, for ReadAll.
  void ReadBoms();

  tdDBPool& database_;
  PhantomChooser choose_;
  MaterialOf material_of_;
  TextMap<BomMaterial> materials_;
  TextMap<DefaultChoice> default_boms_;
  TextMap<std::vector<BomLine>> lines_;
  std::deque<CodeAnswers> codes_;  ///< grows while a walk holds its texts
  ByteNumbers code_numbers_;       ///< of the codes as written, which number them as codes_ does
  int line_count_ = 0;
  bool has_all_ = false;
};

}  // namespace pelmora

// What a walk through the BOMs reads from the database. Each material and each BOM is read once, so a
// source is made for one run and dropped after it.
#pragma once

#include <QString>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/core/sql.h"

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
  QString bom;  ///< the component's BOM that the line names, if any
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

  /// For a run that will ask for thousands: reads everything now, in three queries. A failure raises.
  void ReadAll();
  /// The same, with the materials by upper-case code from a caller that reads the material master anyway.
  void ReadAll(std::unordered_map<QString, BomMaterial> materials);

  /// The code itself, unless it is a phantom part.
  QString RealMaterial(const QString& code);

 private:
  tdDBPool& database_;
  PhantomChooser choose_;
  std::unordered_map<QString, BomMaterial> materials_;
  std::unordered_map<QString, QString> default_boms_;
  std::unordered_map<QString, std::vector<BomLine>> lines_;
  bool has_all_ = false;
};

}  // namespace pelmora

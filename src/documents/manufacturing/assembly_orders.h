// The orders to assemble a product and to take one apart. They move stock themselves, so each line and the product
// name a warehouse.
#pragma once

#include "documents/manufacturing/product_order.h"

namespace pelmora {

/// 制令单(组装)
class TfdZZ2D : public TfdOrderBaseClass {
  PELMORA_CLASS(TfdZZ2D, TfdOrderBaseClass);

 public:
  void FillMaterialLines() override { ShowNeeds(ExplodeChosenBom()); }

 protected:
  void StartProduct(const QString& product) override;
};

/// 制令单(折卸)
class TfdZZ4D : public TfdZZ2D {
  PELMORA_CLASS(TfdZZ4D, TfdZZ2D);

 public:
  /// A line's loss is that of the quantity at this moment, and does not follow a later one.
  void FillMaterialLines() override;

 protected:
  bool HasDefaultClasses() const override { return false; }
};

}  // namespace pelmora

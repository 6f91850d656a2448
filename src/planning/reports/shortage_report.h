// 订单物料齐料状况表: how far the materials of the open sales orders are ordered, delivered and issued.
#pragma once

#include <QHash>
#include <optional>
#include <vector>

#include "controls/edits/date_edit.h"
#include "planning/reports/order_tree_report.h"

namespace pelmora {

class TfbDDQLBiao : public TfbOrderTreeBase {
  PELMORA_CLASS(TfbDDQLBiao, TfbOrderTreeBase);

 public:
  void RefreshData() override;

  COMPONENT(TkvPopupCalendar, For1);
  COMPONENT(TkvPopupCalendar, To1);
  COMPONENT(TCDBComboBox, cbxQL);

 protected:
  void Construct() override;
  Sql GetExtraFilter(TControl& control, const QString& field_name) override;
  void OpenDocumentsBehind(const QString& header, int row) override;
  void Grid1DataGet(TObject* sender, DataSet& record, int row) override;

 private:
  QString IssuingKind(int row) const;
  /// The parent of each row by ID, where the rows listed show it.
  std::optional<QHash<int, int>> ParentsAmongListed() const;
  void HangRowsUnderTheirOwn(const QHash<int, int>& stored_parents);

  /// The stored ID of each row, as it was loaded.
  std::vector<int> row_ids_;
  /// The row of each row's own parent, 0 where the search left that out.
  std::vector<int> own_parents_;
};

}  // namespace pelmora

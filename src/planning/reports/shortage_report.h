// 订单物料齐料状况表: how far the materials of the open sales orders are ordered, delivered and issued.
#pragma once

#include <QHash>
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
  void HangRowsUnderTheirOwn(const QHash<int, int>& stored_parents);

  /// The stored ID of each row, as it was loaded.
  std::vector<int> row_ids_;
  /// Whether a row hangs under its own parent, rather than under an ancestor further up.
  std::vector<bool> under_own_parent_;
};

}  // namespace pelmora

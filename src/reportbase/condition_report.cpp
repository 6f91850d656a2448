#include "reportbase/condition_report.h"

#include "frame/binding/item_lists.h"
#include "frame/data/queries.h"
#include "frame/data/sql_filters.h"
#include "frame/windows/messages.h"
#include "platform/core/text.h"
#include "platform/ui/button.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr char kLinks[] = "AND,OR";
constexpr char kOperators[] = ">,<,=,>=,<=,<>,like";
/// Shows the header and five rows.
constexpr int kGridPanelHeight = 174;

struct ConditionRow {
  int number;
  QString link, opening, item, comparison, value, closing;
  bool value_is_expression;
};

/// The rows that name an item.
std::vector<ConditionRow> RowsOf(TkvGrid& grid) {
  grid.HideEdit();
  std::vector<ConditionRow> rows;
  for (int row = 1; row < grid.GetMaxPos(); ++row) {
    const auto cell = [&](const char* header) { return Trim(grid.GetValueCell(header, row)); };
    if (cell("项目").isEmpty()) continue;
    rows.push_back({row, cell("前项关联"), cell("前括号"), cell("项目"), cell("条件"), grid.GetValueCell("项目值", row),
                    cell("后括号"), cell("项目项目") == "是"});
  }
  return rows;
}

bool IsAmong(const QString& word, const QStringList& words) { return words.contains(word, Qt::CaseInsensitive); }

/// Empty when the row is sound.
QString FaultOf(const ConditionRow& row, bool is_first, const QStringList& fields) {
  if (row.comparison.isEmpty()) return "行选择了项目,但没有指定条件";
  if (!is_first && row.link.isEmpty()) return "行 没有指定与前项的关联关系,请在前向关联中指定";
  if (!IsAmong(row.item, fields) || !IsAmong(row.comparison, SplitCommaText(kOperators)) ||
      !(is_first || IsAmong(row.link, SplitCommaText(kLinks))))
    return "行的项目、条件和前项关联必须从列表中选取";
  if (!QString(row.opening + row.closing).remove(u'(').remove(u')').isEmpty()) return "行的括号栏中只能录入括号";
  return {};
}

QString ValueOf(const ConditionRow& row) {
  const bool by_beginning = SameText(row.comparison, "like");
  if (row.value_is_expression) return by_beginning ? u' ' + row.value + "+'%'" : row.value;
  return u' ' + QuotedStr(by_beginning ? EscapeLike(row.value) + u'%' : row.value);
}

}  // namespace

PELMORA_PUBLISH(TfbiaoBaseClass2) {
  DEFINITION("condition_report");
  HANDLER(radUserClick);
  HANDLER(BitBtn3Click);
  HANDLER(cGH1KeyDown);
}

void TfbiaoBaseClass2::Construct() {
  Inherited::Construct();
  default_panel_height_ = grpQuery->Height();
  TStringList fields;
  if (!FILEINFO->TableName().isEmpty()) GetTableFieldNames(fields, FILEINFO->TableName(), true, HiddenColumns);
  searchable_fields_ = fields.Lines();
  SetColumnItemsByName(fields, *grdUSF, "项目");
  const std::pair<const char*, const char*> lists[] = {
      {"前项关联", kLinks}, {"前括号", "(,)"}, {"条件", kOperators}, {"项目项目", "是,否"}, {"后括号", "),("}};
  for (const auto& [header, items] : lists) ReplaceColumnItemsByName(items, *grdUSF, header);
}

void TfbiaoBaseClass2::ShowSearchPanel(bool shown) {
  Inherited::ShowSearchPanel(shown);
  if (!shown) return;
  if (grpDefault->ControlCount() == 0) radUser->SetDown(true);
  radUserClick();
}

void TfbiaoBaseClass2::radUserClick() {
  const bool by_grid = radUser->Down();
  grpUser->SetVisible(by_grid);
  grpDefault->SetVisible(!by_grid);
  grpQuery->SetHeight(by_grid ? std::max(default_panel_height_, kGridPanelHeight) : default_panel_height_);
  if (by_grid && grdUSF->GetMaxPos() == 1) grdUSF->SetCol(grdUSF->GetKeyCol());
  if (TWinControl* first = by_grid ? grdUSF.get() : grpDefault->FindNextControl(nullptr, true)) first->SetFocus();
}

bool TfbiaoBaseClass2::CheckConditions() {
  const std::vector<ConditionRow> rows = RowsOf(*grdUSF);
  qsizetype open_brackets = 0;
  for (const ConditionRow& row : rows) {
    if (const QString fault = FaultOf(row, &row == &rows.front(), searchable_fields_); !fault.isEmpty()) {
      ShowInfoMessage(QString("第%1 %2").arg(row.number).arg(fault));
      return false;
    }
    const QString brackets = row.opening + row.closing;
    open_brackets += brackets.count(u'(') - brackets.count(u')');
  }
  if (open_brackets != 0) ShowInfoMessage("条件中的括号不配对");
  return open_brackets == 0;
}

QString TfbiaoBaseClass2::GetConditionText() {
  QString text;
  for (const ConditionRow& row : RowsOf(*grdUSF)) {
    if (!text.isEmpty()) text += row.link;
    text += u' ' + row.opening + row.item + u' ' + row.comparison + ValueOf(row) + row.closing + u' ';
  }
  return text;
}

void TfbiaoBaseClass2::SearchByGrid() {
  if (!MayQuery() || !CheckConditions()) return;
  meoLogic->SetText(GetConditionText());
  RefreshData();
}

void TfbiaoBaseClass2::BitBtn1Click() { radUser->Down() ? SearchByGrid() : Inherited::BitBtn1Click(); }

void TfbiaoBaseClass2::btnSearchInResultClick() {
  radUser->Down() ? SearchByGrid() : Inherited::btnSearchInResultClick();
}

void TfbiaoBaseClass2::btnSearchOrResultClick() {
  radUser->Down() ? SearchByGrid() : Inherited::btnSearchOrResultClick();
}

void TfbiaoBaseClass2::cGH1KeyDown(TObject* sender, int& key, TShiftState) {
  if (key == Qt::Key_Return) grpUser->SelectNext(dynamic_cast<TWinControl*>(sender));
}

}  // namespace pelmora

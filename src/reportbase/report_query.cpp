// Building a report's query, and running it so that the user can watch and stop it.
#include <QElapsedTimer>

#include "controls/data/form_attributes.h"
#include "frame/data/sql_filters.h"
#include "frame/host_objects.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "platform/ui/application.h"
#include "platform/ui/range_controls.h"
#include "platform/ui/tool_bar.h"
#include "reportbase/report_form.h"
#include "reportbase/user_condition.h"

namespace pelmora {
namespace {

/// A quicker query is over before anything else can happen, and nothing flickers.
constexpr int kSlowAfterMs = 100;
constexpr int kEventsEveryMs = 20;

constexpr int kLeastFittedWidth = 96;
constexpr int kMostFittedWidth = 280;

}  // namespace

/// One query from its start to its last row. Once it is slow it shows the progress, locks what could change the grid
/// under it, and lets the events in.
class TfbiaoBaseClass::RunningLoad {
 public:
  explicit RunningLoad(TfbiaoBaseClass& form) : form_(&form) {
    form.load_ = this;
    form.psbStop->SetPosition(0);
    clock_.start();
    watch_.emplace(*HostDB, [this] { return GoOn(); });
  }

  ~RunningLoad() {
    if (!form_) return;
    form_->load_ = nullptr;
    if (is_slow_) Guarded([this] { ShowProgress(false); });
  }

  void Stop() { stopped_ = true; }
  bool WasStopped() const { return stopped_ || !form_; }

  int LoadProgress(LoadStage stage, int value) {
    if (stage == LoadStage::kStart) {
      watch_.reset();  // the connection is free again, and others' queries are not ours to stop
      if (form_) form_->psbStop->SetMax(value);
    }
    if (stage != LoadStage::kRecord) return 0;
    position_ = value;
    return GoOn() ? 0 : kStopLoading;
  }

 private:
  bool GoOn() {
    if (WasStopped() || clock_.elapsed() < next_events_ms_) return !WasStopped();
    if (!std::exchange(is_slow_, true)) BeginSlowPart();
    form_->psbStop->SetPosition(position_);
    Application().ProcessMessages();
    next_events_ms_ = clock_.elapsed() + kEventsEveryMs;
    return !WasStopped();
  }

  void BeginSlowPart() {
    if (form_->opening_) form_->Show();
    focus_ = form_->ActiveControl();
    for (TAction* action : form_->ActionList1->Actions()) {
      if (action->Enabled() && action != form_->aExit) locked_actions_.push_back(action);
    }
    for (TControl* control : form_->Controls()) {
      if (control->Enabled() && control != form_->ToolBar1.get()) locked_controls_.push_back(control);
    }
    ShowProgress(true);
  }

  void ShowProgress(bool shown) {
    for (TAction* action : locked_actions_) action->SetEnabled(!shown);
    for (TControl* control : locked_controls_) control->SetEnabled(!shown);
    form_->psbStop->SetVisible(shown);
    form_->btnStop->SetVisible(shown);
    if (!shown && focus_) focus_->SetFocus();
  }

  Weak<TfbiaoBaseClass> form_;
  HandlerScope keeps_released_forms_;
  std::optional<QueryWatch> watch_;
  QElapsedTimer clock_;
  qint64 next_events_ms_ = kSlowAfterMs;
  std::vector<TAction*> locked_actions_;
  std::vector<TControl*> locked_controls_;
  Weak<TWinControl> focus_;
  int position_ = 0;
  bool is_slow_ = false;
  bool stopped_ = false;
};

Sql TfbiaoBaseClass::UserCondition() const { return BracketedCondition(meoLogic->Text()); }

Sql TfbiaoBaseClass::OrderClause() const {
  return Sql::Join({Sql(Grid1->GetGroupCol()), Sql(Grid1->TagStr1())}, ",").Enclosed(" ORDER BY ");
}

void TfbiaoBaseClass::RefreshData() {
  if (!MayQuery()) return;
  const QString columns = Grid1->GetSQLDATA();
  const Sql condition = UserCondition().Enclosed(" AND ") + GetRightsFilter().Enclosed(" ");
  LoadQuery(Sql("SELECT " + (columns.isEmpty() ? "*" : columns) + " FROM " + FILEINFO->TableName()) +
                condition.Enclosed(" WHERE 1=1") + OrderClause(),
            {.mode = FormAttr->Tag(), .hide_list = HiddenColumns});
}

bool TfbiaoBaseClass::LoadQuery(const Sql& query, LoadOptions options) {
  if (!MayQuery()) return false;
  const Weak self(this);
  const QStringList known_headers = Grid1->GetRows(0).Lines();
  RunningLoad load(*this);
  options.progress = std::bind_front(&RunningLoad::LoadProgress, &load);
  const bool loaded = OpenQueryToGrid(query, *Grid1, options);
  if (!self) return false;
  FitNewColumns(known_headers);
  ShowRowCount();
  if (load.WasStopped()) ShowStatusText(ReportPane::kCondition, "查询已停止,结果不完整", clRed);
  return loaded && !load.WasStopped();
}

/// The others have the width that the form or the user gave them. One fitted by an earlier query, perhaps to its
/// header alone, is fitted again to the rows found now, unless the user has sized it since.
void TfbiaoBaseClass::FitNewColumns(const QStringList& known_headers) {
  for (int col = 0; col < Grid1->ColCount(); ++col) {
    const QString header = Grid1->GetCells(col, 0);
    const bool fitted_before = fitted_widths_.value(header, -1) == Grid1->GetColWidths2(col);
    if ((known_headers.contains(header) && !fitted_before) || Grid1->GetColStyle(col) == cdSequence) continue;
    Grid1->WideCell(col);
    Grid1->SetColWidths(col, std::clamp(Grid1->GetColWidths2(col), kLeastFittedWidth, kMostFittedWidth));
    fitted_widths_.insert(header, Grid1->GetColWidths2(col));
  }
}

void TfbiaoBaseClass::ShowRowCount() {
  Grid1RowsChanged();
  ShowStatusText(ReportPane::kCondition, ShownCondition(meoLogic->Text()));
}

/// Totals included.
int TfbiaoBaseClass::DataRowCount() const {
  if (Grid1->ValidMaxPos()) return Grid1->GetMaxPos() - 1;
  if (Grid1->RowCount() != 2) return Grid1->RowCount() - 1;
  for (int col = 0; col < Grid1->ColCount(); ++col) {
    if (Grid1->GetColStyle(col) != cdSequence && !Grid1->GetCells(col, 1).isEmpty()) return 1;
  }
  return 0;
}

bool TfbiaoBaseClass::IsDataRow(int row) const { return row >= 1 && row <= DataRowCount() && !Grid1->IsTotalRow(row); }

bool TfbiaoBaseClass::HasDataRows() { return IsDataRow(1); }

void TfbiaoBaseClass::btnStopClick() {
  if (load_) load_->Stop();
}

/// The first request only stops the query.
void TfbiaoBaseClass::FormCloseQuery(TObject*, bool& can_close) {
  can_close = !load_ || load_->WasStopped();
  btnStopClick();
}

}  // namespace pelmora

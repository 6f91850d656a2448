#include "reportbase/document_list.h"

#include "docbase/document_form.h"
#include "frame/binding/search_conditions.h"
#include "frame/data/queries.h"
#include "frame/data/sql_filters.h"
#include "frame/host_objects.h"
#include "frame/text/conversions.h"
#include "frame/windows/messages.h"
#include "frame/windows/openers.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "platform/ui/label.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

/// The tags up to this one belong to master data.
constexpr int kLastMasterDataTag = 10;

Variant DaysAgo(int days) { return DateToStr(DateSubDays(Today(), std::min(days, int(Today())))); }

/// The material classes that are ticked in the document form's properties; nothing when it has none stored.
std::optional<QString> TickedClassesOf(const TClass& document) {
  const QString path = HomePath("cfg/" + document.Name().sliced(1));
  if (FileExists(path + ".att"))
    return TStringList(SplitLines(ReadTextFile(path + ".att", TextEncoding::kGbk))).Value("chklstWLLB");
  if (!FileExists(path + ".at2")) return std::nullopt;
  return IniFile(path + ".at2", TextEncoding::kGbk).ReadString("ATT", "chklstWLLB@list");
}

}  // namespace

PELMORA_PUBLISH(TfbillbiaoBaseClass) {
  DEFINITION("document_list");
  HANDLER(aAddExecute);
  HANDLER(aEditExecute);
  HANDLER(aPrintDJExecute);
}

void TfbillbiaoBaseClass::Construct() {
  Inherited::Construct();
  InitCalendarMonthRange(*For1, *To1);
  LearnKindTag();
  if (const int kind = FILEINFO->Tag(); kind > 0) {
    aAdd->SetEnabled(HostSettings->Rights().Has(kind, Right::kEntry));
    aEdit->SetEnabled(HostSettings->Rights().Has(kind, Right::kModify));
  }
  const QString days = ScopeLimit(IntToStr(Tag()) + u'D');
  if (!days.isEmpty() && !For1->FieldName().isEmpty()) recent_days_ = StrToInt(days);
}

void TfbillbiaoBaseClass::LearnKindTag() {
  if (FILEINFO->Tag() > kLastMasterDataTag || !DataFormClass()) return;
  FILEINFO->SetTag(
      TextToIntDef(GetSQLValue({"SELECT Tag FROM DJ_NAME_TABLEB WHERE CLASSNAME=?", {DataFormClass()->Name()}})));
}

void TfbillbiaoBaseClass::FormShow() {
  AfterFormActivate();
  Inherited::FormShow();
}

Sql TfbillbiaoBaseClass::RecentDaysFilter() const {
  if (!recent_days_) return {};
  const QString field = For1->FieldName();
  return {" AND " + field + ">=? AND " + field + "<?", {DaysAgo(*recent_days_), DaysAgo(-1)}};
}

Sql TfbillbiaoBaseClass::GetRightsFilter() {
  Sql filter = RecentDaysFilter();
  if (!For1->Visible() || For1->FieldName().isEmpty()) return filter;
  // Not through the pool, which would answer a failure as "no limit".
  const Variant limit =
      HostDB->GetConnection().QueryValue({"SELECT DESSTR FROM CFGOQXB WHERE Owner=? AND Tag=? AND OFFSET='D'",
                                          {HostSettings->Value("XQUSER"), IntToStr(Tag())}});
  if (const int days = TextToIntDef(limit.ToText()); days > 0)
    filter += Sql(" AND " + For1->FieldName() + ">?", {DaysAgo(days)});
  if (FILEINFO->Tag() > kLastMasterDataTag) filter += BuildVisibleUserFilter(CurrentUser(), FILEINFO->Tag(), " AND ");
  return filter;
}

Sql TfbillbiaoBaseClass::GetCategoryFilter(const Sql& prefix) {
  if (!category_filter_) {
    category_filter_.emplace();
    if (const std::optional<QString> ticked = DataFormClass() ? TickedClassesOf(*DataFormClass()) : std::nullopt) {
      category_filter_ =
          Sql::Join({BuildCategoryFilter(ScopeLimit("4W"), "类别"), BuildCategoryFilter(*ticked, "类别")}, " AND ");
    }
    Title->SetHint(category_filter_->Enclosed(prefix).Render());
  }
  return category_filter_->Enclosed(prefix);
}

void TfbillbiaoBaseClass::OpenBill(const QString& number) {
  if (DataFormClass()) OpenBillForm(*DataFormClass(), number);
}

QString TfbillbiaoBaseClass::GetCurrentKey() {
  return IsDataRow(Grid1->Row()) ? Grid1->GetValueCells(FILEINFO->KeyFieldName(), Grid1->Row()) : QString();
}

void TfbillbiaoBaseClass::aPrintDJExecute() {
  const int key = Grid1->FindColumn(FILEINFO->KeyFieldName());
  if (key < 0) return ShowInfoMessage("请在栏目设置中选出 " + FILEINFO->KeyFieldName());
  QStringList numbers;
  for (int row = 1; row < Grid1->RowCount(); ++row) {
    if (Grid1->IsSelected(row) && IsDataRow(row)) numbers += Grid1->GetCells(key, row);
  }
  numbers.removeDuplicates();
  if (DataFormClass()) TfdCustomBaseClass::PrintBills(*DataFormClass(), numbers, PrintMode::kPrint);
}

void TfbillbiaoBaseClass::aEditExecute() {
  if (const QString number = GetCurrentKey(); !number.isEmpty()) OpenBill(number);
}

}  // namespace pelmora

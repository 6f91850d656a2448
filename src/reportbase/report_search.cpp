// The search panel: from its controls to the condition and back, and the operators that users choose for them.
#include "controls/edits/date_edit.h"
#include "frame/binding/bound_controls.h"
#include "frame/binding/search_conditions.h"
#include "frame/text/patterns.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/ui/button.h"
#include "reportbase/report_form.h"

namespace pelmora {
namespace {

/// A field, an operator and a number or a plain text.
constexpr char kSimpleTerm[] =
    "([/w/x80-/xfe]+)/s*([><=]|<=|>=|like)/s*((/d+/.?/d*)|'([/w/x80-/xfe/,/-/:/./s*]+)')(/s|$)";

// A calendar takes only a date; text that is not one leaves it as it was.
void PutSearchValue(TControl& control, const QString& text) {
  auto* calendar = dynamic_cast<TkvCustomPopupCalendar*>(&control);
  if (!calendar) {
    control.Perform(CDBSetText, text);
  } else if (const std::optional<TDateTime> date = TryStrToDateTime(text)) {
    calendar->SetDateTime(*date);
  }
}

}  // namespace

void TfbiaoBaseClass::AskConditions() { ShowSearchPanel(true); }
void TfbiaoBaseClass::aAdvanceExecute() { ShowSearchPanel(!grpQuery->Visible()); }

void TfbiaoBaseClass::ShowSearchPanel(bool shown) {
  aAdvance->SetChecked(shown);
  grpQuery->SetVisible(shown);
  // When the panel is hidden, or no control in it can take the focus, the focus goes to Grid1.
  TWinControl* first = shown ? SearchPanel().FindNextControl(nullptr, true) : nullptr;
  // The buttons stand first in a panel to which a derived form adds its controls.
  if (first == BitBtn1.get()) first = SearchPanel().FindNextControl(first, true);
  (first ? first : Grid1.get())->SetFocus();
}

// Goes through the button, so that Enter in a field does the same as a click.
void TfbiaoBaseClass::RunQuery() { BitBtn1->Click(); }

void TfbiaoBaseClass::cPMKeyDown(TObject*, int& key, TShiftState) {
  if (key == Qt::Key_Return) RunQuery();
}

// "THIS" stands for the asking control itself, any other name for the control in grpQuery that is
// bound to that field. Without a match value stays untouched and the answer is false.
bool TfbiaoBaseClass::GetSearchValue(const QString& name, Variant& value, TObject* asker) {
  TControl* control =
      SameText(name, "THIS") ? dynamic_cast<TControl*>(asker) : FindControlByFieldName(grpQuery, name, true);
  if (control) value = BoundTextOf(*control);
  return control;
}

Sql TfbiaoBaseClass::PanelCondition(int group) {
  // Text still being typed is committed first; otherwise the condition could be built from the
  // control's earlier value.
  if (ActiveControl()) ActiveControl()->CommitPendingInput();
  return BuildSearchCondition(SearchPanel(), group, std::bind_front(&TfbiaoBaseClass::GetExtraFilter, this),
                              std::bind_front(&TfbiaoBaseClass::GetSearchValue, this));
}

void TfbiaoBaseClass::BitBtn1Click() {
  // A slow query lets events in, so a click can arrive while it runs. The condition must not
  // change under it.
  if (load_) return;
  // RefreshData takes the condition from meoLogic, so the text has to be set before it.
  meoLogic->SetText(Trim(PanelCondition().Render()));
  RefreshData();
}

void TfbiaoBaseClass::btnSearchInResultClick() { SearchWithCurrent(" AND ", ""); }
void TfbiaoBaseClass::btnSearchOrResultClick() { SearchWithCurrent(" OR (", ")"); }

// From a=1 and a panel that gives b=2, the links make (a=1) AND b=2, or (a=1) OR (b=2). An empty
// panel leaves the condition alone and only repeats the query. UserCondition throws on text that
// it refuses, before meoLogic is changed.
void TfbiaoBaseClass::SearchWithCurrent(const char* link, const char* closing) {
  if (load_) return;
  const QString more = Trim(PanelCondition().Render());
  // In brackets, so that a search in the result narrows both sides of an OR.
  const QString current = UserCondition().Text();
  if (!more.isEmpty()) meoLogic->SetText(current.isEmpty() ? more : current + link + more + closing);
  RefreshData();
}

// The first line of the filter is the condition; an optional second line lists components and
// their texts, as in "edtA=5,edtB=x". It only fills the form and runs no query.
void TfbiaoBaseClass::SetFilter(const Sql& filter) {
  const QStringList lines = SplitLines(filter.Text());
  // The values are written into the text because UserCondition refuses a "?".
  meoLogic->SetText(Sql(lines.value(0), filter.Values()).Render());
  FillSearchControls(meoLogic->Text());
  const TStringList pairs = SplitCommaText(lines.value(1));
  for (int i = 0; i < pairs.Count(); ++i) {
    // Comes after FillSearchControls, so a text given by name replaces one taken from the
    // condition. Unknown names are skipped.
    if (TComponent* target = FindComponent(Trim(pairs.Name(i)))) target->Perform(CDBSetText, pairs.ValueAt(i));
  }
}

/// The second term on a field goes to the second control that is bound to it.
void TfbiaoBaseClass::FillSearchControls(const QString& condition) {
  std::vector<TWinControl*> unfilled = grpQuery->TabOrderList();
  // Each term yields two lines, its field and its value, hence the step of two below. The operator
  // is not carried over, and a text value still has its apostrophes.
  const QStringList terms = SplitLines(RegExCollectMatches(kSimpleTerm, condition, {1, 3}));
  for (int i = 0; i + 1 < terms.size(); i += 2) {
    const auto control = std::ranges::find(unfilled, terms[i], [](TControl* each) { return BoundFieldName(*each); });
    if (control == unfilled.end()) continue;
    PutSearchValue(**control, QString(terms[i + 1]).remove(u'\''));
    unfilled.erase(control);
  }
}

// Remembers the control whose operator is being chosen, for like1Click. The operator is kept as
// the control's hint, and the menu item with the same caption gets the check mark.
void TfbiaoBaseClass::For1ContextPopup(TObject* sender) {
  HintControl = dynamic_cast<TControl*>(sender);
  for (TMenuItem* item : popMenu->Items()->Items())
    item->SetChecked(HintControl && item->Caption() == HintControl->Hint());
}

void TfbiaoBaseClass::HintDblClick(TObject* sender) {
  if (!CurrentShiftState().Has(ssShift)) return;
  For1ContextPopup(sender);
  if (HintControl) popMenu->Popup(HintControl->ClientToScreen({20, 5}));
}

void TfbiaoBaseClass::like1Click(TObject* sender) {
  if (!HintControl) return;
  HintControl->SetHint(dynamic_cast<const TMenuItem&>(*sender).Caption());
  // Only notes the change; the file is written by SaveQueryHints.
  HintsChanged = true;
}

QString TfbiaoBaseClass::QueryHintsFile() const { return HomePath(Name() + ".qfr"); }

// Writes a line such as "edtA@hint@like" for each control bound to a field. LoadQueryHints hands
// these lines to SetComponentPropText, so form and encoding must stay the same on both sides.
void TfbiaoBaseClass::SaveQueryHints(const QString& file_name) {
  TStringList lines;
  for (TControl* control : SearchPanel().Controls()) {
    if (!BoundFieldName(*control).isEmpty()) lines.Add(control->Name() + "@hint@" + control->Hint());
  }
  WriteTextFile(file_name, lines.Text(), TextEncoding::kGbk, MissingFolders::kMake);
}

void TfbiaoBaseClass::LoadQueryHints(const QString& file_name) {
  if (!FileExists(file_name)) return;
  for (const QString& line : SplitLines(ReadTextFile(file_name, TextEncoding::kGbk))) SetComponentPropText(*this, line);
}

}  // namespace pelmora

/*
 * Opens windows by class or by registered name. The openers for documents, reports and single
 * windows share one sequence: find or create the form, let Admit run its FormShow, bring it
 * forward, then load the document or start the report. The form's own code, or the user during a
 * query, may close it on the way, so they hold it weakly and ask again before going on.
 * HostClassList resolves the names, and HostSettings carries the rights tag and the waiver to code
 * that runs inside a call.
 */
#include "frame/windows/openers.h"

#include <algorithm>
#include <optional>

#include "frame/host_objects.h"
#include "frame/windows/messages.h"
#include "platform/core/number_text.h"
#include "platform/ui/application.h"

namespace pelmora {
namespace {

// The tag matters only for a new form; one that is open already keeps its own.
TForm* FindOrCreate(const TClass& form_class, int rights_tag) {
  TForm* open = FindOpenFormByClass(form_class);
  return open ? open : CreateFormWithTag(form_class, rights_tag);
}

/// Runs the form's FormShow. False, with the form gone, when it refused the user there or before.
bool Admit(const Weak<TForm>& form) {
  // FormShow may set kRefusedTag or free the form, so both are tested again after it. A form that
  // was refused while being made does not get as far as FormShow.
  if (form && form->Tag() != kRefusedTag) form->EnsureShown();
  if (!form || form->IsReleased()) return false;
  if (form->Tag() != kRefusedTag) return true;
  form->Release();
  return false;
}

/// A child window would open behind it, out of reach.
bool IsDialogInFront() {
  const TForm* active = Application().ActiveForm();
  return active && active->FormStyle() == fsNormal;
}

void ShowOverDialog(const Weak<TForm>& form) {
  // ShowModal needs a hidden form that is not a child window, so both are arranged first.
  form->Hide();
  form->SetFormStyle(fsNormal);
  form->SetWindowState(wsMaximized);
  form->ShowModal();
  if (form) form->Release();
}

void StartReport(ReportRole& report, const Sql& filter, int flags) {
  // A filter wins over the flags, and kOpenOnlyWithRows over the conditions: flags 1 + 4 = 5
  // without a filter run the query and ask nothing. With no filter, neither flag and the setting
  // off, the report just opens.
  if (!filter.IsEmpty()) {
    report.SetFilter(filter);
    report.RefreshData();
  } else if (flags & kOpenOnlyWithRows) {
    report.RunQuery();
  } else if (flags & kOpenAtConditions || HostSettings->IsOn("AUTOREPORTDATA")) {
    report.AskConditions();
  }
}

/// Null when the user has closed the form meanwhile, as they may while its query runs.
TForm* IfStillOpen(const Weak<TForm>& form) { return form && !form->IsReleased() ? form.get() : nullptr; }

}  // namespace

bool RegisterFormClass(const TClass& form_class, bool replace, const QString& text, int number,
                       const QString& second_text) {
  // The entry holds a pointer to the class, which must therefore outlive the list.
  const tdClassData data{text, number, &form_class, second_text};
  const int index = HostClassList->IndexOf(form_class.Name());
  if (index < 0) {
    HostClassList->Add(form_class.Name(), data);
  } else if (replace) {
    HostClassList->SetObject(index, data);
  }
  return true;
}

const TClass* FindFormClass(const QString& class_name) {
  const int index = HostClassList->IndexOf(class_name);
  return index < 0 ? nullptr : HostClassList->ObjectAs<tdClassData>(index).form_class;
}

TForm* FindOpenFormByClass(const TClass& form_class) {
  for (TForm* form : Application().ChildForms()) {
    if (form->ClassName() == form_class.Name()) return form;
  }
  return nullptr;
}

void BringFormToFront(TForm& form) {
  form.SetWindowState(wsNormal);
  form.Show();
}

TForm* CreateFormWithTag(const TClass& form_class, int rights_tag) {
  // Declared outside the condition so that the offer lasts until the return, and thus through the
  // form's Construct.
  std::optional<ScopedSetting> offer;
  if (rights_tag > 0) offer.emplace(*HostSettings, "QXTAG", IntToStr(rights_tag));
  return Application().CreateForm(form_class);
}

// A missing, non-numeric or negative setting reads as 0.
int OfferedRightsTag() { return std::max(StrToIntDef(HostSettings->Value("QXTAG"), 0), 0); }

TForm* OpenBillForm(const TClass& form_class, const QString& number, int flags, int rights_tag, bool new_instance) {
  const bool hidden = flags & kOpenHidden;
  // Asked before the form is made, because showing it may change which form is active.
  const bool over_dialog = !hidden && IsDialogInFront();
  std::optional<ScopedSetting> waiver;
  if (hidden) waiver.emplace(*HostSettings, "MUSTDJ", "1");

  const Weak<TForm> form =
      new_instance ? CreateFormWithTag(form_class, rights_tag) : FindOrCreate(form_class, rights_tag);
  if (!Admit(form)) return nullptr;
  // Admit may have made the form visible, so an unseen or modal document is hidden again here.
  hidden || over_dialog ? form->Hide() : BringFormToFront(*form);
  auto* document = dynamic_cast<DocumentRole*>(form.get());
  if (document && !number.isEmpty()) document->OpenBill(number);
  if (over_dialog && IfStillOpen(form)) ShowOverDialog(form);
  return IfStillOpen(form);
}

TForm* OpenBillFormByName(const QString& class_name, const QString& number, int flags, int rights_tag,
                          bool new_instance) {
  if (const TClass* form_class = FindFormClass(class_name))
    return OpenBillForm(*form_class, number, flags, rights_tag, new_instance);
  ShowInfoMessage("没找到此功能模块");
  return nullptr;
}

TForm* OpenReportForm(const TClass& form_class, const Sql& filter, int flags, int rights_tag) {
  const Weak<TForm> form = FindOrCreate(form_class, rights_tag);
  // Checked before Admit, so that a user without the right does not set off FormShow. The form's
  // own Tag counts, and one of 0 or less needs no right.
  if (form->Tag() > 0 && !HostSettings->Rights().Has(form->Tag())) {
    form->Release();
    return nullptr;
  }
  if (!Admit(form)) return nullptr;
  BringFormToFront(*form);
  if (auto* report = dynamic_cast<ReportRole*>(form.get())) {
    StartReport(*report, filter, flags);
    // The form is asked about first, because `report` points into it and dangles if the form was
    // freed while the query ran.
    if (flags & kOpenOnlyWithRows && IfStillOpen(form) && !report->HasDataRows()) form->Close();
  }
  return IfStillOpen(form);
}

TForm* OpenReportFormByName(const QString& class_name, const Sql& filter, int flags, int rights_tag) {
  if (const TClass* form_class = FindFormClass(class_name))
    return OpenReportForm(*form_class, filter, flags, rights_tag);
  ShowInfoMessage("系统没找到对应的功能模块.");
  return nullptr;
}

TForm* OpenSingleForm(const TClass& form_class) {
  // Such a window may stand outside the host's frame, where FindOpenFormByClass does not look.
  const std::vector<TForm*> forms = Application().Forms();
  const auto open = std::ranges::find_if(
      forms, [&](const TForm* form) { return form->ClassName() == form_class.Name() && !form->IsReleased(); });
  const Weak<TForm> form = open != forms.end() ? *open : CreateFormWithTag(form_class, 0);
  if (!Admit(form)) return nullptr;
  BringFormToFront(*form);
  if (auto* report = dynamic_cast<ReportRole*>(form.get())) report->RunQuery();
  return IfStillOpen(form);
}

// The temporary owner frees the dialog after its result has been taken.
int ShowModalForm(const TClass& form_class) { return Owned<TForm>(Application().CreateForm(form_class))->ShowModal(); }

void QueueStartupForm(const TClass& form_class, const QString& filter, int flags) {
  HostSettings->Slots().startup_forms.push_back({&form_class, filter, flags});
}

void PostMessageToAllForms(int message, const TParam& wparam, const TParam& lparam) {
  for (TForm* form : Application().Forms()) {
    if (form->Owner() == &Application()) form->Post(message, wparam, lparam);
  }
}

}  // namespace pelmora

// Every window of the module is opened here. An open window of the same class is reused, and a rights
// tag above 0 reaches a new form's Construct in the setting "QXTAG".
#pragma once

#include "hostapi/form_roles.h"
#include "platform/ui/form.h"

namespace pelmora {

/// Offers the class to the host's other modules. A class that is there already stays, unless `replace`.
bool RegisterFormClass(const TClass& form_class, bool replace = false, const QString& text = {}, int number = 0,
                       const QString& second_text = {});
/// From the host's list; null when it has none of that name.
const TClass* FindFormClass(const QString& class_name);

/// Among the host's child windows, by class name.
TForm* FindOpenFormByClass(const TClass& form_class);
void BringFormToFront(TForm& form);

/// Makes a form that the application owns, without showing it.
TForm* CreateFormWithTag(const TClass& form_class, int rights_tag);
/// For a form's Construct: the tag that its opener gave, or 0.
int OfferedRightsTag();

/// Flag of OpenBillForm: the document stays unseen, and "MUSTDJ" waives the rights while it is made and loaded.
inline constexpr int kOpenHidden = 2;

/// Null when the form refused the user. Over a dialog the document is shown modally, and the answer is
/// null as well.
TForm* OpenBillForm(const TClass& form_class, const QString& number = {}, int flags = 0, int rights_tag = 0,
                    bool new_instance = false);
TForm* OpenBillFormByName(const QString& class_name, const QString& number = {}, int flags = 0, int rights_tag = 0,
                          bool new_instance = false);

/// An unseen document of the caller's own, to fill and save from code; null when the form refused.
template <class Document>
Owned<Document> OpenHiddenBill(const QString& number = {}) {
  return Owned<Document>(static_cast<Document*>(OpenBillForm(Document::Class(), number, kOpenHidden, 0, true)));
}

/// Called once by each new document form. This host wants nothing done there.
inline void EmptyBillFormHook(TForm&) {}

// Flags of OpenReportForm.
inline constexpr int kOpenOnlyWithRows = 1;  ///< runs the query, and closes the report if it finds nothing
inline constexpr int kOpenAtConditions = 4;

/// Null when the user lacks the right to the form's tag. A filter runs the query at once.
TForm* OpenReportForm(const TClass& form_class, const Sql& filter = {}, int flags = 0, int rights_tag = 0);
TForm* OpenReportFormByName(const QString& class_name, const Sql& filter = {}, int flags = 0, int rights_tag = 0);

/// Shows the one window of the class; a report runs its query. Null when the form refused the user.
TForm* OpenSingleForm(const TClass& form_class);

/// Answers the dialog's modal result.
int ShowModalForm(const TClass& form_class);

/// Letter case counts.
inline bool InheritsFromClassName(const TObject& object, const QString& name) { return object.InheritsFrom(name); }
inline bool ClassInheritsFromName(const TClass& type, const QString& name) { return type.InheritsFrom(name); }

/// Has the host open this list or report after start-up.
void QueueStartupForm(const TClass& form_class, const QString& filter, int flags);

/// Posts the message to every form that the application owns.
void PostMessageToAllForms(int message, const TParam& wparam = {}, const TParam& lparam = {});

}  // namespace pelmora

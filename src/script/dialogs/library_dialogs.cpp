// The dialogs for the functions and aliases of a user library.
#include "platform/core/scope_guards.h"
#include "platform/ui/edit.h"
#include "platform/ui/list_view.h"
#include "platform/ui/publish.h"
#include "script/dialogs/dialog_parts.h"
#include "script/dialogs/dialogs.h"
#include "script/errors.h"
#include "script/user_library.h"

namespace pelmora {
namespace {

// Shortens the source in the list view only. The entry dialog loads all the lines.
constexpr int kShownSourceLength = 127;

// Adds or edits a function or an alias. Which of the two it is depends only on the list and the
// word passed to Run.
class TExprEditDlg : public TEntryDialog {
  PELMORA_CLASS(TExprEditDlg, TEntryDialog);

 public:
  /// Without an entry it adds one.
  TExprEditDlg(const TScriptUserLib& library, TEvalObj* entry) : library_(library), entry_(entry) {}

  void Run(TScriptExprList& list, const QString& kind) {
    SetCaption((entry_ ? "Edit " : "Add new ") + kind);
    if (entry_) {
      NameEdit->SetText(entry_->Name());
      DescrEdit->SetText(entry_->Descr);
      // Goes line by line, unlike GetSourceStr, which would join the lines with blanks and lose
      // the user's layout.
      SourceMemo->Lines().Assign(entry_->Source().Lines());
    }
    if (ShowModal() != mrOk) return;
    const QStringList lines = SourceMemo->Lines().Lines();
    if (!entry_) {
      list.Add(NameEdit->Text(), lines).Descr = DescrEdit->Text();
      return;
    }
    entry_->SetName(NameEdit->Text());
    entry_->Descr = DescrEdit->Text();
    // CheckEntry looks at the name alone. The source is compiled here: SetSource raises when that
    // fails and puts the previous lines back.
    entry_->SetSource(lines);
  }

 private:
  void CheckEntry() override {
    const QString name = NameEdit->Text();
    CheckName(name);
    // An unchanged name is let through first, since the library already knows it from this very
    // entry. A new one is asked of the library as a whole, not just of the list being edited.
    if ((!entry_ || name != entry_->Name()) && library_.HasIdent(name)) throw EMathParserError(_msgDuplicateIdent);
  }

  COMPONENT(TEdit, NameEdit);
  COMPONENT(TEdit, DescrEdit);
  COMPONENT(TMemo, SourceMemo);
  const TScriptUserLib& library_;
  TEvalObj* entry_;
};

PELMORA_PUBLISH(TExprEditDlg) { DEFINITION("script_library_entry"); }

// Handles functions and aliases with the same methods. Each handler turns its sender into a Half,
// and everything after that works on the list and view found there.
class TScriptUserLibDesign : public TForm {
  PELMORA_CLASS(TScriptUserLibDesign, TForm);

 public:
  explicit TScriptUserLibDesign(TScriptUserLib& library) : library_(library) {}

 private:
  /// One half of the dialog.
  struct Half {
    TScriptExprList& list;
    TListView& view;
    QString kind;

    // Row and list index agree because FillLists adds rows in list order. Null means that no row
    // is selected.
    TEvalObj* Selected() const { return view.ItemIndex() < 0 ? nullptr : &list[view.ItemIndex()]; }
  };

  // A Half only refers to the library's list and the view, so it can be made anew for each call
  // and still acts on the real ones.
  Half Functions() { return {library_.Functions, *FunctionList, "function"}; }
  Half Aliases() { return {library_.Aliases, *AliasList, "alias"}; }
  /// The controls of the aliases have Tag 1.
  Half HalfOf(TObject* sender) { return static_cast<TComponent*>(sender)->Tag() == 1 ? Aliases() : Functions(); }

  void FillLists() {
    for (const Half& half : {Functions(), Aliases()}) {
      QList<QStringList> rows;
      for (int i = 0; i < half.list.Count(); ++i) {
        const TEvalObj& entry = half.list[i];
        rows += QStringList{entry.Name(), entry.Descr, entry.GetSourceStr().left(kShownSourceLength)};
      }
      ShowRows(half.view, rows);
    }
  }

  void EditFunc(const Half& half, TEvalObj* entry) {
    // The refill also happens when Run raises, as it does for a source that does not compile.
    const ScopeExit refill([this] { FillLists(); });
    CreateOwned<TExprEditDlg>(library_, entry)->Run(half.list, half.kind);
  }

  void AddClick(TObject* sender) { EditFunc(HalfOf(sender), nullptr); }

  void EditClick(TObject* sender) {
    // Without a selection this does nothing. A null entry passed on would open the dialog for
    // adding instead.
    if (const Half half = HalfOf(sender); half.Selected()) EditFunc(half, half.Selected());
  }

  void DeleteClick(TObject* sender) {
    const Half half = HalfOf(sender);
    if (!half.Selected() || !Confirm("Delete selected " + half.kind)) return;
    half.list.RemoveFunc(*half.Selected());
    // The rows after the removed one have moved up in the list, so the view must follow before a
    // row number is used again.
    FillLists();
  }

  COMPONENT(TListView, FunctionList);
  COMPONENT(TListView, AliasList);
  TScriptUserLib& library_;
};

PELMORA_PUBLISH(TScriptUserLibDesign) {
  DEFINITION("script_library");
  HANDLER(FillLists);
  HANDLER(AddClick);
  HANDLER(EditClick);
  HANDLER(DeleteClick);
}

}  // namespace

// The result of ShowModal does not matter, as there is no copy to hand over or drop.
void EditUserLibrary(TScriptUserLib& library) { Prepare<TScriptUserLibDesign>(library)->ShowModal(); }

}  // namespace pelmora

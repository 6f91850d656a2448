// The document's ways out and in: Excel templates, mail and import.

#include <QTemporaryDir>

#include "controls/data/mail_control.h"
#include "docbase/document_form.h"
#include "docbase/document_import.h"
#include "docbase/excel_export.h"
#include "frame/binding/lists.h"
#include "frame/data/system_variables.h"
#include "frame/data/withheld_prices.h"
#include "frame/host_objects.h"
#include "frame/windows/mail_templates.h"
#include "frame/windows/messages.h"
#include "platform/core/scope_guards.h"
#include "platform/core/text.h"
#include "platform/desktop/applications.h"
#include "platform/report/export_filters.h"
#include "platform/ui/application.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/menu.h"
#include "platform/workbook/sheet_reader.h"

namespace pelmora {

/// One of the older format is found too, so that the user learns why it cannot be used.
QString TfdCustomBaseClass::ExcelTemplateFile() const {
  // The order matters: where both files exist, the .xlsx is taken.
  for (const char* extension : {".xlsx", ".xls"}) {
    if (const QString file = HomePath("dot/" + FILEINFO->BillName() + extension); FileExists(file)) return file;
  }
  return {};
}

/// A filled template goes out of the house as a print does, and counts as one.
void TfdCustomBaseClass::aExportToXlsExecute() {
  CommitTyping();
  if (!MayPrint() || !CheckPrintDemands()) return;
  saveDlg->SetFileName(FileStemOf(FileTitle()) + ".xlsx");
  if (!saveDlg->Execute()) return;
  const auto provider = std::bind_front(&TfdCustomBaseClass::GetTemplateValue, this);
  // The print is counted only when the template has been filled; a cancelled dialog or a failed
  // export returns before that.
  if (!FillExcelTemplate(ExcelTemplateFile(), saveDlg->FileName(), Grid1->GetMaxPos() - 1, provider)) return;
  IncPrintCount();
  NoteSavedFile(saveDlg->FileName());
  OpenInApplication(saveDlg->FileName());
}

// Names are looked up in a fixed order: system variable, withheld price, head control, grid
// column. An unknown name gives an empty value.
TemplateValue TfdCustomBaseClass::GetTemplateValue(const QString& name, int line) {
  if (Variant value; GetSystemVariable(name, value)) return {value.ToText()};
  const int col = Grid1->FindColumn(name);
  const bool more = col >= 0 && line < Grid1->GetMaxPos() - 1;
  // This must come before the control and the cell are read, or the price would reach the file.
  // `more` is still answered, so a withheld column does not look as if it had ended early.
  if (IsWithheldPrice(name)) return {.more = more};
  if (TControl* control = FindControlByFieldNameInList(HeadContainers(), name, true)) return {BoundTextOf(*control)};
  if (col < 0) return {};
  const auto picture = Grid1->GetObjects(col, line).Picture();
  return {Grid1->GetCells(col, line), WorkbookValueOf(*Grid1, col, line), picture ? picture->Bytes() : QByteArray(),
          more};
}

void TfdCustomBaseClass::LoadMailMenu() {
  popupMailList->Items()->Clear();
  LoadSQLToMenu({"SELECT Name FROM MAILMODELB WHERE owner=? ORDER BY ID", {Name()}}, *popupMailList->Items(),
                [this](TObject* item) { mailsendExecute(item); });
}

void TfdCustomBaseClass::aMailModelExecute() {
  // The dialog is modal, so the menu is reloaded after it has closed and shows what was changed
  // there.
  CreateOwned<TfrmSetMail>(Name())->ShowModal();
  LoadMailMenu();
}

void TfdCustomBaseClass::mailsendExecute(TObject* sender) {
  // A model is found by its caption and owner; among equal names the order by DEFT and ID decides.
  const PooledQuery model = HostDB->OpenSQL("SELECT * FROM MAILMODELB WHERE Name=? AND owner=? ORDER BY DEFT, ID",
                                            {dynamic_cast<const TMenuItem&>(*sender).Caption(), Name()});
  if (!model->Active()) return;
  CommitTyping();
  // Shared, because the folder is deleted with its last owner: at the end of this method, or later
  // if mail_folders_ takes a share below.
  const auto folder = std::make_shared<QTemporaryDir>();
  const std::optional<QStringList> files = ExportForMail(model["attach"].AsString(), folder->path());
  if (!files) return;
  Mapi->Reset();
  Mapi->AttachedFiles() = *files;
  Mapi->Recipients() = SplitCommaText(aMailModel->Category());
  // Subject and body are expanded with withheld prices left out, as in the Excel export.
  const VariableCallback shown = WithholdingPrices(Variables());
  Mapi->SetSubject(ExpandSystemVariables(model["subject"].AsString(), nullptr, shown));
  Mapi->SetBody(ExpandSystemVariables(model["data"].AsString(), nullptr, shown));

  // Without a recipient only the user can finish the mail. Their mail program reads the files later.
  const ScopeExit as_designed([this, composes = Mapi->ShowDialog()] { Mapi->SetShowDialog(composes); });
  if (Mapi->Recipients().IsEmpty()) Mapi->SetShowDialog(true);
  if (Mapi->ShowDialog()) mail_folders_.push_back(folder);
  Mapi->Sendmail();
}

void TfdCustomBaseClass::MapiMapiError() { ShowInfoMessage(Mapi->ErrorText()); }

void TfdCustomBaseClass::MapiSuccess() {
  // With the dialog shown the user finishes the mail elsewhere, so nothing is said about it having
  // been sent.
  if (!Mapi->ShowDialog()) SetStatusText(3, "邮件已发给 " + Mapi->Recipients().CommaText());
}

void TfdCustomBaseClass::aImportDataExecute() {
  // The wizard is looked up by its class name at run time; without a registered class the command
  // does nothing.
  const TClass* wizard_class = FindClass("TfrmImportData");
  if (!aNew->Enabled() || !wizard_class) return;
  const Owned<TForm> wizard(Application().CreateForm(*wizard_class));
  dynamic_cast<DocumentImportRole&>(*wizard).ImportInto(*this);
  wizard->ShowModal();
}

void TfdCustomBaseClass::BeginImport() {
  imported_number_.clear();
  imported_count_ = 0;
}

// Takes one row and answers how many documents were saved during the call. For rows A, A, B with
// `save` on the last, the first two answer 0 and the third 2: A is saved when B begins, and B at
// the end.
int TfdCustomBaseClass::ImportBillData(const QStringList& names, const QStringList& values, bool save) {
  const int key = TStringList(names).IndexOf(FILEINFO->KeyFieldName());
  if (key < 0) return 0;
  const int saved_before = imported_count_;
  const QString number = Trim(values.value(key));
  // A row with an empty number, or the same number as the row before, adds a line to the current
  // document.
  const bool begins_document = !number.isEmpty() && number != imported_number_;
  if (begins_document) BeginImportedDocument(number);

  // Taken after BeginImportedDocument, which may have put a new document with its own lines into
  // the form.
  const int row = Grid1->GetMaxPos();
  for (int i = 0; i < names.size(); ++i) {
    try {
      if (const QString problem = ErrorValueProblem(values.value(i)); !problem.isEmpty()) throw Exception(problem);
      if (Grid1->FindColumn(names[i]) >= 0) {
        Grid1->SetNewCell(names[i], row, values.value(i));
      } else if (begins_document && IsNewBill()) {
        SetControlTextByFieldName(EditedContainers(), names[i], values.value(i));
      }
    } catch (const Exception& error) {
      // Neither half a line nor half a head may be stored. The good lines before a bad last row still are.
      if (row < Grid1->GetMaxPos()) Grid1->DeleteLine(row);
      if (begins_document)
        throw EImportStopped("单据 " + number + " 的 " + names[i] + " 有误,导入中止: " + error.Message());
      if (save) SaveImportedDocument();
      throw;
    }
  }
  if (save) SaveImportedDocument();
  return imported_count_ - saved_before;
}

void TfdCustomBaseClass::BeginImportedDocument(const QString& number) {
  // What the form held before the import is the user's own, and takes the rows only if they bear its number.
  const bool continues_own = imported_number_.isEmpty() && number == Number();
  // The previous document must be saved before StartEntry replaces it in the form.
  if (!imported_number_.isEmpty()) SaveImportedDocument();
  if (!continues_own) {
    if (CheckSaveBill(SaveMode::kAsk) == SaveResult::kRefused) throw EImportStopped("导入已取消");
    StartEntry();
    DanJiHao->SetText(number);
  }
  // Set last, so that a refused or failed start does not leave the number behind as if its
  // document had begun.
  imported_number_ = number;
}

void TfdCustomBaseClass::SaveImportedDocument() {
  // Cleared even if the save fails. A later row with the same number then counts as a beginning,
  // but continues the document if the form still shows it.
  imported_number_.clear();
  // An unchanged document is neither saved nor counted.
  if (!IsModified()) return;
  if (CheckSaveBill(SaveMode::kAtOnce) != SaveResult::kDone)
    throw EImportStopped("单据 " + Number() + " 未能保存,导入中止");
  ++imported_count_;
}

}  // namespace pelmora

// The popup "打印格式" in which the print formats of a document or report are managed: the panel Panel9000 with the
// list of formats and their commands.
#pragma once

#include "frame/printing/print_formats.h"
#include "platform/ui/form.h"

namespace pelmora {

class TListView;
class TMemo;

class TfrmPrintFormats : public TForm {
  PELMORA_CLASS(TfrmPrintFormats, TForm);

 public:
  using PrintFunction = std::function<void(const QString& format, PrintMode mode)>;

  /// With a `script_owner`, the name of a document form, it also edits that form's print script.
  static void Manage(PrintFormats& formats, PrintFunction print, const QString& script_owner = {});

 private:
  void ShowList(int selected);
  bool AskNewName(const QString& prompt, QString& name);

  void aprinterPreviewExecute(TObject* sender);
  void aprinterAddExecute();
  void aprinterEditExecute();
  void aprinterRenameExecute();
  void aprinterClearExecute();
  void aprinterDefaultExecute();
  void aprintWriteScriptExecute();
  void listPrintKeyDown(TObject* sender, int& key, TShiftState shift);
  void listPrintDblClick() { aprinterEditExecute(); }

  COMPONENT(TListView, listPrint);
  COMPONENT(TControl, btnfrfScript);
  COMPONENT(TControl, palPrintScript);
  COMPONENT(TMemo, meoPrintScript);

  PrintFormats* formats_ = nullptr;
  PrintFunction print_;
  QString script_owner_;
};

/// The script whose result names the format for a document form; empty when it has none.
QString PrintScriptOf(const QString& owner);

}  // namespace pelmora

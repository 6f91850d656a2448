// Printing a document: the choice of format, the print rule and counter, and the answers to the report's events.

#include "controls/data/data_image.h"
#include "docbase/document_form.h"
#include "frame/binding/options.h"
#include "frame/data/queries.h"
#include "frame/data/withheld_prices.h"
#include "frame/host_objects.h"
#include "frame/printing/format_dialog.h"
#include "frame/printing/standard_formats.h"
#include "frame/text/conversions.h"
#include "frame/windows/messages.h"
#include "frame/windows/openers.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "platform/report/export_filters.h"
#include "platform/ui/menu.h"

namespace pelmora {
namespace {

// Turns a document into a preview, a print, a fax or image files, all through one report object.
// PrintBill commits typing, checks the print rule, loads the format and runs the report;
// ExportForMail goes through the same demands for files. While the report runs, its events call
// back here: FollowDataSet records the current data set, record and grid, and the value and
// picture events read them. PreparePrinting has to run before the rest, because it creates the
// format list that they use.
struct PrintRule {
  enum Demand { kAskToSave, kSave, kNothing, kAudited };

  Demand demand;
  /// 0 or less is no limit.
  int most_prints = 0;
};

PrintRule ReadPrintRule(const QString& kind) {
  int rule = TextToIntDef(GetConfigValue("DJPRINT"));
  DataSet row(*HostDB, Sql("SELECT maxno, prule FROM DJ_PRINT_RULEB WHERE DJNAME=?", {kind}));
  // The first digit of the kind's own rule replaces the general setting, provided the text has at
  // least two characters: "3x" gives 3, kAudited, while "3" alone leaves the setting in force.
  if (const QString text = row.Eof() ? QString() : row[1].AsString(); text.size() >= 2) rule = text[0].digitValue();
  // A rule outside 0 to 3, such as the -1 that digitValue gives for a letter, falls back to
  // asking. A kind without a row has no print limit.
  return {rule < 0 || rule > PrintRule::kAudited ? PrintRule::kAskToSave : PrintRule::Demand(rule),
          row.Eof() ? 0 : TextToIntDef(row[0].AsString())};
}

bool IsExemptFromPrintRules() {
  // Members of this user group pass the demand for an audit and the print limit, but not the
  // demand to save.
  return SQLHasRecord({"SELECT 用户名 FROM STDLB WHERE 用户名=? AND 用户组='管理组'", {CurrentUser()}});
}

QString FaxPrinter() { return HostSettings->Value("FaxPrinter"); }

}  // namespace

void TfdCustomBaseClass::PreparePrinting() {
  frReport1->Evaluator = RegExCalc;
  print_formats_ = std::make_shared<PrintFormats>(*frReport1);
  // The menus filled below copy the enabled state of these actions, so it must be set first.
  for (TAction* action : {aPreview.get(), aPrint.get(), aFax.get()}) action->SetEnabled(MayPrint());
  LoadPrintFormatMenu();
  LoadPrintFormatList();
  AddFaxMenu();
}

QByteArray TfdCustomBaseClass::StandardFormat() {
  BindReportData();
  std::vector<TfrUserDataset*> tables;
  for (TComponent* component : Components()) {
    auto* table = dynamic_cast<TfrUserDataset*>(component);
    // Data sets that are not fed by a grid, or whose grid is hidden, stay out of the standard
    // format.
    const auto* grid = table ? dynamic_cast<TkvGrid*>(table->Source()) : nullptr;
    if (grid && grid->Visible()) tables.push_back(table);
  }
  return MakeSlipFormat(FILEINFO->BillName(), EditedContainers(), tables);
}

void TfdCustomBaseClass::LoadPrintFormatMenu() {
  print_formats_->FillMenu(*tbPrint->Items(), 0,
                           [this](const QString& format) { PrintByChoice(format, PrintMode::kPreview); });
  for (TMenuItem* item : tbPrint->Items()->Items()) item->SetEnabled(aPreview->Enabled());
}

void TfdCustomBaseClass::LoadPrintFormatList() { print_formats_->Read(); }

void TfdCustomBaseClass::AddFaxMenu() {
  if (FaxPrinter().isEmpty()) return;
  TMenuItem& fax = *tbPrint->Items()->Add("传真");
  print_formats_->FillMenu(fax, 0, [this](const QString& format) { FaxWith(format); });
  fax.SetEnabled(aFax->Enabled());
}

bool TfdCustomBaseClass::LoadPrintFormat(const QString& name) { return print_formats_->Load(name); }

QString TfdCustomBaseClass::ChosenFormat(const QString& format) {
  // A format picked by the user wins; otherwise the script stored under this form's name may
  // choose one. Without a script the name stays empty.
  if (!format.isEmpty()) return format;
  const QString script = PrintScriptOf(Name());
  return script.isEmpty() ? QString() : RegExCalc(script, ScriptVariables()).ToText();
}

void TfdCustomBaseClass::aPreviewExecute(TObject* sender) {
  // One handler serves several actions, and the sender's Tag carries the mode. Its number must
  // therefore match a PrintMode value.
  PrintByChoice({}, PrintMode(dynamic_cast<TComponent&>(*sender).Tag()));
}

void TfdCustomBaseClass::PrintByChoice(const QString& format, PrintMode mode) {
  // A fax needs the printer from the settings, so it takes its own way and does not reach
  // PrintBill without one.
  if (mode == PrintMode::kFax) return FaxWith(format);
  PrintBill({}, ChosenFormat(format), mode);
}

void TfdCustomBaseClass::aFaxExecute() { FaxWith({}); }

void TfdCustomBaseClass::FaxWith(const QString& format) {
  const QString printer = FaxPrinter();
  if (printer.isEmpty()) return ShowInfoMessage("请在 '系统维护'->'系统选项' 中指定 传真使用的打印机");
  PrintBill(printer, ChosenFormat(format), PrintMode::kFax);
}

void TfdCustomBaseClass::aSetPrintExecute() {
  if (!HasRight(Right::kPrintFormat)) return ShowInfoMessage("不具有打印格式设置权限");
  TfrmPrintFormats::Manage(*print_formats_, std::bind_front(&TfdCustomBaseClass::PrintByChoice, this), Name());
}

QString TfdCustomBaseClass::FileTitle() const { return Trim(FILEINFO->BillName() + " " + Number()); }

PrintResult TfdCustomBaseClass::PrintBill(const QString& printer, const QString& format, PrintMode mode,
                                          TfrPreview* host) {
  CommitTyping();
  // The check may save and reload the document, which can change its number, so the title is put
  // together only afterwards.
  if (!CheckPrintRule() || !LoadPrintFormat(format)) return PrintResult::kRefused;
  // The title names the file that the preview saves.
  frReport1->SetTitle(mode == PrintMode::kFax ? "#$" + FILEINFO->BillName() + "##" + GetPartnerName() : FileTitle());
  return RunReport(*frReport1, mode, printer, host);
}

void TfdCustomBaseClass::PrintBills(const TClass& kind, const QStringList& numbers, PrintMode mode) {
  if (numbers.isEmpty()) return;
  // One hidden form opens the documents in turn and is destroyed on leaving, whichever return is
  // taken.
  const Owned<TForm> form(CreateFormWithTag(kind, 0));
  auto* document = dynamic_cast<TfdCustomBaseClass*>(form.get());
  if (!document || document->IsRefused()) return;
  document->Hide();
  if (!document->aPrint->Enabled()) return ShowInfoMessage("对不起,您不具有此类单据权限.");
  for (const QString& number : numbers) {
    document->OpenBill(number);
    // Cancelling ends the series. A refused document is passed over, and the next number is still
    // tried.
    if (document->PrintBill({}, {}, mode) == PrintResult::kCancelled) return;
  }
}

bool TfdCustomBaseClass::MayPrint() const {
  // Any one of these six rights is enough to print.
  return std::ranges::any_of(
      std::array{Right::kEntry, Right::kModify, Right::kDelete, Right::kAudit, Right::kUnaudit, Right::kPrintFormat},
      [this](Right right) { return HasRight(right); });
}

bool TfdCustomBaseClass::CheckPrintRule() { return print_formats_->CheckAny() && CheckPrintDemands(); }

bool TfdCustomBaseClass::CheckPrintDemands() {
  const auto refuse = [](const QString& message) {
    ShowInfoMessage(message);
    return false;
  };
  // An untouched new document has nothing to print.
  if (!IsModified() && IsNewBill()) return refuse("请录入数据");
  const PrintRule rule = ReadPrintRule(FILEINFO->BillName());
  // Demands 0 and 1 deal with unsaved changes here, and the cast relies on SaveMode numbering them
  // alike. Under kNothing or kAudited, printing goes on with the changes unsaved.
  if (IsModified() && rule.demand <= PrintRule::kSave) {
    // Answering "no" gives kNotSaved, which is not a refusal: a stored document can still print. A
    // new one remains new and has nothing stored, so it stops here.
    if (CheckSaveBill(SaveMode(rule.demand)) == SaveResult::kRefused || IsNewBill()) return false;
    // The print shows what is stored. After a "no" this reload drops the unsaved changes.
    LoadBill(StoredNumber());
  }
  if (rule.demand == PrintRule::kAudited && !chkCheck->Checked() && !IsExemptFromPrintRules())
    return refuse("单据没有经过审核,不能打印.");
  // The limit counts prints already made: with a limit of 3, a count of 2 passes and a count of 3
  // refuses the fourth print.
  if (rule.most_prints > 0 && PrintCount() >= rule.most_prints && !IsExemptFromPrintRules())
    return refuse("单据已经超过其最大打印次数,不能再打印了.");
  return true;
}

Sql TfdCustomBaseClass::IsStoredHead() const { return {" WHERE " + FILEINFO->KeyFieldName() + "=?", {StoredNumber()}}; }

int TfdCustomBaseClass::PrintCount() const {
  return TextToIntDef(GetSQLValue(Sql("SELECT 打印次数 FROM " + FILEINFO->TableName()) + IsStoredHead()));
}

void TfdCustomBaseClass::IncPrintCount() {
  // A new document has no stored row whose count could be raised.
  if (IsNewBill()) return;
  // A null count plus one would stay null, hence COALESCE. The database does the sum, so two desks
  // printing at once both count, and the label shows the count read back.
  if (HostDB->ExecSQL(Sql("UPDATE " + FILEINFO->TableName() + " SET 打印次数=COALESCE(打印次数,0)+1") + IsStoredHead()))
    SetControlTextByFieldName({bottomPanel}, "打印次数", IntToStr(PrintCount()));
}

std::optional<QStringList> TfdCustomBaseClass::ExportForMail(const QString& type, const QString& folder) {
  Owned<TfrExportFilter> filter;
  if (SameText(type, "jpg")) filter.reset(Create<TfrJPEGExport>(nullptr));
  if (SameText(type, "bmp")) filter.reset(Create<TfrBMPExport>(nullptr));
  if (SameText(type, "html")) filter.reset(Create<TfrHTMLExport>(nullptr));
  // An unknown type gives an empty list, which a caller can tell from the nullopt of a refusal or
  // a failed export.
  if (!filter) return QStringList();
  // A print that leaves by mail is a print: it takes the same right, obeys the same rule and counts.
  if (!MayPrint()) {
    ShowInfoMessage("不具有打印权限");
    return std::nullopt;
  }
  if (!CheckPrintDemands() || !LoadPrintFormat({})) return std::nullopt;
  frReport1->SetTitle(FILEINFO->BillName());
  // A slash in the kind's name would be read as a folder, so it is taken out: "A/B" gives a file
  // name starting with "AB".
  const QStringList files =
      ExportReportToFiles(*frReport1, *filter, folder + u'/' + QString(FILEINFO->BillName()).remove(u'/'));
  if (files.isEmpty()) return std::nullopt;
  // Counted only once files exist, so a failed export does not use up a print.
  IncPrintCount();
  return files;
}

void TfdCustomBaseClass::BindReportData() {
  SetReportRowRange(*frUserDataset1, *Grid1, TextToIntDef(edtPrintRowCount->Text()));
  PrepareReportData();
}

void TfdCustomBaseClass::frReport1BeginDoc() {
  print_position_ = {.printing = true};
  // Binding comes before following, so that the position is read from a data set that already has
  // its row range.
  BindReportData();
  FollowDataSet(frUserDataset1);
}

void TfdCustomBaseClass::frReport1EndDoc() {
  // Bands may have switched to another grid; outside a report the main grid is the current one
  // again.
  print_position_ = {};
  current_grid_ = Grid1.get();
}

void TfdCustomBaseClass::FollowDataSet(TfrUserDataset* data_set) {
  print_data_set_ = data_set;
  print_position_.has_lines = data_set != nullptr;
  // Without a data set only has_lines changes; record and current grid keep their last values.
  if (!data_set) return;
  print_position_.record = data_set->RecNo();
  print_position_.at_end = data_set->Eof();
  if (auto* grid = dynamic_cast<TkvGrid*>(data_set->Source())) current_grid_ = grid;
}

void TfdCustomBaseClass::frUserDataset1First(TObject* sender) { FollowDataSet(dynamic_cast<TfrUserDataset*>(sender)); }

void TfdCustomBaseClass::frReport1BeginBand(TfrBand* band, bool&) {
  print_position_.in_group_footer = band->BandType() == btGroupFooter;
  if (band->FindDataSet()) FollowDataSet(band->FindDataSet());
}

void TfdCustomBaseClass::frReport1BeforePrint(TStringList& lines, TfrView* view) {
  const TfrBand& band = *view->Band();
  const TfrBandType type = band.BandType();
  // Page footers and group bands without a data set of their own go on with the line printed last.
  // Other bands without one, such as a title, lose it.
  const bool keeps_line = type == btPageFooter || type == btGroupHeader || type == btGroupFooter;
  FollowDataSet(band.DataSet() ? band.DataSet() : keeps_line ? print_data_set_.get() : nullptr);

  // A stored format was made by someone who could see the prices, so it prints them unless they are held back here.
  if (MentionsWithheldPrice(view->Text())) return lines.Clear();
  // Records count from 0 and grid rows from 1. With three lines GetMaxPos is 4, so record 3 is the
  // first blank row, and there a view tagged "V" prints the filler text.
  const bool is_first_blank = print_data_set_ && print_position_.record + 1 == current_grid_->GetMaxPos();
  if (is_first_blank && view->TagStr() == "V" && !edtAttrSpace->Text().isEmpty()) lines.SetText(edtAttrSpace->Text());
  if (auto* picture_view = dynamic_cast<TfrPictureView*>(view)) {
    // The view's text is taken as the name of a picture. With nullopt the view keeps its own
    // picture, while an empty image replaces it.
    if (const std::optional<QImage> picture = PictureCalled(Trim(view->Text()))) picture_view->SetPicture(*picture);
  }
}

void TfdCustomBaseClass::frReport1GetValue(const QString& name, Variant& value) {
  // The data set may have moved since the last event, so its position is read again before a value
  // is worked out.
  FollowDataSet(print_data_set_);
  if (IsWithheldPrice(name))
    value = QString();
  else
    GetVarValue(name, value);
}

void TfdCustomBaseClass::frReport1UserFunction(const QString& name, ArgArray arguments, Variant& value) {
  GetFunctionValue(name, arguments, value);
}

std::optional<QImage> TfdCustomBaseClass::PictureCalled(const QString& name) {
  if (name.isEmpty()) return std::nullopt;
  // A grid column goes before a head field of the same name, and signatures come last. Without a
  // data set the first line supplies the picture.
  if (const int col = current_grid_->FindColumn(name); col > 0)
    return CellImage(*current_grid_, col, print_data_set_ ? print_position_.record + 1 : 1);
  // A picture less than two pixels wide counts as none, and an empty image is returned so that the
  // view is blanked.
  if (auto* image = dynamic_cast<TCDBLimitImage*>(FindControlByFieldNameInList(HeadContainers(), name, true)))
    return image->Picture().width() < 2 ? QImage() : image->Picture();
  return SignatureCalled(name);
}

/// "getcheckhand(user)" or "KK(user)", if that user has approved this document.
std::optional<QImage> TfdCustomBaseClass::SignatureCalled(const QString& name) const {
  const bool by_workflow = name.startsWith("KK(");
  if (!by_workflow && !name.startsWith("getcheckhand(")) return std::nullopt;
  // The user is the text between the brackets: "KK(u1)" gives "u1".
  const QString user = name.section(u'(', 1).section(u')', 0, 0);
  const QString approval =
      by_workflow ? "SELECT DH FROM FLOWSTEPB WHERE DJKIND=? AND DH=? AND USR=? AND OK='Y' AND (ATV=0 OR ATV IS NULL)"
                  : "SELECT dh FROM BILLCHECKB WHERE djkind=? AND dh=? AND checkman=?";
  // Both queries take kind, number and user in this order. The stored number is used, so a number
  // merely typed into the box finds no approval.
  if (!SQLHasRecord(Sql(approval, {FILEINFO->BillName(), StoredNumber(), user}))) return std::nullopt;
  DataSet row(*HostDB, Sql("SELECT 签名 FROM STDLB WHERE 用户名=?", {user}));
  const QImage signature = row.Eof() ? QImage() : QImage::fromData(row[0].AsBytes());
  // A missing row or bytes that do not decode give no signature, just as a missing approval does.
  return signature.isNull() ? std::nullopt : std::optional(signature);
}

}  // namespace pelmora

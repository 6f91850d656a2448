/*
 * Takes a report from its template to its output. PrepareReport lays the template out into
 * prepared_, which showing, printing and exporting then use; without it they raise, through
 * RequirePrepared. The preview shares the same object, so it goes on showing an earlier result
 * when a new run replaces prepared_.
 */
#include "platform/report/report.h"

#include "platform/core/files.h"
#include "platform/core/scope_guards.h"
#include "platform/report/export_filters.h"
#include "platform/report/preview.h"
#include "platform/report/printers.h"
#include "platform/report/report_run.h"
#include "platform/ui/modal.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

Weak<TfrReportDesigner> report_designer;

}  // namespace

// An object of another type, or null, leaves no designer, and DesignReport then raises.
void SetReportDesigner(TObject* designer) { report_designer = dynamic_cast<TfrReportDesigner*>(designer); }

void RegisterReportEngineClasses() {
  RegisterClasses<TfrReport, TfrUserDataset, TfrPreview, TfrJPEGExport, TfrBMPExport, TfrPDFExport, TfrHTMLExport>();
}

PELMORA_PUBLISH(TfrReport) {
  PROPERTY(DataSet);
  PROPERTY(Preview);
  PROPERTY(Title);
  EVENT(OnBeginDoc);
  EVENT(OnEndDoc);
  EVENT(OnBeginBand);
  EVENT(OnPrintColumn);
  EVENT(OnBeforePrint);
  EVENT(OnGetValue);
  EVENT(OnUserFunction);
}

TfrReport::TfrReport() : template_(CreateOwned<TfrTemplate>()) {}

TfrReport::~TfrReport() = default;

void TfrReport::LoadFromBytes(const QByteArray& bytes) {
  // Emptied first, so that bytes which cannot be read leave an empty format and not the previous
  // one.
  template_ = CreateOwned<TfrTemplate>();
  template_ = TfrTemplate::FromBytes(bytes);
}

void TfrReport::LoadFromFile(const QString& path) { LoadFromBytes(ReadFile(path)); }

void TfrReport::SetPreview(TfrPreview* preview) { preview_ = preview; }

bool TfrReport::PrepareReport() {
  // Dropped first, so that a run which fails or is cancelled leaves no old result to print.
  prepared_ = nullptr;
  try {
    if (template_->Bands().empty()) throw EReportError("打印格式是空的,请先编辑它");
    // The run gets a copy made through the bytes, so what it changes there stays out of template_.
    const Owned<TfrTemplate> format = TfrTemplate::FromBytes(template_->ToBytes());
    // Set up before OnBeginDoc, so OnEndDoc follows even when that event or the run raises. It is
    // declared after the copy and so runs before the copy is destroyed.
    const ScopeExit end([this] {
      current_band_ = nullptr;
      Guarded([this] { OnEndDoc(); });
    });
    OnBeginDoc();
    prepared_ = std::make_shared<PreparedReport>(ReportRun(*this, *format).Run());
  } catch (const EAbort&) {
    // An abort ends the run without a message; other errors are shown, and the answer is false as
    // well.
    return false;
  } catch (const std::exception& error) {
    MessageDlg("不能生成报表: " + ErrorMessage(error), mtError, {mbOK});
  }
  return prepared_ != nullptr;
}

const PreparedReport& TfrReport::RequirePrepared() const {
  if (!prepared_) throw EReportError("报表还没有生成");
  return *prepared_;
}

void TfrReport::ShowPreparedReport() {
  RequirePrepared();
  if (!preview_) throw EReportError("报表没有预览窗口");
  preview_->ShowReport(prepared_);
}

bool TfrReport::PrintPreparedReport() { return PrintOnSelectedPrinter(RequirePrepared()); }

QStringList TfrReport::ExportTo(const TfrExportFilter& filter, const QString& path) {
  return filter.Export(RequirePrepared(), path);
}

void TfrReport::DesignReport() {
  if (!report_designer) throw EReportError("没有可用的打印格式设计器");
  report_designer->Design(*this);
}

}  // namespace pelmora

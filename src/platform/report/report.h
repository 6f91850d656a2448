// The report component of a form. It holds a format, fills it through its events, and shows, prints or exports the
// result. docs/printing.md gives the order of the events.
#pragma once

#include <functional>
#include <memory>
#include <span>

#include "platform/core/variant.h"
#include "platform/report/template.h"
#include "platform/report/user_dataset.h"

namespace pelmora {

class TfrExportFilter;
class TfrPreview;
class TfrReport;
struct PreparedReport;

/// The program's format designer.
class TfrReportDesigner : public TObject {
 public:
  /// Lets the user change the report's format, and stores it under its FileName and the name of its owner.
  virtual void Design(TfrReport& report) = 0;
};

/// Takes a TfrReportDesigner, or null.
void SetReportDesigner(TObject* designer);

/// Lets form files name the report, user dataset, preview and export filters.
void RegisterReportEngineClasses();

class TfrReport : public TComponent {
  PELMORA_CLASS(TfrReport, TComponent);

 public:
  using VariableSource = std::function<Variant(TObject* sender, const QString& name)>;
  using FunctionSource = std::function<Variant(TObject* sender, const QString& name, std::span<const Variant>)>;

  TfrReport();
  ~TfrReport() override;

  /// Both raise EReportError for a damaged format, and leave an empty one. No bytes are an empty format, too.
  void LoadFromBytes(const QByteArray& bytes);
  void LoadFromFile(const QString& path);
  TfrTemplate& Template() { return *template_; }

  /// The name of the print job.
  PLAIN_PROPERTY(QString, Title);
  /// The name of the format, for the designer.
  PLAIN_PROPERTY(QString, FileName);
  /// For data bands that name none.
  PLAIN_PROPERTY(Weak<TfrUserDataset>, DataSet);
  TfrPreview* Preview() const { return preview_; }
  void SetPreview(TfrPreview* preview);

  /// Works out an [expression] that OnGetValue has left unanswered. Without it such a one prints as nothing.
  std::function<Variant(const QString& expression, const VariableSource&, const FunctionSource&)> Evaluator;

  /// Lays the pages out. On failure, also for a format without bands, it tells the user why and answers false.
  bool PrepareReport();
  /// Null unless the last PrepareReport has succeeded.
  const std::shared_ptr<const PreparedReport>& Prepared() const { return prepared_; }
  /// The band being laid out; null outside a run.
  TfrBand* CurrentBand() const { return current_band_; }

  // Each of these three raises when nothing is prepared.
  /// In the Preview control.
  void ShowPreparedReport();
  /// Every page, once, on the selected printer (printers.h). False when the user cancelled; a failure raises.
  bool PrintPreparedReport();
  /// Answers the files written, none when the user cancelled. See TfrExportFilter::Export for their names.
  QStringList ExportTo(const TfrExportFilter& filter, const QString& path);

  /// Runs the designer. Afterwards the report holds the format as it was last stored.
  void DesignReport();

  Event<void()> OnBeginDoc;
  /// Also when the run has failed.
  Event<void()> OnEndDoc;
  /// Clearing `print` leaves the band out; a record that is left out starts no group and joins no sum.
  Event<void(TfrBand* band, bool& print)> OnBeginBand;
  /// `column` counts from 1. A width of 0 leaves the column out.
  Event<void(int column, int& width)> OnPrintColumn;
  /// Also for hidden objects. `lines` are the object's text, and a change to them holds for this once. A change to
  /// the object holds until the run ends.
  Event<void(TStringList& lines, TfrView* view)> OnBeforePrint;
  /// Each [name] comes here first, whole. A value that is left Empty is not answered; nor is an empty text for the
  /// report's own names: PAGE#, TOTALPAGES, SUM(…), COUNT(), LINE#, DATE and TIME.
  Event<void(const QString& name, Variant& value)> OnGetValue;
  /// There are at least three arguments; those that the call lacks are empty texts.
  Event<void(const QString& name, std::span<const Variant> arguments, Variant& value)> OnUserFunction;

 private:
  friend class ReportRun;

  const PreparedReport& RequirePrepared() const;

  Owned<TfrTemplate> template_;
  std::shared_ptr<const PreparedReport> prepared_;
  Weak<TfrPreview> preview_;
  TfrBand* current_band_ = nullptr;
};

}  // namespace pelmora

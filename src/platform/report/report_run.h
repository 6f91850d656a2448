// One run of a report: walks the bands and records, and breaks the pages.
#pragma once

#include "platform/report/band_layout.h"

namespace pelmora {

class ReportRun {
 public:
  /// After OnBeginDoc. Handlers change `format`, so it is the run's own copy.
  ReportRun(TfrReport& report, const TfrTemplate& format);

  PreparedReport Run();

 private:
  /// How far a section has got.
  struct Progress {
    QStringList group_keys;
    int last_record = -1;
    int line_number = 0;
  };

  void RunSection(const Section& section);
  void RunRecord(const Section& section, Progress& progress);
  void ChangeGroups(const Section& section, Progress& progress);
  void EndGroups(const Section& section, const Progress& progress, qsizetype outermost);
  BandList SummingBands(const Section& section) const;

  bool Begin(TfrBand& band);
  LaidBand LayOut(TfrBand& band);
  void Hold(TfrBand& band);
  void Print(TfrBand& band);

  void BreakPageFor(const TfrBand& band);
  void Place(LaidBand band);
  void Put(const LaidBand& band);
  void TurnPage();
  void PutPageHeaders();
  void EndPage();
  void NumberPages();

  TfrReport& report_;
  const TfrTemplate& format_;
  BandPlan plan_;
  ReportValues values_;
  BandLayout layout_;

  std::vector<PrintedPage> pages_;
  std::vector<PrintedPage> sheets_;  ///< of the page being filled
  double y_ = 0;
  double bottom_ = 0;
  bool page_is_fresh_ = true;
  bool has_lines_ = false;
  LaidBand held_;  ///< headers that wait for their first line
  LaidBand repeated_header_;
};

}  // namespace pelmora

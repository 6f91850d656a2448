// One band with its values filled in, its columns spread out and its rows grown, before it has a place on a page.
#pragma once

#include <deque>

#include "platform/report/prepared_report.h"
#include "platform/report/report_values.h"
#include "platform/report/text_fitting.h"

namespace pelmora {

struct LaidItem : PrintedItem {
  static constexpr int kEverySheet = -1;

  int sheet = kEverySheet;
  double growth = 0;
};

/// Positions count from the band's corner.
struct LaidBand {
  std::vector<LaidItem> items;
  double height = 0;

  void Append(const LaidBand& below);
  /// Takes off and answers the top part. Texts are parted between their lines.
  LaidBand CutOff(double top_height, const std::vector<PrintStyle>& styles);
};

class BandLayout {
 public:
  /// Asks for the widths of the columns, when there are any.
  BandLayout(TfrReport& report, const TfrTemplate& format, TfrUserDataset* columns, ReportValues& values);

  LaidBand LayOut(const TfrBand& band);
  /// How many sheets side by side the columns take.
  int SheetCount() const { return columns_.empty() ? 1 : columns_.back().sheet + 1; }
  const std::vector<PrintStyle>& Styles() const { return styles_; }

 private:
  struct Column {
    int record;
    double width;
    int sheet = 0;
    double offset = 0;
  };

  void PlanColumns(const TfrTemplate& format);
  int AskWidth(int record);
  bool Repeats(const TfrView& view) const { return column_records_ && view.PerColumn(); }
  void AddView(TfrView& view, const Column* column, LaidBand& band);
  void FillText(const TfrMemoView& view, const QString& text, const Column* column, LaidItem& item);
  int StyleOf(const TfrView& view);

  TfrReport& report_;
  TfrUserDataset* column_records_;
  ReportValues& values_;
  std::vector<Column> columns_;
  int usual_column_width_ = 0;
  double column_scale_ = 1;
  std::vector<PrintStyle> styles_;
  std::deque<TextFitter> fitters_;  ///< one for each style
};

}  // namespace pelmora

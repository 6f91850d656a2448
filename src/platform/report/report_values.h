// What the [names] in a format's texts stand for during a run, and the sums that its footers ask for.
#pragma once

#include <map>
#include <optional>

#include "platform/report/band_plan.h"

namespace pelmora {

class ReportValues {
 public:
  static constexpr int kNoColumn = -1;

  /// What one line adds to the sums of some bands.
  struct Tally {
    struct Amount {
      const TfrBand* band;
      QString name;
      int column;
      long double value;
    };
    BandList bands;
    std::vector<Amount> amounts;
  };

  ReportValues(TfrReport& report, const TfrTemplate& format, TfrUserDataset* columns);

  /// `text` as it prints in `band`.
  QString Expand(const QString& text, const TfrBand& band, int column = kNoColumn, const QString& number_format = {});
  /// 0 prints as nothing.
  void SetLineNumber(int number) { line_number_ = number; }

  /// Asks for the current line's values. They count only from `Add` on, since the line may go to the next page.
  Tally TallyLine(const BandList& bands);
  void Add(const Tally& tally);
  void ResetSums(const TfrBand& band) { sums_.erase(&band); }

 private:
  struct Summed {
    QString name;
    bool per_column;
    bool operator==(const Summed&) const = default;
  };
  struct Sums {
    int count = 0;
    std::map<std::pair<QString, int>, long double> totals;
  };

  QString TextOf(const QString& name, const TfrBand& band, int column, const QString& number_format);
  std::optional<Variant> SumOf(const QString& name, const TfrBand& band, int column);
  Variant ValueOf(const QString& name);
  /// What OnGetValue says; Empty when it is unanswered.
  Variant Answer(const QString& name);
  /// LINE#, DATE and TIME when `answer` is blank, or what the Evaluator makes of an expression left unanswered.
  Variant Resolved(const QString& name, const Variant& answer);
  Variant Evaluate(const QString& expression);

  TfrReport& report_;
  TfrUserDataset* columns_;
  std::map<const TfrBand*, std::vector<Summed>> summed_;
  std::map<const TfrBand*, Sums> sums_;
  int line_number_ = 0;
};

}  // namespace pelmora

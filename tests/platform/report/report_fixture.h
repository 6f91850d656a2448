// A form that prints a small table, as the module's forms do through the report's events.
#pragma once

#include <gmock/gmock.h>

#include "platform/core/files.h"
#include "platform/report/prepared_report.h"
#include "platform/report/report.h"
#include "support/windows.h"

namespace pelmora {

class ReportTest : public testing::Test {
 protected:
  ReportTest() {
    lines->SetName("Lines");
    columns->SetName("Columns");
    report->SetDataSet(lines);
    // Runs when the report is prepared, not when it is built, so a test may change rows, headers
    // or least_lines up to then.
    report->OnBeginDoc = [this] {
      // Three rows with least_lines 4 give a range of 4 and a Ta2 of 3; without blank lines Ta2 is
      // 0.
      lines->SetRangeEndCount(std::max<int>(rows.size(), least_lines));
      lines->SetTa2(least_lines > rows.size() ? rows.size() : 0);
      columns->SetRangeEndCount(headers.size());
    };
    report->OnGetValue = [this](const QString& name, Variant& value) {
      // Beyond the last row this is an empty list, so a blank line gets empty values instead of an
      // index out of range.
      const QStringList row = rows.value(lines->RecNo());
      if (headers.contains(name)) value = row.value(headers.indexOf(name));
      if (name == "header") value = headers[columns->RecNo()];
      if (name == "cell") value = row.value(columns->RecNo());
    };
  }

  /// Objects side by side, each 100 wide and as high as the band.
  TfrBand& AddBand(TfrBandType type, const QStringList& texts, int height = 24) {
    TfrBand& band = report->Template().AddBand(type, height);
    for (const QString& text : texts) {
      band.AddText({100 * int(band.Views().size()), 0, 100, height}, text).SetFrame(kAllSides);
    }
    return band;
  }

  /// Leaves room for so many bands of 24 pixels.
  void SetPageLines(int count) { report->Template().SetPaperHeight(21 + count * 24 / kPixelsPerMillimetre); }

  QStringList Pages() {
    QStringList pages;
    if (!report->PrepareReport()) return pages;
    for (int page = 0; page < report->Prepared()->PageCount(); ++page) pages << report->Prepared()->PageText(page);
    return pages;
  }

  // Valid after a successful PrepareReport; at() requires the page to exist.
  const PrintedPage& Items(int page = 0) const { return report->Prepared()->pages.at(page); }

  // Must stay the first of these members: the report and data sets below are created from it, and
  // members are initialized in the order they are declared.
  const Owned<TComponent> form = CreateOwned<TComponent>();
  TfrReport* const report = Create<TfrReport>(form.get());
  TfrUserDataset* const lines = Create<TfrUserDataset>(form.get());
  TfrUserDataset* const columns = Create<TfrUserDataset>(form.get());
  QStringList headers = {"仓库", "名称", "数量"};
  QList<QStringList> rows = {{"甲", "螺丝", "1,000.1"}, {"甲", "螺母", "0.2"}, {"乙", "垫片", "3"}};
  int least_lines = 0;
};

}  // namespace pelmora

// Which bands of a format belong together, and the datasets they run over.
#pragma once

#include <vector>

#include "platform/report/report.h"

namespace pelmora {

using BandList = std::vector<TfrBand*>;

/// A data band with the bands around it.
struct Section {
  BandList headers;
  BandList group_headers;  ///< outer first
  TfrBand* data = nullptr;
  BandList group_footers;  ///< inner first
  BandList footers;
};

class BandPlan {
 public:
  /// Gives the bands their datasets. Raises for an unknown one, and for a band that lacks its data band.
  BandPlan(const TfrTemplate& format, const TfrReport& report);

  BandList titles;
  BandList page_headers;
  std::vector<Section> sections;
  BandList summaries;
  BandList page_footers;
  TfrBand* columns = nullptr;

 private:
  void Add(TfrBand& band, Section& open);
  Section& SectionAbove(const TfrBand& band);
  static void GiveDataSet(Section& section, TfrUserDataset* data_set);
};

}  // namespace pelmora

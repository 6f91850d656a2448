/*
 * Sorts a format's bands by type and order in a single pass. Headers and group headers wait in an
 * open section until a data band completes it, while footers join the section completed last. Only
 * then are the datasets looked up and handed to each section's bands.
 */
#include "platform/report/band_plan.h"

namespace pelmora {
namespace {

// Null means that the band names no dataset; a name that the report's owner does not know raises.
TfrUserDataset* NamedDataSet(const TfrBand& band, const TfrReport& report) {
  if (band.DataSetName().isEmpty()) return nullptr;
  auto* found = report.Owner() ? report.Owner()->FindComponent<TfrUserDataset>(band.DataSetName()) : nullptr;
  if (!found) throw EReportError(QString("%1 的数据源 %2 不存在").arg(band.Name(), band.DataSetName()));
  return found;
}

}  // namespace

BandPlan::BandPlan(const TfrTemplate& format, const TfrReport& report) {
  Section open;
  for (TfrBand* band : format.Bands()) Add(*band, open);
  for (const BandList& left_over : {open.headers, open.group_headers}) {
    if (!left_over.empty()) throw EReportError(left_over.front()->Name() + " 的下方没有数据区");
  }
  for (Section& section : sections) {
    // A group header may do without a footer, but not the reverse.
    if (section.group_footers.size() > section.group_headers.size()) {
      throw EReportError(section.group_footers.back()->Name() + " 没有对应的分组头");
    }
    TfrUserDataset* named = NamedDataSet(*section.data, report);
    GiveDataSet(section, named ? named : report.DataSet());
  }
  if (!columns) return;
  // Unlike a data band, this one does not fall back on the report's dataset.
  columns->data_set_ = columns->found_data_set_ = NamedDataSet(*columns, report);
  if (!columns->data_set_) throw EReportError(columns->Name() + " 没有指定数据源");
}

void BandPlan::Add(TfrBand& band, Section& open) {
  switch (band.BandType()) {
    case btTitle: return titles.push_back(&band);
    case btPageHeader: return page_headers.push_back(&band);
    case btHeader: return open.headers.push_back(&band);
    case btGroupHeader: return open.group_headers.push_back(&band);
    // The exchange empties open for the next section. Header, data, footer, header, data thus give
    // two sections, with the footer in the first.
    case btData: open.data = &band; return sections.push_back(std::exchange(open, {}));
    case btGroupFooter: return SectionAbove(band).group_footers.push_back(&band);
    case btFooter: return SectionAbove(band).footers.push_back(&band);
    case btSummary: return summaries.push_back(&band);
    case btPageFooter: return page_footers.push_back(&band);
    case btColumns: columns = &band;
  }
}

Section& BandPlan::SectionAbove(const TfrBand& band) {
  if (sections.empty()) throw EReportError(band.Name() + " 的上方没有数据区");
  return sections.back();
}

void BandPlan::GiveDataSet(Section& section, TfrUserDataset* data_set) {
  section.data->data_set_ = section.data->found_data_set_ = data_set;
  // The lists are copied here, but their pointers lead to the same bands.
  for (const BandList& bands : {section.headers, section.group_headers, section.group_footers, section.footers}) {
    for (TfrBand* band : bands) band->found_data_set_ = data_set;
  }
}

}  // namespace pelmora

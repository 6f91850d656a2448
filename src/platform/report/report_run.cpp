/*
 * Builds the pages of a report by printing titles, then sections with their records and groups,
 * then summaries. A band is announced to the handlers, laid out, and either waits in held_ or goes
 * to Place, which turns pages as room runs out and passes the pieces to Put. EndPage moves the
 * filled sheets to pages_. The order of layout, tally, page turn and Add decides on which page a
 * line is counted.
 */
#include "platform/report/report_run.h"

#include "platform/core/number_text.h"

namespace pelmora {
namespace {

/// With less room on an empty page, a band that must be parted would never come to its end.
constexpr double kLeastRoom = 24;
constexpr size_t kMostPages = 50'000;

TfrUserDataset* ColumnRecords(const BandPlan& plan) { return plan.columns ? plan.columns->DataSet() : nullptr; }

}  // namespace

ReportRun::ReportRun(TfrReport& report, const TfrTemplate& format)
    : report_(report),
      format_(format),
      plan_(format, report),
      values_(report, format, ColumnRecords(plan_)),
      layout_(report, format, ColumnRecords(plan_), values_),
      sheets_(layout_.SheetCount()),
      bottom_(format.BodySize().height()) {
  // Room is kept beforehand, since EndPage puts the footers without asking whether they fit.
  for (const TfrBand* footer : plan_.page_footers) bottom_ -= footer->Height();
}

PreparedReport ReportRun::Run() {
  for (TfrBand* title : plan_.titles) Print(*title);
  // Titles stand above the page headers of the first page. If they have run over, TurnPage has
  // already put headers on the page now open.
  if (pages_.empty()) PutPageHeaders();
  for (const Section& section : plan_.sections) RunSection(section);
  for (TfrBand* summary : plan_.summaries) Print(*summary);
  EndPage();
  NumberPages();
  return {report_.Title(), format_.PaperSize(), layout_.Styles(), std::move(pages_)};
}

void ReportRun::RunSection(const Section& section) {
  TfrUserDataset* records = section.data->DataSet();
  if (records) records->First();
  if (records && records->Eof() && &section != &plan_.sections.front()) return;

  for (TfrBand* header : section.headers) Hold(*header);
  const LaidBand header = held_;
  Progress progress;
  while (!records || !records->Eof()) {
    RunRecord(section, progress);
    // Until a line is printed, the header still waits in held_, and a page turn would put it on
    // the new page twice.
    if (progress.last_record >= 0 && repeated_header_.items.empty()) repeated_header_ = header;
    if (!records) break;
    records->Next();
  }
  EndGroups(section, progress, 0);
  if (records && progress.last_record >= 0 && !section.group_footers.empty()) {
    records->MoveTo(records->RangeEndCount() - 1);
    records->Next();
  }
  // Cleared first, so that footers running onto a new page get no section header above them. The
  // empty Place then prints headers that no line has followed.
  repeated_header_ = {};
  Place({});
  for (TfrBand* footer : section.footers) Print(*footer);
}

void ReportRun::RunRecord(const Section& section, Progress& progress) {
  if (!Begin(*section.data)) return;
  const TfrUserDataset* records = section.data->DataSet();
  const bool blank = records && records->IsBlankLine();
  if (!blank && !section.group_headers.empty()) ChangeGroups(section, progress);

  values_.SetLineNumber(blank ? 0 : ++progress.line_number);
  LaidBand line = layout_.LayOut(*section.data);
  // Values are fetched before a page turn can run other bands' handlers, and added only after
  // Place. If the 11th line moves to the next page, the footer of the old page still counts 10.
  const ReportValues::Tally tally = values_.TallyLine(blank ? BandList() : SummingBands(section));
  BreakPageFor(*section.data);
  Place(std::move(line));
  has_lines_ = true;
  values_.Add(tally);
  if (!blank || progress.last_record < 0) progress.last_record = records ? records->RecNo() : 0;
}

void ReportRun::ChangeGroups(const Section& section, Progress& progress) {
  QStringList keys;
  for (const TfrBand* header : section.group_headers) keys << values_.Expand(header->Condition(), *header);
  // The outermost level whose key differs. Keys A, 2 after A, 1 give 1, so level 0 goes on; the
  // first record finds no keys and gives 0.
  const qsizetype changed = std::ranges::mismatch(keys, progress.group_keys).in1 - keys.begin();
  if (changed == keys.size()) return;

  TfrUserDataset* records = section.data->DataSet();
  const int record = records ? records->RecNo() : 0;
  EndGroups(section, progress, changed);
  if (records) records->MoveTo(record);
  for (qsizetype level = changed; level < keys.size(); ++level) Hold(*section.group_headers[level]);
  progress.group_keys = keys;
  progress.line_number = 0;
  // Footers and headers have made themselves the current band. OnBeginBand therefore fires twice
  // for a record that starts a group, and its first answer stands.
  Begin(*section.data);
}

void ReportRun::EndGroups(const Section& section, const Progress& progress, qsizetype outermost) {
  // Footers run from the innermost group outwards. With two levels and a change at level 1, 2 - 1
  // = 1 footer prints, the inner one.
  const qsizetype ending = std::min<qsizetype>(progress.group_keys.size() - outermost, section.group_footers.size());
  for (qsizetype index = 0; index < ending; ++index) {
    if (TfrUserDataset* records = section.data->DataSet()) records->MoveTo(progress.last_record);
    Print(*section.group_footers[index]);
  }
}

BandList ReportRun::SummingBands(const Section& section) const {
  BandList bands = section.group_footers;
  const auto add = [&bands](const BandList& more) { bands.insert(bands.end(), more.begin(), more.end()); };
  add(section.footers);
  if (&section != &plan_.sections.front()) return bands;
  add(plan_.summaries);
  add(plan_.page_footers);
  return bands;
}

bool ReportRun::Begin(TfrBand& band) {
  report_.current_band_ = &band;
  bool print = true;
  report_.OnBeginBand(&band, print);
  return print;
}

LaidBand ReportRun::LayOut(TfrBand& band) {
  LaidBand laid = Begin(band) ? layout_.LayOut(band) : LaidBand();
  // Follows the layout, which still reads the sums; a band left out by a handler starts from zero
  // too.
  values_.ResetSums(band);
  return laid;
}

void ReportRun::Hold(TfrBand& band) {
  BreakPageFor(band);
  held_.Append(LayOut(band));
}

void ReportRun::Print(TfrBand& band) {
  BreakPageFor(band);
  Place(LayOut(band));
}

void ReportRun::BreakPageFor(const TfrBand& band) {
  if (band.StartsPage() && has_lines_) TurnPage();
}

void ReportRun::Place(LaidBand band) {
  if (held_.height > 0 || !held_.items.empty()) {
    held_.Append(band);
    band = std::exchange(held_, {});
  }
  if (band.height == 0 && band.items.empty()) return;
  // A band taller than the body begins here if more than a quarter of the body is left. With a
  // body of 1000, a band of 1200 begins at 600, but from 800 it goes to a new page.
  const bool must_be_parted = band.height > bottom_ && bottom_ - y_ > bottom_ / 4;
  if (band.height > bottom_ - y_ && !page_is_fresh_ && !must_be_parted) TurnPage();
  while (band.height > bottom_ - y_) {
    const double before = band.height;
    if (bottom_ - y_ >= kLeastRoom) Put(band.CutOff(bottom_ - y_, layout_.Styles()));
    // Nothing was cut off, so another page would not help and the loop would not end.
    if (band.height >= before) throw EReportError("纸张太小,放不下打印格式的内容");
    TurnPage();
  }
  Put(band);
  page_is_fresh_ = false;
}

void ReportRun::Put(const LaidBand& band) {
  const double margin = format_.Margin() * kPixelsPerMillimetre;
  for (const LaidItem& item : band.items) {
    for (int sheet = 0; sheet < std::ssize(sheets_); ++sheet) {
      if (item.sheet != sheet && item.sheet != LaidItem::kEverySheet) continue;
      sheets_[sheet].emplace_back(item).box.translate(margin, margin + y_);
    }
  }
  y_ += band.height;
}

void ReportRun::TurnPage() {
  EndPage();
  if (pages_.size() > kMostPages) throw EReportError("页数太多");
  PutPageHeaders();
  Put(repeated_header_);
  page_is_fresh_ = true;
  has_lines_ = false;
}

void ReportRun::PutPageHeaders() {
  for (TfrBand* header : plan_.page_headers) Put(LayOut(*header));
}

void ReportRun::EndPage() {
  y_ = bottom_;
  for (TfrBand* footer : plan_.page_footers) Put(LayOut(*footer));
  for (PrintedPage& sheet : sheets_) pages_.push_back(std::exchange(sheet, {}));
  y_ = 0;
}

// Needs the complete pages_. Sheets are numbered singly, so two pages of three sheets count as 6.
void ReportRun::NumberPages() {
  int number = 0;
  for (PrintedPage& page : pages_) {
    ++number;
    for (PrintedItem& item : page) {
      if (item.text.contains(kPageNumberMark)) item.text.replace(kPageNumberMark, IntToStr(number));
      if (item.text.contains(kPageCountMark)) item.text.replace(kPageCountMark, IntToStr(std::ssize(pages_)));
    }
  }
}

}  // namespace pelmora

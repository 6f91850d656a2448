#include "host/formats/format_window.h"

#include "host/formats/format_canvas.h"
#include "host/formats/format_properties.h"
#include "platform/core/scope_guards.h"
#include "platform/report/preview.h"
#include "platform/ui/action.h"
#include "platform/ui/menu.h"
#include "platform/ui/modal.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr int kMostUndoSteps = 200;
constexpr int kNewFontHeight = 12;
constexpr QSize kNewViewSize(96, 24);

/// Behind the object added last, as long as the row has room.
QRect FreePlace(const TfrBand& band, int body_width) {
  if (band.Views().empty()) return {{}, kNewViewSize};
  const QRect last = band.Views().back()->Bounds();
  const QRect beside(last.topRight() + QPoint(1, 0), kNewViewSize);
  return beside.right() < body_width ? beside : QRect(QPoint(0, last.bottom() + 1), kNewViewSize);
}

QStringList DataSetNames(const TComponent& form) {
  QStringList names;
  for (const TComponent* component : form.Components()) {
    if (component->InheritsFrom(TfrUserDataset::Class())) names << component->Name();
  }
  return names;
}

}  // namespace

PELMORA_PUBLISH(TFormatWindow) {
  DEFINITION("format_window");
  HANDLER(FormatChanged);
  HANDLER(SelectionChanged);
  HANDLER(aSaveExecute);
  HANDLER(aPreviewExecute);
  HANDLER(aUndoExecute);
  HANDLER(aAddTextExecute);
  HANDLER(aAddPictureExecute);
  HANDLER(aDeleteExecute);
  HANDLER(aPageExecute);
  HANDLER(aExitExecute);
}

TFormatWindow::TFormatWindow(TfrReport& report, std::function<void(const QByteArray&)> store)
    : report_(report), store_(std::move(store)), stored_(report.Template().ToBytes()), history_{stored_} {}

void TFormatWindow::Construct() {
  Inherited::Construct();
  SetCaption(Caption() + " - " + report_.FileName());
  for (int type = btTitle; type <= btColumns; ++type) {
    auto* item = Create<TMenuItem>(this);
    item->SetName(QString("mnuBand%1").arg(type));
    item->SetCaption(BandTypeNames()[type]);
    item->OnClick = [this, type](TObject*) { AddBand(static_cast<TfrBandType>(type)); };
    item->NestIn(*popBands);
  }
  Properties->Build(DataSetNames(*report_.Owner()));
  ShowFormat(stored_);
}

void TFormatWindow::ShowFormat(const QByteArray& bytes) {
  format_ = TfrTemplate::FromBytes(bytes);
  Canvas->SetFormat(*format_);
}

void TFormatWindow::SelectionChanged() { Properties->ShowPropertiesOf(Canvas->Selected(), *format_); }

void TFormatWindow::FormatChanged() {
  Canvas->Refresh();
  if (const QByteArray now = format_->ToBytes(); now != history_.back()) history_ << now;
  if (history_.size() > kMostUndoSteps) history_.removeFirst();
}

void TFormatWindow::aUndoExecute() {
  if (history_.size() < 2) return;
  history_.removeLast();
  ShowFormat(history_.back());
}

void TFormatWindow::Added(TComponent& component) {
  FormatChanged();
  Canvas->Select(&component);
}

/// It goes before the first band that usually prints after it. A further list is dragged into place by hand.
void TFormatWindow::AddBand(TfrBandType type) {
  const std::vector<TfrBand*>& bands = format_->Bands();
  const auto later = std::ranges::find_if(bands, [type](const TfrBand* band) { return band->BandType() > type; });
  const int index = static_cast<int>(later - bands.begin());
  TfrBand& band = format_->AddBand(type, type == btColumns ? 0 : kNewViewSize.height());
  band.SetNestedIndex(index);
  Added(band);
}

TfrBand& TFormatWindow::BandToFill() const {
  TfrBand* band = Canvas->SelectedBand();
  if (!band || band->BandType() == btColumns) throw Exception("请先选择要放入的区域");
  band->SetHeight(std::max(band->Height(), FreePlace(*band, format_->BodySize().width()).bottom() + 1));
  return *band;
}

void TFormatWindow::aAddTextExecute() {
  TfrBand& band = BandToFill();
  TfrMemoView& text = band.AddText(FreePlace(band, format_->BodySize().width()), "文字");
  text.Font().SetHeight(kNewFontHeight);
  Added(text);
}

void TFormatWindow::aAddPictureExecute() {
  TfrBand& band = BandToFill();
  Added(band.AddPicture(FreePlace(band, format_->BodySize().width())));
}

void TFormatWindow::aDeleteExecute() { Canvas->DeleteSelected(); }

void TFormatWindow::aPageExecute() { Canvas->Select(nullptr); }

void TFormatWindow::aPreviewExecute() {
  const bool designing = Preview->Visible();
  if (!designing) {
    const ScopeExit restore([this] { Guarded([this] { report_.LoadFromBytes(stored_); }); });
    report_.LoadFromBytes(history_.back());
    if (!report_.PrepareReport()) return;
    Preview->ShowReport(report_.Prepared());
  }
  Preview->SetVisible(!designing);
  palDesign->SetVisible(designing);
  aPreview->SetCaption(designing ? "预览" : "返回设计");
  btnAddBand->SetEnabled(designing);
  for (TAction* action : {aAddText.get(), aAddPicture.get(), aDelete.get(), aPage.get(), aUndo.get()}) {
    action->SetEnabled(designing);
  }
}

void TFormatWindow::aSaveExecute() {
  format_->CheckSizes();
  store_(history_.back());
  stored_ = history_.back();
  report_.LoadFromBytes(stored_);
}

bool TFormatWindow::CloseQuery() {
  if (history_.back() == stored_) return true;
  const int answer = MessageDlg("打印格式已改动,是否保存?", mtConfirmation, {mbYes, mbNo, mbCancel});
  return answer == mrNo || (answer == mrYes && Guarded([this] { aSaveExecute(); }));
}

}  // namespace pelmora

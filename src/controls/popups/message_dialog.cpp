#include "controls/popups/message_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QStyle>

#include "platform/core/text.h"
#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace pelmora {
namespace {

constexpr int kIconSize = 32;

struct ButtonTexts {
  const char *name, *caption;
};

/// By TMsgDlgBtn.
constexpr ButtonTexts kButtons[] = {{"Yes", "&(Y)是"},      {"No", "&(N)否"},      {"OK", "确定"},
                                    {"Cancel", "取消"},     {"Abort", "&(A)中断"}, {"Retry", "&(R)重试"},
                                    {"Ignore", "&(I)忽略"}, {"All", "&(A)全部"},   {"NoToAll", "全否"},
                                    {"YesToAll", "全是"},   {"Help", "&(H)帮助"}};

/// By TMsgDlgType, without mtCustom.
constexpr struct {
  const char* caption;
  QStyle::StandardPixmap icon;
} kTypes[] = {{"警告", QStyle::SP_MessageBoxWarning},
              {"错误", QStyle::SP_MessageBoxCritical},
              {"信息", QStyle::SP_MessageBoxInformation},
              {"提示", QStyle::SP_MessageBoxQuestion}};

QString CaptionOf(TMsgDlgType type) { return type == mtCustom ? Application().Title() : kTypes[type].caption; }

/// With the accelerator mark on the letter.
QString CaptionOf(TMsgDlgBtn button) { return QString(kButtons[button].caption).replace("&(", "(&"); }

std::vector<TMsgDlgBtn> InOrder(TMsgDlgButtons buttons) {
  std::vector<TMsgDlgBtn> list;
  for (int i = mbYes; i <= mbHelp; ++i) {
    if (buttons.Has(TMsgDlgBtn(i))) list.push_back(TMsgDlgBtn(i));
  }
  return list;
}

TMsgDlgBtn FirstPresent(TMsgDlgButtons buttons, TMsgDlgBtn first, TMsgDlgBtn second, TMsgDlgBtn otherwise) {
  if (buttons.Has(first)) return first;
  return buttons.Has(second) ? second : otherwise;
}

/// The distances of the dialog, which grow with its font.
struct Measures {
  explicit Measures(const QFontMetrics& font) {
    const int x = font.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52;
    const int y = font.height();
    margin = {2 * x, y};
    spacing = {qRound(2.5 * x), qRound(1.25 * y)};
    button = {qRound(12.5 * x), qRound(1.75 * y)};
    button_gap = x;
  }

  QSize margin, spacing, button;
  int button_gap;
};

int Show(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, std::optional<TMsgDlgBtn> default_button,
         int help_context = 0, int x = -1, int y = -1) {
  const auto show = [&] {
    const auto form = CreateOwned<TMessageForm>(text, type, buttons, default_button);
    form->SetHelpContext(help_context);
    form->SetPosition(x < 0 && y < 0 ? poScreenCenter : poDesigned);
    if (x >= 0) form->SetLeft(x);
    if (y >= 0) form->SetTop(y);
    form->ShowModal();
    return form->Answer();
  };
  return Modals().RunMessage({text, type, buttons, CaptionOf(type), show, default_button});
}

}  // namespace

int MessageDlg2(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int help_context) {
  return Show(text, type, buttons, {}, help_context);
}

int MessageDlgPosHelp2(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons, int help_context, int x, int y,
                       const QString&) {
  return Show(text, type, buttons, {}, help_context, x, y);
}

bool ConfirmLoss(const QString& question) { return Show(question, mtConfirmation, {mbYes, mbNo}, mbNo) == mrYes; }

void TMessageForm::Construct() {
  TForm::Construct();
  SetCaption(CaptionOf(type_));
  SetBorderStyle(bsDialog);
  SetKeyPreview(true);

  const QFontMetrics font = Widget()->fontMetrics();
  Measures measures(font);
  const std::vector<TMsgDlgBtn> buttons = InOrder(buttons_);
  for (const TMsgDlgBtn button : buttons) {
    measures.button = measures.button.expandedTo({font.horizontalAdvance(CaptionOf(button)) + 8, 0});
  }
  const int step = measures.button.width() + measures.button_gap;
  const int group_width = std::max(0, int(buttons.size()) * step - measures.button_gap);

  // However long the text, the buttons stay on the screen.
  const QSize screen = ScreenSize();
  const QRect room(0, 0, screen.width() / 2, screen.height() * 3 / 4);
  const QSize text_size =
      font.boundingRect(room, Qt::TextWordWrap | Qt::TextExpandTabs, text_).size().boundedTo(room.size());
  const QPoint corner(measures.margin.width(), measures.margin.height());
  if (type_ != mtCustom) icon_place_ = {corner, QSize(kIconSize, kIconSize)};
  const int indent = type_ != mtCustom ? kIconSize + measures.spacing.width() : 0;
  const QSize block(indent + text_size.width(), std::max(text_size.height(), icon_place_.height()));

  Message = Create<TLabel>(this);
  Message->SetName("Message");
  Message->SetAutoSize(false);
  Message->SetWordWrap(true);
  Message->SetShowAccelChar(false);
  Message->SetCaption(text_);
  if (text_size.height() == room.height()) Message->SetLayout(tlTop);
  Message->SetBounds(corner.x() + indent, corner.y(), text_size.width() + 1, block.height());

  const int buttons_top = corner.y() + block.height() + measures.spacing.height();
  const QSize size(std::max(block.width(), group_width) + 2 * corner.x(),
                   buttons_top + measures.button.height() + corner.y());
  SetBoundsRect({QPoint(screen.width() - size.width(), screen.height() - size.height()) / 2, size});
  Message->SetParent(this);
  AddButtons({QPoint((size.width() - group_width) / 2, buttons_top), measures.button}, step);
}

void TMessageForm::AddButtons(QRect place, int step) {
  for (const TMsgDlgBtn kind : InOrder(buttons_)) {
    auto* button = Create<TButton>(this);
    button->SetName(kButtons[kind].name);
    button->SetCaption(CaptionOf(kind));
    button->SetBoundsRect(place);
    button->SetParent(this);
    button->SetDefault(kind == default_button_.value_or(FirstPresent(buttons_, mbOK, mbYes, mbRetry)));
    button->SetCancel(kind == FirstPresent(buttons_, mbCancel, mbNo, mbOK));
    button->SetModalResult(ModalResultOf(kind));
    button->OnClick = [this, kind](TObject*) {
      answer_ = ModalResultOf(kind);
      if (kind == mbHelp) MessageDlg2("帮助不可用", mtInformation, {mbOK});
    };
    if (button->Default()) SetActiveControl(button);
    place.translate(step, 0);
  }
}

void TMessageForm::Paint(QPainter& painter) {
  if (type_ == mtCustom) return;
  QApplication::style()->standardIcon(kTypes[type_].icon).paint(&painter, icon_place_);
}

void TMessageForm::KeyDown(int& key, TShiftState shift) {
  if (key == Qt::Key_C && shift == TShiftState{ssCtrl}) {
    Beep();
    QGuiApplication::clipboard()->setText(ClipboardText());
    key = 0;
  }
  if (!shift.IsEmpty() || key < Qt::Key_A || key > Qt::Key_Z) return;
  // There is nothing to type here, so the letters work without Alt.
  for (const TMsgDlgBtn kind : InOrder(buttons_)) {
    if (!CaptionOf(kind).contains(u'&' + QString(QChar(key)))) continue;
    key = 0;
    return FindComponent<TButton>(kButtons[kind].name)->Click();
  }
}

QString TMessageForm::ClipboardText() const {
  QString captions;
  for (const TMsgDlgBtn kind : InOrder(buttons_)) captions += CaptionOf(kind).remove(u'&') + "   ";
  const QString divider = QString(27, u'-') + kLineBreak;
  QString text = divider;
  for (const QString& part : {Caption(), text_, captions}) text += part + kLineBreak + divider;
  return text;
}

}  // namespace pelmora

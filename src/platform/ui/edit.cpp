#include "platform/ui/edit.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "platform/core/gbk.h"
#include "platform/core/scope_guards.h"
#include "platform/core/text.h"
#include "platform/ui/look.h"
#include "platform/ui/menu.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

std::unique_ptr<QWidget> MakeEditWidget(TCustomEdit::LineMode mode) {
  if (mode == TCustomEdit::LineMode::kMany) return std::make_unique<QPlainTextEdit>();
  auto edit = std::make_unique<QLineEdit>();
  edit->setMaxLength(std::numeric_limits<int>::max());
  return edit;
}

QString WithLineBreaks(QString text, const QString& line_break) {
  static const QRegularExpression any_break("\r\n|[\r\n\u2028\u2029]");
  return text.replace(any_break, line_break);
}

// The document counts a line break as one position, Text as two.
int ToTextPosition(const QPlainTextEdit& edit, int position) {
  return position + edit.document()->findBlock(position).blockNumber();
}

int ToDocumentPosition(const QString& text, int position) {
  const QStringView before = QStringView(text).left(std::clamp(position, 0, int(text.size())));
  return int(before.size() - before.count(u'\r'));
}

}  // namespace

PELMORA_PUBLISH(TCustomEdit) {
  PROPERTY(Alignment);
  PROPERTY(AutoSelect);
  PROPERTY(BorderStyle);
  PROPERTY(CharCase);
  PROPERTY(MaxLength);
  PROPERTY(PasswordChar);
  PROPERTY(ReadOnly);
  PROPERTY(Text);
  PROPERTY(TextHint);
  EVENT(OnChange);
}

PELMORA_PUBLISH(TEdit) {}

TCustomEdit::TCustomEdit(LineMode mode) : TWinControl(MakeEditWidget(mode)) {
  // What is dropped on an edit would not pass the typed-text path.
  Widget()->setAcceptDrops(false);
  Surface()->setAcceptDrops(false);
  if (LineEdit()) {
    SetSize(120, kEditorHeight);
    Connect(LineEdit(), &QLineEdit::textChanged, [this] { TextEdited(); });
  } else {
    SetSize(185, 89);
    SetAutoSelect(false);
    Connect(TextEdit(), &QPlainTextEdit::textChanged, [this] { TextEdited(); });
  }
  ApplyOptions();
}

QLineEdit* TCustomEdit::LineEdit() const { return qobject_cast<QLineEdit*>(Widget()); }
QPlainTextEdit* TCustomEdit::TextEdit() const { return qobject_cast<QPlainTextEdit*>(Widget()); }

void TCustomEdit::ApplyOptions() {
  if (QLineEdit* edit = LineEdit()) {
    edit->setReadOnly(ReadOnly());
    edit->setEchoMode(PasswordChar().isNull() ? QLineEdit::Normal : QLineEdit::Password);
    edit->setAlignment(ToQtAlignment(Alignment()) | Qt::AlignVCenter);
    edit->setFrame(BorderStyle() != bsNone);
    edit->setPlaceholderText(TextHint());
    return;
  }
  QPlainTextEdit* edit = TextEdit();
  edit->setReadOnly(ReadOnly());
  if (ReadOnly()) edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  ShowFrame(*edit, BorderStyle() != bsNone);
  edit->setPlaceholderText(TextHint());
  const bool sideways = ScrollBars() == ssHorizontal || ScrollBars() == ssBoth;
  edit->setLineWrapMode(WordWrap() && !sideways ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TCustomEdit::SetTextMargins(const QMargins& margins) {
  if (LineEdit()) return LineEdit()->setTextMargins(margins);
  // A scroll area keeps this to its subclasses; naming the member through one is the lawful way in.
  struct Access : QPlainTextEdit {
    using QPlainTextEdit::setViewportMargins;
  };
  (TextEdit()->*static_cast<void (QAbstractScrollArea::*)(const QMargins&)>(&Access::setViewportMargins))(margins);
}

QString TCustomEdit::WindowText() const {
  return LineEdit() ? LineEdit()->text() : WithLineBreaks(TextEdit()->document()->toRawText(), kLineBreak);
}

void TCustomEdit::SetWindowText(const QString& text) {
  const QString wanted = TextEdit() ? WithLineBreaks(WithCase(text), kLineBreak) : WithCase(text);
  SetModified(false);
  if (wanted == WindowText()) return;
  {
    const ScopedValue setting(setting_, true);
    LineEdit() ? LineEdit()->setText(wanted) : TextEdit()->setPlainText(wanted);
    // A text that is too long shows its beginning.
    if (LineEdit() && !Focused()) LineEdit()->setCursorPosition(0);
  }
  TextChanged();
}

void TCustomEdit::TextEdited() {
  if (setting_ || WindowText() == last_text_) return;
  SetModified(true);
  TextChanged();
}

void TCustomEdit::TextChanged() {
  last_text_ = WindowText();
  if (lines_ && !syncing_lines_) {
    const ScopedValue syncing(syncing_lines_, true);
    lines_->SetText(last_text_);
  }
  if (!IsLoading()) Change();
}

void TCustomEdit::Change() { OnChange(this); }

TStringList& TCustomEdit::LineList() {
  if (lines_) return *lines_;
  lines_ = std::make_unique<TStringList>(SplitLines(WindowText()));
  lines_->SetOnChange([this] {
    if (syncing_lines_) return;
    const ScopedValue syncing(syncing_lines_, true);
    SetWindowText(lines_->Lines().join(kLineBreak));
  });
  return *lines_;
}

int TCustomEdit::SelStart() const {
  if (TextEdit()) return ToTextPosition(*TextEdit(), TextEdit()->textCursor().selectionStart());
  return LineEdit()->hasSelectedText() ? LineEdit()->selectionStart() : LineEdit()->cursorPosition();
}

void TCustomEdit::SetSelStart(int start) { Select(start, 0); }
int TCustomEdit::SelLength() const { return int(SelText().size()); }

void TCustomEdit::Select(int start, int length) {
  const QString text = WindowText();
  const auto in_text = [&](qint64 position) { return int(std::clamp<qint64>(position, 0, text.size())); };
  const int from = in_text(start);
  const int to = in_text(qint64(from) + length);
  if (LineEdit()) return from == to ? LineEdit()->setCursorPosition(from) : LineEdit()->setSelection(from, to - from);
  QTextCursor cursor = TextEdit()->textCursor();
  cursor.setPosition(ToDocumentPosition(text, from));
  cursor.setPosition(ToDocumentPosition(text, to), QTextCursor::KeepAnchor);
  TextEdit()->setTextCursor(cursor);
}

void TCustomEdit::SelectAll() { LineEdit() ? LineEdit()->selectAll() : TextEdit()->selectAll(); }

QString TCustomEdit::SelText() const {
  return LineEdit() ? LineEdit()->selectedText() : WithLineBreaks(TextEdit()->textCursor().selectedText(), kLineBreak);
}

void TCustomEdit::SetSelText(const QString& text) {
  {
    const ScopedValue setting(setting_, true);
    LineEdit() ? LineEdit()->insert(text) : TextEdit()->insertPlainText(text);
    if (TextEdit()) TextEdit()->ensureCursorVisible();
  }
  TextEdited();
}

int TCustomEdit::CaretPosition() const {
  return LineEdit() ? LineEdit()->cursorPosition() : ToTextPosition(*TextEdit(), TextEdit()->textCursor().position());
}

QPoint TCustomEdit::CaretPos() const {
  if (LineEdit()) return {CaretPosition(), 0};
  const QTextCursor cursor = TextEdit()->textCursor();
  return {cursor.positionInBlock(), cursor.blockNumber()};
}

QString TCustomEdit::WithCase(const QString& text) const {
  return CharCase() == ecUpperCase ? UpperCase(text) : CharCase() == ecLowerCase ? LowerCase(text) : text;
}

void TCustomEdit::InsertWithinLimit(QString text) {
  if (ReadOnly()) return;
  if (MaxLength() > 0) text = GbkLeft(text, std::max(0, MaxLength() - GbkLength(WindowText()) + GbkLength(SelText())));
  if (!text.isEmpty()) SetSelText(WithCase(text));
}

bool TCustomEdit::InsertTyped(QChar character) {
  // A rare character comes as two halves, and goes in whole.
  if (character.isHighSurrogate()) {
    first_half_ = character;
  } else {
    InsertWithinLimit(character.isLowSurrogate() ? QString(first_half_) + character : QString(character));
  }
  return true;
}

void TCustomEdit::CopyToClipboard() { LineEdit() ? LineEdit()->copy() : TextEdit()->copy(); }

void TCustomEdit::CutToClipboard() {
  CopyToClipboard();
  if (!ReadOnly() && PasswordChar().isNull()) SetSelText({});
}

void TCustomEdit::PasteFromClipboard() {
  const QString text = QApplication::clipboard()->text();
  // A cell copied from a spreadsheet ends in a line break.
  InsertWithinLimit(LineEdit() ? SplitLines(text).value(0) : WithLineBreaks(text, kLineBreak));
}

void TCustomEdit::Undo() { LineEdit() ? LineEdit()->undo() : TextEdit()->undo(); }

bool TCustomEdit::WantsKey(int key, TShiftState shift) const {
  if (LineEdit() || !shift.IsEmpty() || !Focused()) return false;
  return (key == Qt::Key_Return && WantReturns() && !ReadOnly()) || (key == Qt::Key_Tab && WantTabs());
}

void TCustomEdit::DoEnter() {
  if (AutoSelect() && LineEdit() && !CurrentShiftState().Has(ssLeft)) SelectAll();
  Inherited::DoEnter();
}

bool TCustomEdit::WidgetEvent(QWidget&, QEvent& event) {
  if (event.type() == QEvent::InputMethod)
    composing_ = !static_cast<QInputMethodEvent&>(event).preeditString().isEmpty();
  if (event.type() == QEvent::FocusOut) composing_ = false;
  return false;
}

void TCustomEdit::DefaultKeyDown(int& key, TShiftState shift) {
  const QKeySequence keys = ShortCutOf(key, shift);
  const auto is = [&](QKeySequence::StandardKey command) { return QKeySequence::keyBindings(command).contains(keys); };
  if (is(QKeySequence::Paste) || keys == QKeySequence("Shift+Ins")) {
    PasteFromClipboard();
  } else if (is(QKeySequence::Cut)) {
    CutToClipboard();
  } else if (is(QKeySequence::Copy)) {
    CopyToClipboard();
  } else if (key == Qt::Key_Return && TextEdit()) {
    if (WantReturns() || shift.Has(ssCtrl)) InsertWithinLimit(kLineBreak);
  } else {
    return;
  }
  key = 0;
}

void TCustomEdit::DefaultContextMenu(QPoint position, bool& handled) {
  handled = true;
  if (!context_menu_) context_menu_ = CreateOwned<TPopupMenu>();
  TMenuItem& items = *context_menu_->Items();
  const auto offer = [&](const QString& caption, bool enabled, void (TCustomEdit::*command)()) {
    items.Add(caption, [this, command](TObject*) { (this->*command)(); })->SetEnabled(enabled);
  };
  items.Clear();
  offer("撤销(&U)", !ReadOnly() && Modified(), &TCustomEdit::Undo);
  items.Add("-");
  offer("剪切(&T)", !ReadOnly() && SelLength() > 0, &TCustomEdit::CutToClipboard);
  offer("复制(&C)", SelLength() > 0, &TCustomEdit::CopyToClipboard);
  offer("粘贴(&P)", !ReadOnly(), &TCustomEdit::PasteFromClipboard);
  items.Add("-");
  offer("全选(&A)", true, &TCustomEdit::SelectAll);
  context_menu_->Popup(ClientToScreen(position));
}

PELMORA_PUBLISH(TCustomMemo) {
  PROPERTY(Text).NotStored();
  PART(Lines);
  PROPERTY(ScrollBars);
  PROPERTY(WantReturns);
  PROPERTY(WantTabs);
  PROPERTY(WordWrap);
}

TCustomMemo::TCustomMemo() : TCustomEdit(LineMode::kMany) {}

PELMORA_PUBLISH(TMemo) {}

}  // namespace pelmora

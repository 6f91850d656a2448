// Text edits of one line and of many.
#pragma once

#include <QMargins>

#include "platform/core/string_list.h"
#include "platform/ui/control.h"
#include "platform/ui/menu.h"

class QLineEdit;
class QPlainTextEdit;

namespace pelmora {

PELMORA_ENUM(TEditCharCase, ecNormal, ecUpperCase, ecLowerCase);

/// A QLineEdit, or a QPlainTextEdit for a subclass that asks for many lines. Positions count QChars of Text from 0;
/// lines are joined by CR LF.
class TCustomEdit : public TWinControl {
  PELMORA_CLASS(TCustomEdit, TWinControl);

 public:
  enum class LineMode { kOne, kMany };
  explicit TCustomEdit(LineMode mode = LineMode::kOne);

  /// The widget's text, unless a subclass gives it another meaning. A change raises OnChange and clears Modified.
  virtual QString Text() const { return WindowText(); }
  virtual void SetText(const QString& text) { SetWindowText(text); }
  virtual void Clear() { SetText({}); }
  QString WindowText() const;
  void SetWindowText(const QString& text);
  /// Whether the user has changed the text since it was last set.
  PLAIN_PROPERTY(bool, Modified, false);

  int SelStart() const;
  /// Puts the caret there, selecting nothing.
  void SetSelStart(int start);
  int SelLength() const;
  void SetSelLength(int length) { Select(SelStart(), length); }
  /// The caret goes to `start + length`; the length may be negative.
  void Select(int start, int length);
  void SelectAll();
  QString SelText() const;
  /// Replaces the selection as typing would, but also when the edit is read-only.
  void SetSelText(const QString& text);
  int CaretPosition() const;
  /// Column and line.
  QPoint CaretPos() const;
  /// Whether the input method is showing text that is not yet committed.
  bool IsComposing() const { return composing_; }

  // The keys and the context menu come through these too.
  virtual void CopyToClipboard();
  virtual void CutToClipboard();
  virtual void PasteFromClipboard();
  void Undo();

  NOTIFYING_PROPERTY(bool, ReadOnly, ApplyOptions, false);
  /// Limits what is typed or pasted, in GBK bytes; 0 for no limit.
  PLAIN_PROPERTY(int, MaxLength, 0);
  NOTIFYING_PROPERTY(QChar, PasswordChar, ApplyOptions);
  NOTIFYING_PROPERTY(TAlignment, Alignment, ApplyOptions, taLeftJustify);
  NOTIFYING_PROPERTY(TBorderStyle, BorderStyle, ApplyOptions, bsSingle);
  /// Shown in grey while the edit is empty.
  NOTIFYING_PROPERTY(QString, TextHint, ApplyOptions);
  PLAIN_PROPERTY(TEditCharCase, CharCase, ecNormal);
  /// Selects all when the focus comes by the keyboard or from code.
  PLAIN_PROPERTY(bool, AutoSelect, true);

  // For many lines only.
  NOTIFYING_PROPERTY(bool, WordWrap, ApplyOptions, true);
  NOTIFYING_PROPERTY(TScrollStyle, ScrollBars, ApplyOptions, ssNone);
  PLAIN_PROPERTY(bool, WantReturns, true);
  PLAIN_PROPERTY(bool, WantTabs, false);

  /// The text has changed, by the user or from code; not while a form file is read.
  virtual void Change();
  TNotifyEvent OnChange;

  bool WantsKey(int key, TShiftState shift) const override;
  void DoEnter() override;

 protected:
  /// One of the two is null.
  QLineEdit* LineEdit() const;
  QPlainTextEdit* TextEdit() const;
  /// Keeps the text clear of buttons that lie inside the edit.
  void SetTextMargins(const QMargins& margins);
  /// The text as a list of lines, for a subclass that publishes it. Each follows the other's changes.
  TStringList& LineList();

  bool InsertTyped(QChar character) override;
  bool WidgetEvent(QWidget& receiver, QEvent& event) override;
  void DefaultKeyDown(int& key, TShiftState shift) override;
  void DefaultContextMenu(QPoint position, bool& handled) override;

 private:
  void ApplyOptions();
  void TextEdited();
  void TextChanged();
  void InsertWithinLimit(QString text);
  QString WithCase(const QString& text) const;

  std::unique_ptr<TStringList> lines_;
  Owned<TPopupMenu> context_menu_;
  QString last_text_;
  QChar first_half_;
  bool setting_ = false;
  bool syncing_lines_ = false;
  bool composing_ = false;
};

class TEdit : public TCustomEdit {
  PELMORA_CLASS(TEdit, TCustomEdit);
};

class TCustomMemo : public TCustomEdit {
  PELMORA_CLASS(TCustomMemo, TCustomEdit);

 public:
  TCustomMemo();

  TStringList& Lines() { return LineList(); }
};

class TMemo : public TCustomMemo {
  PELMORA_CLASS(TMemo, TCustomMemo);
};

}  // namespace pelmora

// The inspector grid: a row for each published property of one object, edited in place.
#pragma once

#include "designer/inspector/property_editors.h"
#include "platform/ui/control.h"

class QScrollBar;

namespace pelmora {

class TComboBox;
class TEdit;
class TSpeedButton;

PELMORA_ENUM(TPropertyFilter, pfProperties, pfEvents);

/// What is typed takes effect with Enter, and when the row or the grid is left; Escape takes it back.
class TZPropList : public TCustomControl {
  PELMORA_CLASS(TZPropList, TCustomControl);

 public:
  TZPropList();

  /// Null once the object is destroyed.
  TObject* CurObj() const { return object_; }
  void SetCurObj(TObject* object);
  NOTIFYING_PROPERTY(TPropertyFilter, Filter, Rebuild, pfProperties);
  /// The width of the names. The user drags it.
  NOTIFYING_PROPERTY(int, Middle, PlaceEditor, 104);

  /// Goes to a row such as "Left" or "Font.Color", opening what it lies in. False when there is none.
  bool FocusProperty(const QString& path);
  /// Sets what was typed. A value that is refused is reported, and the old one shown again.
  void Commit();
  /// Shows the values as they are now.
  void Synchronize();
  /// What the button of the current row does.
  void EditInDialog();

  /// Whose components and methods the lists offer.
  std::function<TComponent*()> OnGetRoot;
  /// Before a typed or chosen value is set, with its text; it raises to refuse.
  std::function<void(const EditedProperty& property, const QString& text)> OnChanging;
  TNotifyEvent OnChange;

  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  bool WantsKey(int key, TShiftState shift) const override;
  void DoExit() override;

 protected:
  void AfterConstruction() override;
  void Paint(QPainter& painter) override;
  void Resize() override;
  QString HintAt(QPoint position) const override;

 private:
  struct Row {
    std::unique_ptr<TPropertyEditor> editor;
    QString path;
    int level;
  };

  QScrollBar& Scroller() const;
  int RowCount() const { return object_ ? int(rows_.size()) : 0; }
  int RowAt(int y) const;
  int RowTop(int row) const;
  int IndexOf(const QString& path) const;
  TPropertyEditor* CurrentEditor() const;
  void Rebuild();
  void AddRows(PropertyEditors editors, const QString& prefix, int level);
  void GoToRow(int row);
  void ToggleRow(int row);
  void PlaceEditor();
  void PaintRow(QPainter& painter, int row) const;
  QString TypedText() const;
  void EditorKeyDown(int& key);

  Weak<TObject> object_;
  std::vector<Row> rows_;
  QStringList open_paths_;
  QString current_path_;
  /// As the editor gave it back before the user typed.
  QString shown_text_;
  TEdit* edit_ = nullptr;
  TComboBox* list_ = nullptr;
  TSpeedButton* button_ = nullptr;
  bool sizing_ = false;
};

}  // namespace pelmora

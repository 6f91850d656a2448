// The properties of what is selected in a print format, under their Chinese names.
#pragma once

#include "platform/report/template.h"
#include "platform/ui/panel.h"

namespace pelmora {

/// A value counts as soon as it is typed. One that cannot be taken is shown in red and changes nothing.
class TFormatProperties : public TScrollBox {
  PELMORA_CLASS(TFormatProperties, TScrollBox);

 public:
  /// Makes the editors, each named after its property: edtText, edtFontHeight, edtFrame0.
  void Build(const QStringList& data_set_names);
  void ShowPropertiesOf(TComponent& subject, const TfrTemplate& format);

  TNotifyEvent OnChange;

 private:
  struct Field;
  struct Row {
    QString path;
    TControl* panel;
    std::function<void(const PropertyRef&)> show;
  };

  template <class Control>
  Control& AddEditor(TWinControl& row, const QString& name, const QRect& bounds);
  void AddRow(const Field& field);
  void AddText(TWinControl& row, const Field& field);
  void AddChoice(TWinControl& row, const Field& field);
  void AddTicks(TWinControl& row, const Field& field);
  void AddPictureButton(TWinControl& row, const Field& field);
  bool Change(const QString& path, const std::function<void(const PropertyRef&)>& change);

  std::vector<Row> rows_;
  Weak<TComponent> subject_;
  const TfrTemplate* format_ = nullptr;
  bool showing_ = false;
};

}  // namespace pelmora

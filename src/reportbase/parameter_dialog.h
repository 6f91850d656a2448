// Asks for the values of a condition template's markers. "[客户]" is a label with a free input, "[客户**SELECT …]" adds
// a list to choose from, and a marker with 时间 or 日期 in its label asks for a date.
#pragma once

#include <optional>

#include "platform/ui/form.h"

namespace pelmora {

class TkvCustomEdit;

/// The template with the user's values as literals or numbers; nothing when they cancel. `report` fills the lists.
std::optional<QString> AskTemplateValues(TForm& report, const QString& condition_template);

class TfrmSql2Value : public TForm {
  PELMORA_CLASS(TfrmSql2Value, TForm);

 public:
  void BuildParamControls(const QStringList& markers);
  /// In the order of the markers.
  QStringList Values() const;

  /// The inputs' requests go to the owner.
  void WndProc(TMessage& message) override;

 private:
  TkvCustomEdit& CreateParamControl(const QString& label, const QString& item_script);

  COMPONENT(TWinControl, btnOk);
  std::vector<TkvCustomEdit*> inputs_;
};

}  // namespace pelmora

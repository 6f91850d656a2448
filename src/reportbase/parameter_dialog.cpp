#include "reportbase/parameter_dialog.h"

#include "controls/edits/combo_box.h"
#include "controls/edits/date_edit.h"
#include "frame/data/sql_filters.h"
#include "frame/text/markers.h"
#include "platform/core/number_text.h"
#include "platform/core/text.h"
#include "platform/ui/label.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

constexpr int kMargin = 12;
constexpr int kRowStep = 32;
constexpr int kLabelWidth = 120;
constexpr int kInputLeft = kMargin + kLabelWidth + 6;

/// "007" stays a text: as a number it would no longer be the code that was meant.
Variant AsTyped(const QString& text) {
  const std::optional<double> number = TryStrToDouble(text);
  return number && FloatToStr(*number) == text ? Variant(*number) : Variant(text);
}

}  // namespace

std::optional<QString> AskTemplateValues(TForm& report, const QString& condition_template) {
  // The markers are numbered first, since a list script in one may hold apostrophes of its own. A wildcard kept
  // itself in a saved search stays as it is.
  const auto is_marker = [](const QString& name) { return !name.isEmpty() && !IsEscapedWildcard(name); };
  QStringList markers;
  const QString numbered =
      ExpandSystemVariables(condition_template, nullptr, [&](const QString& name, Variant& value, TObject*) {
        if (!is_marker(name)) return false;
        value = u'[' + IntToStr(markers.size()) + u']';
        markers += name;
        return true;
      });
  if (markers.isEmpty()) return condition_template;

  const Owned<TfrmSql2Value> dialog(Create<TfrmSql2Value>(&report));
  dialog->BuildParamControls(markers);
  if (dialog->ShowModal() != mrOk) return std::nullopt;
  const QStringList values = dialog->Values();
  const auto answer = [&](const QString& number, Variant& value, TObject*) {
    if (is_marker(number)) value = AsTyped(values.at(StrToInt(number)));
    return is_marker(number);
  };
  return ExpandStatement(numbered, nullptr, answer).Render();
}

PELMORA_PUBLISH(TfrmSql2Value) { DEFINITION("parameter_dialog"); }

void TfrmSql2Value::BuildParamControls(const QStringList& markers) {
  SetHeight(Height() + int(markers.size()) * kRowStep);
  for (const QString& marker : markers) {
    const int index = int(inputs_.size());
    const qsizetype script_at = marker.indexOf("**", 1);
    auto* label = Create<TLabel>(this);
    label->SetParent(this);
    label->SetAutoSize(false);
    label->SetAlignment(taRightJustify);
    label->SetCaption(marker.left(script_at));
    label->SetBounds(kMargin, kMargin + index * kRowStep, kLabelWidth, label->Height());

    TkvCustomEdit& input =
        CreateParamControl(label->Caption(), script_at > 0 ? marker.sliced(script_at + 2) : QString());
    input.SetParent(this);
    input.SetBounds(kInputLeft, label->Top(), Width() - kInputLeft - kMargin, input.Height());
    input.SetTabOrder(index);
    input.OnKeyDown = [this](TObject*, int& key, TShiftState) {
      if (key == Qt::Key_Return) btnOk->Click();
    };
    inputs_.push_back(&input);
  }
}

TkvCustomEdit& TfrmSql2Value::CreateParamControl(const QString& label, const QString& item_script) {
  if (label.contains("时间") || label.contains("日期")) {
    auto* date = Create<TkvPopupCalendar>(this);
    date->SetDateTime(Today());
    return *date;
  }
  auto* box = Create<TkvComboBox>(this);
  box->SetCanInput(true);
  box->SetInitScript(item_script);
  return *box;
}

QStringList TfrmSql2Value::Values() const {
  QStringList values;
  for (const TkvCustomEdit* input : inputs_) values += input->Text();
  return values;
}

void TfrmSql2Value::WndProc(TMessage& message) {
  message.Msg == CDBInitScript&& Owner() ? Owner()->WndProc(message) : Inherited::WndProc(message);
}

}  // namespace pelmora

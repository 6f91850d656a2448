// The properties that the selected controls have in common, as texts: for the stage's context menu and for an
// inspector that a register drives.
#pragma once

#include "designer/stage/design_stage.h"

namespace pelmora {

class TMultiProps;

/// Which properties a table may show, and in which order.
struct PropertyChoice {
  /// Each line is "name" or "name|caption".
  PropertyChoice(const QStringList& lines, QStringList only_for_one);

  QStringList names;
  QStringList captions;
  /// Left out while several controls are selected.
  QStringList out_names;
};

struct PropertyRow {
  QString name;
  QString caption;
  QString value;

  bool operator==(const PropertyRow&) const = default;
};

QString PropValueToStr(const TObject& object, const PropertyInfo& property);

/// The chosen properties that all the controls have. Of several controls, a text shows the first one's; a number,
/// member or set shows only if all agree; and nothing else shows a value.
std::vector<PropertyRow> GetPropTable(const Selection& controls, const PropertyChoice& choice);

/// Sets a number, character, member or text on each control; an empty value changes only a text. The first control
/// that refuses raises, and those before it keep the value.
void SetProp(const Selection& controls, const QString& property, const QString& value);

/// The base of what a register's DesignInspector is.
class TCustomInspector : public TComponent {
  PELMORA_CLASS(TCustomInspector, TComponent);

 public:
  ~TCustomInspector() override;

  /// Further properties to list, each as "name" or "name|caption".
  TStringList& SelfProps() { return self_props_; }
  /// Those whose value comes from OnBtnClick.
  TStringList& BtnProps() { return button_props_; }
  /// Those that are left out while several controls are selected.
  TStringList& OutProps() { return out_props_; }
  TCallPropEditor OnBtnClick;

  void SetDesigning(bool designing);
  void SetRegister(TDesignRegister* design_register);
  /// Of all selected controls.
  void SetProperty(const QString& name, const QString& value);
  /// Has the register select that control.
  void ChangeTarget(TControl& control);
  /// Null until the first gesture of a design run.
  TMultiProps* Table() const { return table_; }

  virtual PropertyChoice GetPropLists() = 0;
  /// The table is up to date.
  virtual void SetPosition() = 0;

 protected:
  virtual void Show() = 0;
  virtual void Hide() = 0;

 private:
  friend class TMultiProps;

  TStringList self_props_;
  TStringList button_props_;
  TStringList out_props_;
  Weak<TDesignRegister> register_;
  Weak<TMultiProps> table_;
  bool designing_ = false;
};

/// Keeps an inspector's table in step with the selection.
class TMultiProps : public SelectionMirror {
 public:
  explicit TMultiProps(TCustomInspector& inspector);

  const std::vector<PropertyRow>& Rows() const { return rows_; }
  void GetValues() { rows_ = GetPropTable(Items(), choice_); }
  void SetPosition() override;

 protected:
  void Changed(TSelectOperation operation) override;

 private:
  Weak<TCustomInspector> inspector_;
  PropertyChoice choice_;
  std::vector<PropertyRow> rows_;
};

}  // namespace pelmora

// A named value of scripts. It can also follow a field, be computed, and be written into a field.
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/object.h"
#include "script/data_source.h"
#include "script/evaluator.h"

namespace pelmora {

/// Where a variable's value comes from.
enum class TVarValueType { vvValue, vvDBField, vvExpression, vvOnEvent };

using TCalcVarEvent = std::function<Variant(TVariable& sender)>;

/// Lives in one TVarsList, which makes and frees it.
class TVariable : public TObject, public LinkOwner, private ScriptScope {
 public:
  TVariable(TVarsList& list, QString name) : list_(&list), name_(std::move(name)) {}
  ~TVariable() override;

  const QString& VarName() const { return name_; }
  /// Raises EBadName when the list has the name. Scripts that used the old one compile again.
  void SetVarName(const QString& name);

  /// Brings the value up to date first.
  Variant GetValue();
  /// Everything computed from the variable follows at once.
  void SetValue(const Variant& value);
  /// Passes on a value that was written through `SharedValue`.
  void ValueChanged();
  /// The cell that compiled scripts read and write.
  std::shared_ptr<Variant> SharedValue() const;

  /// Computes the value unless it is current, and stores it in the result field. A failure leaves Null.
  void Validate();
  void Invalidate();

  TVarValueType ValueType() const { return value_type_; }
  void SetValueType(TVarValueType type);
  /// It sees the other variables of the list.
  QString GetExpression() const;
  void SetExpression(const QString& text);
  void SetOnCalcValue(TCalcVarEvent handler);

  TDataSource* DataSource() const { return data_link_.DataSource(); }
  void SetDataSource(TDataSource* source) { data_link_.SetDataSource(source); }
  const QString& DataField() const { return data_link_.FieldName(); }
  void SetDataField(const QString& name) { data_link_.SetFieldName(name); }

  /// Each new value is written into the result field. Posting the record is somebody else's business.
  bool SaveResult() const { return save_result_; }
  void SetSaveResult(bool save);
  TDataSource* ResultSource() const { return result_link_.DataSource(); }
  void SetResultSource(TDataSource* source) { result_link_.SetDataSource(source); }
  const QString& ResultField() const { return result_link_.FieldName(); }
  void SetResultField(const QString& name) { result_link_.SetFieldName(name); }

  /// Keeps the value in a Variant of the caller's, which must live until `RemoveLink`. With null the value is Null.
  /// Answers where it was kept before.
  Variant* LinkTo(Variant* outside);
  void RemoveLink();
  bool Linked() const { return cell_ != own_value_.get(); }

  /// Raises when `expression`, compiled for this variable's list, would make the variable computed from
  /// itself, through others at any depth.
  void RefuseCircle(const TEvalObj& expression);

  /// Takes over everything but the name.
  void AssignDefinition(const TVariable& source);

  /// The variables that this one is computed from, and those computed from it.
  QStringList GetUsedVarsList();
  QStringList GetUsedByList();

  QString Descr;
  TExprLink Link{*this};

 private:
  friend class TScriptVars;
  friend class TVarsList;
  friend class VariableFile;

  QString GetOwnerName() const override { return name_; }
  TComponent* GetHost() const override;
  bool GetUpdateEnabled() const override;
  void InvalidOperationNotify() override;
  void InvalidValueNotify() override { Invalidate(); }
  void ValidateValueNotify() override { Validate(); }
  TVarsList* ProvideVarsList() override { return list_; }
  TScriptRegFuncs* ProvideRegFuncs() override;
  TScriptUserLib* ProvideUserLib() override;
  void ApproveSource() override;

  TEvalObj& EvalObj();
  QStringList ExpressionLines() const;
  void CalcValue();
  void StoreResult();
  void DefinitionChanged();
  void DataChange();

  TVarsList* list_;
  QString name_;
  TVarValueType value_type_ = TVarValueType::vvValue;
  const std::shared_ptr<Variant> own_value_ = std::make_shared<Variant>();
  Variant* cell_ = own_value_.get();
  bool save_result_ = false;
  bool valid_ = false;
  bool validating_ = false;
  bool stored_ = false;  // in the current record of the result data set
  bool storing_ = false;
  TCalcVarEvent on_calc_value_;
  TFieldDataLink data_link_{[this] { DataChange(); }};
  TFieldDataLink result_link_{[this] { stored_ = false; }};
  std::unique_ptr<TEvalObj> eval_;  // made when first needed
};

}  // namespace pelmora

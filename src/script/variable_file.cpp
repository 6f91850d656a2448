// Keeps the variables of a TScriptVars in a settings file.
#include "platform/core/number_text.h"
#include "platform/core/scope_guards.h"
#include "script/objects/component_lookup.h"
#include "script/settings_file.h"
#include "script/text_utilities.h"
#include "script/variables.h"

namespace pelmora {

// Passes once over the keys of the section. Each variable's own key comes first and makes it
// current; the "@" keys after it fill that variable. Expression lines are gathered in lines_ and
// set as one source, so the expression is not compiled half read. As a friend of TVariable this
// class sets private members directly, without the computing that the setters start.
class VariableFile {
 public:
  VariableFile(TScriptVars& holder, const QString& name) : holder_(holder), file_(OpenSettingsFile(name)) {}

  void ReadItemsFrom() {
    for (const QString& key : file_.Keys(kSection)) {
      const QString text = file_.ReadString(kSection, key);
      if (!key.startsWith(u'@')) {
        StartVariable(key, text);
      } else if (const auto property = current_ ? PropertyOfKey(key, current_->VarName()) : std::nullopt) {
        ReadProperty(UpperCase(*property), text);
      }
    }
    // The last variable has no successor that would finish an expression with fewer lines than
    // announced.
    FinishExpression();
  }

  void WriteItemsTo() {
    // Variables that no longer exist would otherwise stay in the file.
    file_.EraseSection(kSection);
    for (int i = 0; i < holder_.VarsList.Count(); ++i) Write(holder_.VarsList[i]);
    file_.Save();
  }

 private:
  static constexpr char kSection[] = "Variables";
  /// A variable's own key counts these and its lines.
  static constexpr int kPropertyCount = 8;
  static constexpr int kLongestPath = 70;

  void StartVariable(const QString& name, const QString& count) {
    // The lines gathered so far belong to the variable before, so this must run while current_
    // still points to it.
    FinishExpression();
    // A variable with two expression lines is stored with the number 10, which gives 2 here. Text
    // that is no number counts as 0, and the result is then negative.
    line_count_ = std::max(StrToIntDef(count, 0), 0) - kPropertyCount;
    current_ = &holder_.VarsList.CreateVariable(name);
  }

  void ReadProperty(const QString& property, const QString& text) {
    TVariable& variable = *current_;
    const int number = StrToIntDef(text, 0);
    if (property == "DESCR") {
      variable.Descr = text;
    } else if (property == "TYPE") {
      // A number outside the enumeration becomes vvValue. Set directly, the type starts neither a
      // compilation nor a check for circles.
      variable.value_type_ = TVarValueType(number >= 0 && number <= int(TVarValueType::vvOnEvent) ? number : 0);
    } else if (property == "VALUE") {
      *variable.own_value_ = TextToValue(text);
    } else if (property == "DATASOURCE") {
      variable.SetDataSource(SourceAt(text));
    } else if (property == "DATAFIELD") {
      variable.SetDataField(text);
    } else if (property == "RESULTSOURCE") {
      variable.SetResultSource(SourceAt(text));
    } else if (property == "RESULTFIELD") {
      variable.SetResultField(text);
    } else if (property == "SAVERESULT") {
      // SetSaveResult would validate the variable before the rest of its properties are read.
      variable.save_result_ = number != 0;
    } else if (const int line = StrToIntDef(property, -1); line > 0) {
      lines_ += text;
      // With the last line announced the expression is complete; shorter ones are finished by the
      // next variable or at the end.
      if (line >= line_count_) FinishExpression();
    }
  }

  TDataSource* SourceAt(const QString& path) const {
    return path.isEmpty() ? nullptr : &GetDataSourceComp(holder_.Owner(), path.left(kLongestPath));
  }

  void FinishExpression() {
    // Lines are gathered only while there is a current variable, so current_ is not null here.
    // They are taken out before SetSource runs, so if it raises they cannot slip into the next
    // expression.
    if (!lines_.isEmpty()) current_->EvalObj().SetSource(std::exchange(lines_, {}));
  }

  void Write(const TVariable& variable) {
    const QString& name = variable.VarName();
    // Another property needs a higher kPropertyCount as well, because StartVariable subtracts that
    // number to find the count of lines. The value is the variable's own, even while it is linked
    // to an outside cell.
    const std::pair<const char*, QString> properties[kPropertyCount] = {
        {"Descr", variable.Descr},
        {"Type", IntToStr(int(variable.ValueType()))},
        {"Value", variable.own_value_->ToText()},
        {"DataSource", ComponentPath(holder_.Owner(), variable.DataSource())},
        {"DataField", variable.DataField()},
        {"ResultSource", ComponentPath(holder_.Owner(), variable.ResultSource())},
        {"ResultField", variable.ResultField()},
        {"SaveResult", variable.SaveResult() ? "1" : "0"}};
    file_.WriteInteger(kSection, name, kPropertyCount + int(variable.ExpressionLines().size()));
    for (const auto& [property, text] : properties) file_.WriteString(kSection, ItemKey(name, property), text);
    WriteSourceLines(file_, kSection, name, variable.ExpressionLines());
  }

  TScriptVars& holder_;
  IniFile file_;
  TVariable* current_ = nullptr;
  int line_count_ = 0;
  QStringList lines_;
};

void TScriptVars::ReadVariablesFrom(const QString& file_name) {
  if (!FindFile(file_name)) return;
  // Opened before the list is cleared, so a failure to open keeps the old variables.
  VariableFile file(*this, file_name);
  VarsList.Clear();
  // Nothing is computed until all variables exist, since an expression may use one further down.
  // The updates resume even when reading raises.
  VarsList.BeginUpdate();
  const ScopeExit resume([this] { VarsList.EndUpdate(); });
  file.ReadItemsFrom();
}

void TScriptVars::WriteVariablesTo(const QString& file_name) {
  if (!file_name.isEmpty()) VariableFile(*this, file_name).WriteItemsTo();
}

}  // namespace pelmora

// A record editor's life: showing a record, browsing, and what it answers to its controls.
#include "reportbase/record_editor.h"

#include <QClipboard>
#include <QGuiApplication>

#include "controls/data/form_attributes.h"
#include "controls/data/protocol.h"
#include "controls/grid/data_grid.h"
#include "controls/popups/message_dialog.h"
#include "designer/layout/layout_file.h"
#include "frame/binding/list_attributes.h"
#include "frame/binding/table_script.h"
#include "frame/data/system_variables.h"
#include "frame/data/withheld_prices.h"
#include "frame/grids/grid_lookup.h"
#include "frame/host_objects.h"
#include "frame/printing/standard_formats.h"
#include "frame/windows/messages.h"
#include "frame/windows/openers.h"
#include "platform/core/number_text.h"
#include "platform/ui/action.h"
#include "platform/ui/pages.h"
#include "platform/ui/publish.h"
#include "reportbase/record_keys.h"

namespace pelmora {
namespace {

/// An answer that no control gives, so that a message reaches them all.
constexpr int kNeverStop = -1;

}  // namespace

PELMORA_PUBLISH(TbasedataForm) {
  DEFINITION("record_editor");
  HANDLER(FormShow);
  HANDLER(aSaveExecute);
  HANDLER(aSaveNoExitExecute);
  HANDLER(btnSaveAsClick);
  HANDLER(aDeleteExecute);
  HANDLER(aExitExecute);
  HANDLER(Action10999Execute);
  HANDLER(aLastExecute);
  HANDLER(aNextExecute);
  HANDLER(aPrintExecute);
  HANDLER(frReportGetValue);
  HANDLER(grlSqlExecute);
  HANDLER(FormAttrSetAttrEvent);
  HANDLER(ReturnKeyDown);
  HANDLER(Grid1SetEditText);
}

void TbasedataForm::Construct() {
  Inherited::Construct();
  Containers = {this};
  key_fields_ = SplitCommaText(FILEINFO->KeyFieldName());
  row_data_.OnGetVarValue = std::bind_front(&TbasedataForm::GetVarValue, this);
  FirstControl = ActiveControl();
  FindComponent<TWinControl>("palButtons")->SetTabOrder(ControlCount());
  LoadLayoutFile(*this, LayoutFileOf(*this));
  FormAttr->LoadAttrFile(this, HomePath("cfg/" + Name() + ".at2"));
  if (const int offered = OfferedRightsTag()) {
    SetTag(offered);
    SaveClassTag(*this);
  } else if (Tag() == 0) {
    LoadClassTag(*this);
  }
  WithholdPrices();
  InitForm();
}

void TbasedataForm::WithholdPrices() {
  for (TComponent* component : Components()) {
    if (auto* grid = dynamic_cast<TkvGrid*>(component)) WithholdPriceColumns(*grid);
  }
  for (TControl* control : WithheldPriceControls(*this)) control->Free();
}

void TbasedataForm::SetRecord(const QString& key, const QString& presets, TkvGrid* list) {
  KeyValues = key;
  PresetValues = presets;
  ListGrid = list;
}

void TbasedataForm::FormShow() {
  if (Tag() > 0) {
    if (!HostSettings->Rights().Has(Tag())) return Close();
    RegisterContextClass(ClassName(), lblUnionText->Caption(), IntToStr(Tag()), kRecordEditorType);
  }
  ShowRights();
  AfterFormShow();
  IsNewRecord() ? ApplyPresetValues() : LoadData();
}

void TbasedataForm::DoClose(TCloseAction& action) {
  Inherited::DoClose(action);
  if (action == caNone || !has_changed_data_) return;
  if (ChangeCode != 0) PostMessageToAllForms(kMasterDataChanged, ChangeCode);
  SetModalResult(mrYes);
}

bool TbasedataForm::HasRight(ListRight right) const { return Tag() <= 0 || HostSettings->Rights().Has(Tag(), right); }

void TbasedataForm::ShowRights() {
  aSave->SetEnabled(HasRight(IsNewRecord() ? ListRight::kEntry : ListRight::kModify));
  aSaveNoExit->SetEnabled(aSave->Enabled());
  btnSaveAs->SetEnabled(HasRight(ListRight::kEntry));
  aDelete->SetEnabled(!IsNewRecord() && HasRight(ListRight::kDelete));
}

QStringList TbasedataForm::ControlKeyValues(QStringList* fields) {
  QStringList values;
  for (const QString& field : key_fields_) {
    TControl* control = FindControlByFieldName(this, field, true);
    if (!control) continue;
    values += Trim(BoundTextOf(*control));
    if (fields) fields->append(field);
  }
  return values;
}

QString TbasedataForm::GetControlKeyValues(const QString& separator) {
  return JoinKeyValues(ControlKeyValues(), separator);
}

Sql TbasedataForm::GetControlKeyCondition() {
  QStringList fields;
  const QStringList values = ControlKeyValues(&fields);
  return KeyCondition(fields, values);
}

Sql TbasedataForm::GetKeyValuesCondition(const QString& key_values) const {
  return KeyCondition(key_fields_, SplitLines(key_values));
}

void TbasedataForm::ApplyPresetValues() {
  const TStringList presets = SplitCommaText(PresetValues);
  for (int i = 0; i < presets.Count(); ++i) {
    if (TControl* control = FindControlByFieldName(this, presets.Name(i), true))
      control->Perform(CDBSetText, presets.ValueAt(i));
  }
}

void TbasedataForm::LoadData() {
  if (!IsNewRecord()) {
    // A failure raises: empty controls must not pass for the record and be saved over it.
    DataSet record(*HostDB,
                   Sql("SELECT * FROM " + FILEINFO->TableName() + " WHERE ") + GetKeyValuesCondition(KeyValues));
    if (!record.IsEmpty()) {
      SendMessageToControlList(Containers, CDBGetData, &record, 0, kNeverStop, false);
      return;
    }
  }
  const QStringList values = SplitLines(KeyValues);
  for (int i = 0; i < key_fields_.size(); ++i) {
    if (TControl* control = FindControlByFieldName(this, key_fields_[i], true))
      control->Perform(CDBSetText, values.value(i));
  }
}

void TbasedataForm::LoadKey(const QString& key_values) {
  KeyValues = key_values;
  ShowRights();
  LoadData();
}

void TbasedataForm::ClearData() {
  SendMessageToControlList(Containers, CDBClearData, {}, {}, kNeverStop, true);
  ShakeControl(*this);
  for (TControl* outer = FirstControl; outer; outer = outer->Parent()) {
    auto* sheet = dynamic_cast<TTabSheet*>(outer);
    if (sheet && sheet->PageControl()) sheet->PageControl()->SetActivePage(sheet);
  }
  if (FirstControl) FirstControl->SetFocus();
}

void TbasedataForm::BrowseTo(int row) {
  ListGrid->SetRow(row);
  QStringList values;
  for (const QString& field : key_fields_) values += ListGrid->GetValueCells(field, row);
  LoadKey(JoinKeyValues(values));
}

void TbasedataForm::aLastExecute() {
  if (ListGrid && ListGrid->Row() > 1) BrowseTo(ListGrid->Row() - 1);
}

/// Beyond the last row comes a new record, which starts with the values of the one before.
void TbasedataForm::aNextExecute() {
  ListGrid && ListGrid->Row() < ListGrid->RowCount() - 1 ? BrowseTo(ListGrid->Row() + 1) : LoadKey({});
}

bool TbasedataForm::GetVarValue(const QString& name, Variant& value, TObject*) {
  TControl* control = FindControlByFieldNameInList(Containers, name, true);
  if (control) value = BoundTextOf(*control);
  return control;
}

QByteArray TbasedataForm::StandardFormat() const { return MakeSlipFormat(Caption(), Containers, {}); }

void TbasedataForm::PrintRecord(PrintMode mode) {
  const QString file = HomePath("cfg/" + Name() + ".frf");
  if (!FileExists(file)) return void(MessageDlg2("不存在打印格式文件,请在打印格式中创建它", mtInformation, {mbOK}));
  frReport->Evaluator = RegExCalc;
  frReport->SetTitle(Caption());
  try {
    frReport->LoadFromFile(file);
  } catch (const EReportError& error) {
    return ShowInfoMessage("打印格式文件 " + file + " 已损坏: " + error.Message());
  }
  RunReport(*frReport, mode);
}

void TbasedataForm::frReportGetValue(const QString& name, Variant& value) {
  if (!GetSystemVariable(name, value)) GetVarValue(name, value);
}

void TbasedataForm::grlSqlExecute() {
  const QString script = BoundTableScript(*this, FILEINFO->TableName());
  if (!script.isEmpty()) QGuiApplication::clipboard()->setText(script);
}

void TbasedataForm::FormAttrSetAttrEvent(TObject*, TComponent* component, const QString& attribute,
                                         const QString& value, bool& handled) {
  handled = ApplyListAttribute(component, attribute, value);
}

void TbasedataForm::ReturnKeyDown(TObject* sender, int& key, TShiftState) {
  if (key == Qt::Key_Return) SelectNext(dynamic_cast<TWinControl*>(sender));
}

void TbasedataForm::Grid1SetEditText(TObject* sender, int col, int row, const QString& text) {
  DeleteLineOfEmptiedKey(dynamic_cast<TkvGrid&>(*sender), col, row, text);
}

void TbasedataForm::WndProc(TMessage& message) {
  if (message.Msg == kMasterDataChanged) return DataChangeNotice(message.WParam.Number());
  if (!row_data_.HandleMessage(message)) Inherited::WndProc(message);
}

void TbasedataForm::Action10999Execute() {
  if (!IsAdministrator()) return;
  ClearData();
  DesignAndSaveLayout(*this);
}

}  // namespace pelmora

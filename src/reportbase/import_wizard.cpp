#include "reportbase/import_wizard.h"

#include <optional>

#include "controls/popups/message_dialog.h"
#include "docbase/document_form.h"
#include "frame/host_objects.h"
#include "frame/windows/messages.h"
#include "platform/core/number_text.h"
#include "platform/core/scope_guards.h"
#include "platform/core/text.h"
#include "platform/ui/application.h"
#include "platform/ui/file_dialogs.h"
#include "platform/ui/pages.h"
#include "platform/ui/publish.h"
#include "platform/ui/range_controls.h"
#include "platform/workbook/sheet_reader.h"

namespace pelmora {
namespace {

/// Rows are committed in batches: one wait for the disk each would take minutes.
constexpr int kRowsInABatch = 500;
constexpr int kProgressSteps = 100;

QString TextAt(const Sheet& sheet, int row, int col) { return sheet.At(row, col).ToText(); }
QString RowNumber(int row) { return IntToStr(row + 1); }
QString CountLine(const Sheet& sheet) { return "共计资料行数 " + IntToStr(std::max(sheet.RowCount() - 1, 0)); }

/// Letter case counts.
QString FindFieldName(DataSet& table, const QString& name) {
  const Field* field = table.FindField(name);
  return field && field->FieldName() == name && field->CanModify() ? name : QString();
}

}  // namespace

PELMORA_PUBLISH(TfrmImportData) {
  DEFINITION("import_wizard");
  HANDLER(FormCreate);
  HANDLER(btnOpenClick);
  HANDLER(aLastExecute);
  HANDLER(aNextExecute);
  HANDLER(PageControl1Change);
  HANDLER(BitBtn1Click);
  HANDLER(Action1Execute);
}

Owned<TfrmImportData> TfrmImportData::CreateForTable(const QString& table, const QString& key_fields) {
  Owned<TfrmImportData> wizard = CreateOwned<TfrmImportData>();
  wizard->table_ = table;
  wizard->key_fields_ = SplitCommaText(key_fields);
  return wizard;
}

void TfrmImportData::ImportInto(TfdCustomBaseClass& document) {
  document_ = &document;
  TabSheet2->SetTabVisible(false);
  PageControl1Change();
}

void TfrmImportData::FormCreate() {
  SetWidth(prsBar->Left());
  PageControl1Change();
}

void TfrmImportData::btnOpenClick() {
  if (OpenDialog1->Execute()) edtFileName->SetText(OpenDialog1->FileName());
}

void TfrmImportData::aLastExecute() {
  PageControl1->SetActivePageIndex(0);
  PageControl1Change();
}

void TfrmImportData::aNextExecute() {
  PageControl1->SetActivePage(TabSheet2);
  PageControl1Change();
}

void TfrmImportData::PageControl1Change() {
  aLast->SetEnabled(PageControl1->ActivePage() == TabSheet2);
  aNext->SetEnabled(!aLast->Enabled() && TabSheet2->TabVisible());
}

void TfrmImportData::BitBtn1Click() {
  constexpr int kRightMargin = 15;
  SetWidth(meoHints->Left() + meoHints->Width() + kRightMargin);
  meoHints->Show();
  prsBar->Show();
  if (!FileExists(edtFileName->Text())) return lblHints->SetCaption("没有找到这个文件");

  const WaitCursor wait;
  lblHints->SetCaption("导入中止");  // unless it says otherwise in the end
  const ScopeExit show_log([this] { meoHints->Lines() = meoHints->Lines().Lines() + std::exchange(log_, {}); });
  const Sheet sheet = ReadFirstSheet(edtFileName->Text());
  ScopeExit say_stopped([this] { lblHints->SetCaption("导入中止"); });
  lblHints->SetCaption("正在导入......");
  prsBar->SetMax(sheet.RowCount());
  prsBar->SetPosition(1);
  document_ ? ImportToGrid(sheet) : ImportToTable(sheet);
  say_stopped.Dismiss();
  lblHints->SetCaption("导入完成");
}

TfrmImportData::ColumnMap TfrmImportData::MapColumns(const Sheet& sheet, DataSet& table) {
  ColumnMap columns;
  for (int col = 0; col < sheet.ColCount(); ++col) {
    const QString name = TextAt(sheet, 0, col);
    if (FindFieldName(table, name).isEmpty()) {
      log_ += "Excel文件中的 " + name + " 列将被忽略,因为数据表中不存在相关列";
    } else {
      columns.append({name, col});
    }
  }
  // The log tells which columns the questions are about.
  meoHints->Lines() = meoHints->Lines().Lines() + std::exchange(log_, {});
  if (columns.isEmpty()) ShowInfoMessage("原文件中不包含任何可导入的数据分列");
  const bool is_partial = !columns.isEmpty() && columns.size() < sheet.ColCount();
  if (is_partial && MessageDlg2("原文件中有列项被忽略了,是否继续导入?", mtConfirmation, {mbYes, mbNo}) != mrYes)
    return {};
  return columns;
}

TfrmImportData::ColumnMap TfrmImportData::MapKeys(const ColumnMap& columns) {
  ColumnMap keys;
  for (const QString& key : std::as_const(key_fields_)) {
    const auto found = std::ranges::find_if(columns, [&](const auto& column) { return SameText(column.first, key); });
    if (found == columns.end()) log_ += "系统需要的关键列 '" + key + "' 在导入文件中没有发现,可能会造成导入失败.";
    keys.append({key, found == columns.end() ? -1 : found->second});
  }
  return keys.isEmpty() || keys.first().second < 0 ? ColumnMap() : keys;
}

void TfrmImportData::ImportToTable(const Sheet& sheet) {
  DataSet table(*HostDB, Sql("SELECT * FROM " + table_));
  const ColumnMap columns = MapColumns(sheet, table);
  const ColumnMap keys = columns.isEmpty() ? ColumnMap() : MapKeys(columns);
  const bool clears = !columns.isEmpty() && chkClearOld->Checked();
  if (clears && !ConfirmLoss("原有数据将全部删除,确实要清除吗?")) throw EAbort();

  std::optional<Transaction> batch(std::in_place, *HostDB);
  if (clears) {
    HostDB->GetConnection().Execute(Sql("DELETE FROM " + table_));
    table.Open();
  }
  int imported = 0;
  for (int row = 1; row < sheet.RowCount() && !columns.isEmpty(); ++row) {
    ShowProgress(row);
    bool asks = false;
    try {
      imported += ImportRecord(sheet, row, table, columns, keys);
    } catch (const EConnectionLost&) {
      throw;
    } catch (const Exception& error) {
      table.Cancel();
      LogFailure(row, error);
      asks = !radioIgnore->Checked();
    }
    // The old data goes only together with a first new record.
    const bool holds_clearing = clears && imported == 0;
    if (!holds_clearing && (asks || row % kRowsInABatch == 0)) batch->Commit();
    if (asks && UserStopsAfterFailure()) throw EAbort();
    if (!HostDB->GetConnection().InTransaction()) batch.emplace(*HostDB);
  }
  if (imported > 0) batch->Commit();
  log_ += CountLine(sheet) + ",导入行数 " + IntToStr(imported);
}

bool TfrmImportData::ImportRecord(const Sheet& sheet, int row, DataSet& table, const ColumnMap& columns,
                                  const ColumnMap& keys) {
  SqlValues key_values;
  for (const auto& [field, col] : keys) {
    if (col < 0) throw Exception("没有关键列 " + field);
    key_values += TextAt(sheet, row, col);
    if (!Trim(key_values.last().ToText()).isEmpty()) continue;
    log_ += "数据行主键为空值,第" + RowNumber(row) + " 被忽略";
    return false;
  }
  const bool exists = !keys.isEmpty() && table.Locate(key_fields_, key_values);
  if (exists && !radioReplaceOld->Checked()) {
    log_ += "已经存在, 第" + RowNumber(row) + "行  " + key_values.last().ToText() + " 被忽略";
    return false;
  }
  exists ? table.Edit() : table.Append();
  for (const auto& [field, col] : columns) {
    const Variant value = sheet.At(row, col);
    if (const QString problem = ErrorValueProblem(value); !problem.isEmpty())
      throw Exception("字段 " + field + ": " + problem);
    value.IsEmpty() ? table[field].Clear() : table[field].SetValue(value);
  }
  table.Post();
  return true;
}

void TfrmImportData::ImportToGrid(const Sheet& sheet) {
  auto& document = dynamic_cast<TfdCustomBaseClass&>(*document_);
  const auto named_cells = [&](int row) {
    QStringList texts;
    for (int col = 0; col < sheet.ColCount(); ++col) {
      if (!TextAt(sheet, 0, col).isEmpty()) texts += TextAt(sheet, row, col);
    }
    return texts;
  };
  const QStringList names = named_cells(0);
  if (TStringList(names).IndexOf(document.FILEINFO->KeyFieldName()) < 0) {
    log_ += "系统需要的关键列 '" + document.FILEINFO->KeyFieldName() + "' 在导入文件中没有发现,可能会造成导入失败.";
  }
  document.BeginImport();
  const ScopeExit log_count(
      [&] { log_ += CountLine(sheet) + ",导入" + IntToStr(document.ImportedCount()) + "笔数据"; });
  for (int row = 1; row < sheet.RowCount(); ++row) {
    try {
      document.ImportBillData(names, named_cells(row), row == sheet.RowCount() - 1);
    } catch (const EImportStopped& error) {
      log_ += error.Message();
      throw EAbort();
    } catch (const Exception& error) {
      LogFailure(row, error);
    }
    ShowProgress(row);
  }
}

void TfrmImportData::LogFailure(int row, const Exception& error) {
  log_ += "导入第 " + RowNumber(row) + " 行失败,提示:" + error.Message();
}

bool TfrmImportData::UserStopsAfterFailure() const {
  return AskYesNoCancel(log_.last() + "\n数据出现问题,中止退出吗?", "提醒", QuestionButtons::kYesNo) == mrYes;
}

void TfrmImportData::ShowProgress(int row) {
  prsBar->SetPosition(row + 1);
  if (row % std::max(prsBar->Max() / kProgressSteps, 1) == 0) Repaint();
}

}  // namespace pelmora

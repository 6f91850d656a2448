/*
 * Shows the program's modal windows with Qt's dialogs and turns their answers into the program's
 * own types. The free functions build a request and hand it to whatever Modals() returns, so a
 * presenter set through SetModalPresenter receives their requests too. Qt's dialogs run under an
 * Asking guard while they wait; cancelling gives an empty answer, or mrCancel for a message.
 * SavingPlace and NoteSavedFile share one remembered folder, held in memory only.
 */
#include "platform/ui/modal.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyleOptionViewItem>
#include <QTreeView>

#include "platform/core/scope_guards.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"

namespace pelmora {
namespace {

// Null means the built-in presenter. The pointer is not owned, so whoever sets one must put null
// back before destroying it.
ModalPresenter* chosen_presenter = nullptr;
QString last_saving_folder;

struct ButtonKind {
  QMessageBox::StandardButton shown;
  int result;
};

/// In the order of TMsgDlgBtn.
constexpr ButtonKind kButtons[] = {
    {QMessageBox::Yes, mrYes},           {QMessageBox::No, mrNo},       {QMessageBox::Ok, mrOk},
    {QMessageBox::Cancel, mrCancel},     {QMessageBox::Abort, mrAbort}, {QMessageBox::Retry, mrRetry},
    {QMessageBox::Ignore, mrIgnore},     {QMessageBox::SaveAll, mrAll}, {QMessageBox::NoToAll, mrNoToAll},
    {QMessageBox::YesToAll, mrYesToAll}, {QMessageBox::Help, mrNone}};

/// The file list with its sizes and dates in the program's locale: Qt's own list takes the desktop's, which may be
/// English while every other text of the program reads Chinese.
class FilesInProgramLocale : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  // Only display text is replaced. An empty one stays empty, since formatting the size behind it
  // would put a number where Qt shows nothing. The file model knows only its own indexes, hence
  // mapToSource.
  QVariant data(const QModelIndex& index, int role) const override {
    QVariant shown = QIdentityProxyModel::data(index, role);
    if (role != Qt::DisplayRole || shown.toString().isEmpty()) return shown;
    const auto* files = static_cast<const QFileSystemModel*>(sourceModel());
    if (index.column() == kSizeColumn) return QLocale().formattedDataSize(files->size(mapToSource(index)));
    if (index.column() == kDateColumn)
      return QLocale().toString(files->lastModified(mapToSource(index)), QLocale::ShortFormat);
    return shown;
  }

  /// Qt makes the size and date columns of the detail view as wide as its own English texts need, which cuts ours.
  static void WidenColumns(const QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>("treeView");
    if (view == nullptr) return;
    const QLocale locale;
    // Samples that come out wide: 1023 is the largest size still written in plain bytes, 1000 <<
    // 30 has four digits before the decimals, and the date has two-digit fields.
    const std::pair<int, QStringList> widest[] = {
        {kSizeColumn, {locale.formattedDataSize(1023), locale.formattedDataSize(qint64(1000) << 30)}},
        {kDateColumn, {locale.toString(QDateTime(QDate(2024, 12, 28), QTime(23, 59)), QLocale::ShortFormat)}}};
    QStyleOptionViewItem item;
    item.initFrom(view);
    item.features = QStyleOptionViewItem::HasDisplay;
    for (const auto& [column, texts] : widest) {
      // Starting from the present width means a column can grow but not shrink.
      int width = view->header()->sectionSize(column);
      for (const QString& text : texts) {
        item.text = text;
        width = std::max(width, view->style()->sizeFromContents(QStyle::CT_ItemViewItem, &item, {}, view).width());
      }
      view->header()->resizeSection(column, width);
    }
  }

 private:
  // The columns of QFileSystemModel.
  static constexpr int kSizeColumn = 1;
  static constexpr int kDateColumn = 3;
};

/// While the user is asked, the hourglass is put aside and nothing is freed.
class Asking {
 public:
  // Override cursors form a stack: the arrow covers an hourglass set earlier and the destructor's
  // restore uncovers it, so the two calls must stay paired.
  Asking() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
  ~Asking() { QApplication::restoreOverrideCursor(); }

 private:
  HandlerScope running_;
};

QString CaptionOf(const MessageRequest& request) {
  // Has no entry for mtCustom, which must therefore take the program's title before the array is
  // indexed.
  static const char* const kCaptions[] = {"警告", "错误", "信息", "提示"};
  if (!request.caption.isEmpty()) return request.caption;
  return request.type == mtCustom ? Application().Title() : kCaptions[request.type];
}

// Turns pairs of description and patterns into Qt's form: "Workbooks (*.xls)|*.xls;*.xlsx|All
// files|*.*" gives "Workbooks (*.xls *.xlsx)" and "All files (*)". Patterns already written in the
// description are cut at its first bracket, so they do not show twice. A last part without a
// partner is dropped, so an empty filter gives an empty list.
QStringList NameFilters(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString patterns = QString(parts[i + 1]).replace(';', ' ').replace("*.*", "*");
    filters << QString("%1 (%2)").arg(parts[i].section('(', 0, 0).trimmed(), patterns);
  }
  return filters;
}

}  // namespace

int ModalResultOf(TMsgDlgBtn button) { return kButtons[button].result; }

void ModalPresenter::RunForm(TForm& form) {
  // FinishModal, or anything handled in the loop, may free the form, so it is checked again before
  // each use.
  const Weak shown(&form);
  std::optional<Asking> asking;
  // The guard is taken only when an override cursor, such as an hourglass, is in force.
  if (QApplication::overrideCursor()) asking.emplace();
  while (shown && !form.FinishModal() && shown) {
    QEventLoop loop;
    // The loop lives on this stack, so the form's pointer to it is cleared as soon as exec
    // returns.
    form.modal_loop_ = &loop;
    // Once the application is quitting, exec answers -1 without waiting; going round again would
    // spin for as long as FinishModal answers false.
    const bool application_ends = loop.exec(QEventLoop::DialogExec) < 0;
    if (shown) form.modal_loop_ = nullptr;
    if (application_ends) return;
  }
}

int ModalPresenter::RunMessage(const MessageRequest& request) {
  static constexpr QMessageBox::Icon kIcons[] = {QMessageBox::Warning, QMessageBox::Critical, QMessageBox::Information,
                                                 QMessageBox::Question, QMessageBox::NoIcon};
  if (request.show) return request.show();
  const Asking asking;
  QMessageBox box(kIcons[request.type], CaptionOf(request), request.text, {}, QApplication::activeWindow());
  // Otherwise Qt would guess the format, and a text that looks like markup would be rendered as
  // such.
  box.setTextFormat(Qt::PlainText);
  for (int i = 0; i < int(std::size(kButtons)); ++i)
    if (request.buttons.Has(TMsgDlgBtn(i))) box.addButton(kButtons[i].shown);
  if (request.default_button) box.setDefaultButton(kButtons[*request.default_button].shown);
  // An answer that matches no entry counts as cancel.
  const auto* pressed = std::ranges::find(kButtons, QMessageBox::StandardButton(box.exec()), &ButtonKind::shown);
  return pressed == std::end(kButtons) ? mrCancel : pressed->result;
}

std::optional<QString> ModalPresenter::RunInput(const InputRequest& request) {
  const Asking asking;
  QInputDialog dialog(QApplication::activeWindow());
  dialog.setWindowTitle(request.caption);
  dialog.setLabelText(request.prompt);
  dialog.setTextValue(request.value);
  dialog.setTextEchoMode(request.password ? QLineEdit::Password : QLineEdit::Normal);
  dialog.resize(380, dialog.sizeHint().height());
  return dialog.exec() == QDialog::Accepted ? std::optional(dialog.textValue()) : std::nullopt;
}

FileAnswer ModalPresenter::RunFileDialog(const FileRequest& request) {
  static constexpr QFileDialog::FileMode kModes[] = {QFileDialog::ExistingFile, QFileDialog::ExistingFiles,
                                                     QFileDialog::AnyFile, QFileDialog::Directory};
  const Asking asking;
  const QStringList filters = NameFilters(request.filter);
  QFileDialog dialog(QApplication::activeWindow(), request.title, request.path);
  dialog.setProxyModel(new FilesInProgramLocale(&dialog));
  // Comes after setProxyModel, because the widths belong to the columns of the model the view has
  // by then.
  FilesInProgramLocale::WidenColumns(dialog);
  dialog.setFileMode(kModes[int(request.kind)]);
  dialog.setAcceptMode(request.kind == FileRequest::Kind::kSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setDefaultSuffix(request.default_extension);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.value(request.filter_index - 1));
  }
  if (!request.default_extension.isEmpty()) {
    // Keeps the added extension in step with the filter: "Workbooks (*.xls *.xlsx)" gives xls,
    // while "All files (*)" has no match and falls back to the caller's extension.
    const auto follow_filter = [&](const QString& filter) {
      const QString extension = QRegularExpression(R"(\(\*\.(\w+))").match(filter).captured(1);
      dialog.setDefaultSuffix(extension.isEmpty() ? request.default_extension : extension);
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, follow_filter);
    // With the first filter the caller's extension stands until the user picks a filter, even if
    // the patterns begin with another one.
    if (request.filter_index > 1) follow_filter(dialog.selectedNameFilter());
  }
  if (dialog.exec() != QDialog::Accepted) return {};
  // Counts from 1 again; a filter not in the list gives -1 + 1 = 0, raised to 1.
  return {dialog.selectedFiles(), std::max(1, int(filters.indexOf(dialog.selectedNameFilter())) + 1)};
}

std::optional<QColor> ModalPresenter::RunColorDialog(const QColor& color) {
  const Asking asking;
  QColorDialog dialog(color, QApplication::activeWindow());
  return dialog.exec() == QDialog::Accepted ? std::optional(dialog.selectedColor()) : std::nullopt;
}

std::optional<QFont> ModalPresenter::RunFontDialog(const QFont& font) {
  const Asking asking;
  QFontDialog dialog(font, QApplication::activeWindow());
  return dialog.exec() == QDialog::Accepted ? std::optional(dialog.selectedFont()) : std::nullopt;
}

bool ModalPresenter::RunOther(const QString&, const std::function<bool()>& show) {
  const Asking asking;
  return show();
}

ModalPresenter& Modals() {
  static ModalPresenter real;
  return chosen_presenter ? *chosen_presenter : real;
}

void SetModalPresenter(ModalPresenter* presenter) { chosen_presenter = presenter; }

// After NoteSavedFile("/data/out/a.xls"), "b.xls" gives "/data/out/b.xls" and an empty name gives
// "/data/out". If that folder has since gone, the home folder is used, not the documents folder.
QString SavingPlace(const QString& name) {
  if (QDir::isAbsolutePath(name)) return name;
  QString folder = last_saving_folder;
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
  return name.isEmpty() ? folder : QDir(folder).filePath(name);
}

void NoteSavedFile(const QString& path) {
  const QFileInfo file(path);
  last_saving_folder = file.absolutePath();
  Application().ShowStatus("已保存到 " + QDir::toNativeSeparators(file.absoluteFilePath()));
}

void ShowMessage(const QString& text) { MessageDlg(text, mtCustom, {mbOK}); }

int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) {
  return Modals().RunMessage({text, type, buttons});
}

bool InputQuery(const QString& caption, const QString& prompt, QString& value) {
  const std::optional<QString> answer = Modals().RunInput({caption, prompt, value});
  if (answer) value = *answer;
  return answer.has_value();
}

// A cancel cannot be told from an unchanged answer here; InputQuery reports the difference.
QString InputBox(const QString& caption, const QString& prompt, const QString& value) {
  return Modals().RunInput({caption, prompt, value}).value_or(value);
}

}  // namespace pelmora

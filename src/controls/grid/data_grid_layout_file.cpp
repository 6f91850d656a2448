// The file in which a grid keeps its columns as the user last arranged them.
#include "controls/edits/inplace_edit.h"
#include "controls/grid/data_grid.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "platform/ui/streaming.h"

namespace pelmora {
namespace {

/// What the form, or the rows loaded last, decide. Read back into a window of another size, the grid's old place
/// would push it out of the form.
void DropTransientProperties(FormObject& grid) {
  static const QStringList kNames = {"Left",      "Top",        "Width",           "Height",   "Align",
                                     "Anchors",   "Visible",    "Enabled",         "TabOrder", "RowCount",
                                     "FixedRows", "RowHeights", "KeepsFormColumns"};
  std::erase_if(grid.properties, [](const FormProperty& p) { return kNames.contains(p.name, Qt::CaseInsensitive); });
}

QString LayoutPath(const TComponent& grid, const QString& suffix) {
  return HomePath("TEMP/" + (grid.Owner() ? grid.Owner()->Name() : QString()) + suffix);
}

/// A column held back from this user is written as the layout has it.
void WriteHeldBackAsLaidOut(const TCDColumns& columns, FormObject& layout) {
  const auto described = std::ranges::find(layout.properties, QString("Columns"), &FormProperty::name);
  if (described == layout.properties.end()) return;
  std::vector<FormValue>& items = described->value.items;
  for (int col = 0; col < columns.Count() && col < int(items.size()); ++col) {
    if (!columns[col]->IsHeldBack()) continue;
    std::vector<FormProperty>& properties = items[col].properties;
    std::erase_if(properties, [](const FormProperty& p) { return SameText(p.name, "Visible"); });
    if (!columns[col]->LaidOutVisible()) properties.push_back({"Visible", {.text = "False"}});
  }
}

/// The property of that name among `properties`, in any letter case; null when there is none.
template <typename Properties>
auto* Named(Properties& properties, const QString& name) {
  const auto found = std::ranges::find_if(properties, [&](const FormProperty& p) { return SameText(p.name, name); });
  return found == properties.end() ? nullptr : &*found;
}

QString HeaderOf(const FormValue& item) {
  const FormProperty* header = Named(item.properties, "DispText");
  return header ? header->value.text : QString();
}

/// Puts the columns of the form that a layout written before they were added lacks behind the layout's own, with their
/// widths, so that what they show and store is not lost. The columns and frozen columns that the user arranged stay.
void AddColumnsMissingFrom(FormObject& layout, FormObject form) {
  FormProperty* kept = Named(layout.properties, "Columns");
  FormProperty* defined = Named(form.properties, "Columns");
  if (!kept || !defined) return;
  std::vector<FormValue>& items = kept->value.items;
  const qsizetype laid_out = qsizetype(items.size());
  for (FormValue& item : defined->value.items) {
    const QString header = HeaderOf(item);
    const bool is_kept =
        std::ranges::any_of(items, [&](const FormValue& each) { return SameText(HeaderOf(each), header); });
    if (!header.isEmpty() && !is_kept) items.push_back(std::move(item));
  }
  if (qsizetype(items.size()) == laid_out) return;
  if (FormProperty* count = Named(layout.properties, "ColCount")) count->value.text = QString::number(items.size());
  // The file's list of widths covers its own columns.
  FormProperty* widths = Named(layout.properties, "ColWidths");
  if (!widths || qsizetype(widths->value.items.size()) != laid_out) return;
  for (qsizetype col = laid_out; col < qsizetype(items.size()); ++col) {
    if (const FormProperty* width = Named(items[col].properties, "Width")) widths->value.items.push_back(width->value);
  }
}

}  // namespace

QString TkvGrid::LayoutFileName() const {
  return LayoutPath(*this, CfgFile().isEmpty() ? "_" + Name() + ".grd" : CfgFile());
}

QString TkvGrid::LayoutText() const {
  FormObject layout = DescribeComponent(*this, {.events = false, .nested = false});
  DropTransientProperties(layout);
  WriteHeldBackAsLaidOut(Columns(), layout);
  // The user can bring these to 0, which must then win over what the form says.
  for (const char* name : {"FixedCols", "KeyCol"}) {
    if (!layout.Find(name)) layout.properties.push_back({name, {.text = "0"}});
  }
  return FormatFormObject(layout);
}

void TkvGrid::ReadLayout(const QString& text) {
  FormObject layout = ParseFormObject(text);
  DropTransientProperties(layout);
  layout.children.clear();
  if (KeepsFormColumns()) AddColumnsMissingFrom(layout, DescribeComponent(*this, {.events = false, .nested = false}));
  HideEdit();
  ReadComponent(*this, layout, {.call_loaded = false, .on_error = [](const QString&) {}});
  if (InplaceEditor()) InplaceEditor()->DropEditors();
  ApplyReadSettings();
}

bool TkvGrid::LoadCudFile() {
  QString file = LayoutFileName();
  if (!FileExists(file)) file = LayoutPath(*this, ".grd");
  bool handled = false;
  OnLoadCudFile(this, file, handled);
  try {
    if (!handled && FileExists(file)) ReadLayout(ReadTextFile(file, TextEncoding::kGbk));
    return true;
  } catch (const Exception&) {
    return false;  // the form's own layout serves, and replaces the file when the form closes
  }
}

void TkvGrid::SaveCudFile() {
  if (SaveStyle() && !Name().isEmpty()) SaveAllCudFile();
}

void TkvGrid::SaveAllCudFile() {
  QString file = LayoutFileName();
  bool handled = false;
  OnSaveCudFile(this, file, handled);
  if (handled || Trim(GetRows(0).Lines().join(QString())).isEmpty()) return;
  WriteTextFile(file, LayoutText(), TextEncoding::kGbk, MissingFolders::kMake);
}

}  // namespace pelmora

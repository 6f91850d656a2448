/*
 * Builds a column of property editors once and then fits it to whatever is selected. Build turns a
 * table of fields into rows, each with a property path, a panel and a function that fills its
 * editor. ShowPropertiesOf looks up each path in the new subject, hides the rows it has no
 * property for and stacks the rest. Edits go the other way through Change, which writes the
 * property, has the format check its sizes and puts the old value back if either throws.
 */
#include "host/formats/format_properties.h"

#include "host/formats/format_canvas.h"
#include "platform/core/files.h"
#include "platform/core/scope_guards.h"
#include "platform/ui/button.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/look.h"
#include "platform/ui/modal.h"
#include "platform/ui/publish.h"

namespace pelmora {
namespace {

// This also settles how the property is written: kChoice and kTicks go by its ordinal, kLine,
// kLines and kOffers by its text, and kPicture sets the image directly.
enum class Editor { kLine, kLines, kOffers, kChoice, kTicks, kPicture };

constexpr int kRowHeight = 30;
constexpr int kRowWidth = 280;
constexpr QRect kEditorBounds(88, 2, 184, kEditorHeight);
constexpr int kMemoHeight = 56;

}  // namespace

struct TFormatProperties::Field {
  QString path;
  QString caption;
  Editor editor = Editor::kLine;
  /// What is offered, or the members of an enumeration or set by their ordinal.
  QStringList items = {};
  /// The texts of the property that the offered items stand for; none when they are those texts themselves.
  QStringList values = {};
};

PELMORA_PUBLISH(TFormatProperties) { EVENT(OnChange); }

void TFormatProperties::Build(const QStringList& data_set_names) {
  // Both lists pair up by position, so the fields below must cut them alike: the text colour
  // leaves out the first entry, the background the second.
  const QStringList colors = {"clNone", "clDefault", "clBlack", "clSilver", "clRed", "clBlue", "$00EEEEEE"};
  const QStringList color_names = {"无", "默认", "黑", "银灰", "红", "蓝", "浅灰"};
  const Field fields[] = {
      {"PaperWidth", "纸宽(毫米)"},
      {"PaperHeight", "纸高(毫米)"},
      {"Margin", "边距(毫米)"},
      {"BandType", "区域类型", Editor::kChoice, BandTypeNames()},
      {"DataSetName", "数据源", Editor::kOffers, data_set_names},
      {"Condition", "分组条件"},
      {"StartsPage", "分页", Editor::kTicks, {"从新的一页开始"}},
      {"Text", "内容", Editor::kLines},
      {"PictureData", "图片", Editor::kPicture},
      {"Left", "左"},
      {"Top", "上"},
      {"Width", "宽"},
      {"Height", "高"},
      {"Font.Name", "字体"},
      {"Font.Height", "字高"},
      {"Font.Style", "字形", Editor::kTicks, {"粗", "斜", "划线"}},
      {"Font.Color", "文字颜色", Editor::kOffers, color_names.mid(1), colors.mid(1)},
      {"Alignment", "水平对齐", Editor::kChoice, {"靠左", "靠右", "居中"}},
      {"VerticalAlignment", "垂直对齐", Editor::kChoice, {"靠上", "居中", "靠下"}},
      {"NumberFormat", "数字格式", Editor::kOffers, {"#,##0.00", "0.00", "0.####"}},
      {"Frame", "边框", Editor::kTicks, {"左", "上", "右", "下"}},
      {"FrameWidth", "边框粗细"},
      {"Color", "底色", Editor::kOffers, color_names.first(1) + color_names.mid(2), colors.first(1) + colors.mid(2)},
      {"Grows", "增高", Editor::kTicks, {"随内容增高"}},
      {"PerColumn", "重复", Editor::kTicks, {"每个横向列印一次"}},
      {"TagStr", "标记"}};
  for (const Field& field : fields) AddRow(field);
}

template <class Control>
Control& TFormatProperties::AddEditor(TWinControl& row, const QString& name, const QRect& bounds) {
  // The control is owned by the owner of this box, while the row is merely its parent. The dot of
  // a path is dropped from the name.
  Control* control = Create<Control>(Owner());
  control->SetName(QString(name).remove(u'.'));
  control->SetParent(&row);
  control->SetBoundsRect(bounds);
  return *control;
}

void TFormatProperties::AddRow(const Field& field) {
  const int height = field.editor == Editor::kLines ? kMemoHeight + 4 : kRowHeight;
  auto& row = AddEditor<TPanel>(*this, {}, {0, 0, kRowWidth, height});
  auto& label = AddEditor<TLabel>(row, {}, {4, 2, 78, kEditorHeight});
  label.SetAlignment(taRightJustify);
  label.SetCaption(field.caption);
  // Added before the editor is made, because the methods called below put their own function into
  // rows_.back(). The empty one remains for a picture, which has nothing to fill in.
  rows_.push_back({field.path, &row, [](const PropertyRef&) {}});
  switch (field.editor) {
    case Editor::kLine:
    case Editor::kLines: return AddText(row, field);
    case Editor::kOffers:
    case Editor::kChoice: return AddChoice(row, field);
    case Editor::kTicks: return AddTicks(row, field);
    case Editor::kPicture: return AddPictureButton(row, field);
  }
}

void TFormatProperties::AddText(TWinControl& row, const Field& field) {
  const QString name = "edt" + field.path;
  TCustomEdit* edit = nullptr;
  if (field.editor == Editor::kLine) {
    edit = &AddEditor<TEdit>(row, name, kEditorBounds);
  } else {
    edit = &AddEditor<TMemo>(row, name, {kEditorBounds.topLeft(), QSize(kEditorBounds.width(), kMemoHeight)});
  }
  rows_.back().show = [edit](const PropertyRef& property) { edit->SetText(property.info->GetText(*property.object)); };
  edit->OnChange = [this, edit, path = field.path](TObject*) {
    // A refused text stays in the editor in red, while the property has its former value again.
    const bool taken = Change(path, [edit](const PropertyRef& p) { p.info->SetText(*p.object, edit->Text()); });
    edit->Font().SetColor(taken ? clDefault : clRed);
  };
}

void TFormatProperties::AddChoice(TWinControl& row, const Field& field) {
  TComboBox* box = &AddEditor<TComboBox>(row, "edt" + field.path, kEditorBounds);
  const bool by_ordinal = field.editor == Editor::kChoice;
  // An ordinal must come from the list; a text may also be typed freely.
  box->SetStyle(by_ordinal ? csDropDownList : csDropDown);
  box->Items().Assign(field.items);
  // With clRed in the property the box shows 红, and meant turns 红 back into clRed. A text that is
  // not listed passes unchanged both ways.
  const auto shown = [items = field.items, values = field.values](const QString& value) {
    const qsizetype index = values.indexOf(value);
    return index < 0 ? value : items[index];
  };
  const auto meant = [items = field.items, values = field.values](const QString& text) {
    // Fields such as the data source have items but no values, so a match among the items must not
    // be used as an index here.
    const qsizetype index = values.isEmpty() ? -1 : items.indexOf(text);
    return index < 0 ? text : values[index];
  };
  rows_.back().show = [=](const PropertyRef& p) {
    by_ordinal ? box->SetItemIndex(p.info->GetOrdinal(*p.object)) : box->SetText(shown(p.info->GetText(*p.object)));
    box->Font().SetColor(clDefault);
  };
  box->OnChange = [this, box, by_ordinal, meant, path = field.path](TObject*) {
    const bool taken = Change(path, [&](const PropertyRef& p) {
      by_ordinal ? p.info->SetOrdinal(*p.object, box->ItemIndex()) : p.info->SetText(*p.object, meant(box->Text()));
    });
    box->Font().SetColor(taken ? clDefault : clRed);
  };
}

/// A Boolean is a set of one member.
void TFormatProperties::AddTicks(TWinControl& row, const Field& field) {
  // The boxes share the width of one editor: four of them get 184 / 4 = 46 pixels each.
  const int width = kEditorBounds.width() / static_cast<int>(field.items.size());
  std::vector<TCheckBox*> boxes;
  for (int bit = 0; bit < field.items.size(); ++bit) {
    const QRect bounds(kEditorBounds.x() + bit * width, kEditorBounds.y(), width, kEditorHeight);
    TCheckBox* box = boxes.emplace_back(&AddEditor<TCheckBox>(row, "edt" + field.path + QString::number(bit), bounds));
    box->SetCaption(field.items[bit]);
    box->OnClick = [this, box, mask = 1 << bit, path = field.path](TObject*) {
      Change(path, [&](const PropertyRef& p) {
        // Changes one bit and takes the others from the property. With an ordinal of 5, ticking
        // the box of bit 1 gives (5 & ~2) | 2 = 7, and clearing that of bit 0 gives 4.
        p.info->SetOrdinal(*p.object, (p.info->GetOrdinal(*p.object) & ~mask) | (box->Checked() ? mask : 0));
      });
    };
  }
  rows_.back().show = [boxes](const PropertyRef& p) {
    for (size_t bit = 0; bit < boxes.size(); ++bit) boxes[bit]->SetChecked(p.info->GetOrdinal(*p.object) >> bit & 1);
  };
}

void TFormatProperties::AddPictureButton(TWinControl& row, const Field& field) {
  auto& button = AddEditor<TButton>(row, "edt" + field.path, kEditorBounds);
  button.SetCaption("选择图片…");
  button.OnClick = [this, path = field.path](TObject*) {
    const FileAnswer answer = Modals().RunFileDialog({.filter = "图片|*.png;*.jpg;*.jpeg;*.bmp"});
    if (answer.files.isEmpty()) return;
    const QImage picture = QImage::fromData(ReadFile(answer.files.front()));
    // QImage yields a null image for data it cannot decode. Throwing before Change leaves the
    // present picture in place.
    if (picture.isNull()) throw Exception("不是图片文件: " + answer.files.front());
    // The cast requires that the path of this row is found only in picture views.
    Change(path, [&](const PropertyRef& p) { static_cast<TfrPictureView*>(p.object)->SetPicture(picture); });
  };
}

void TFormatProperties::ShowPropertiesOf(TComponent& subject, const TfrTemplate& format) {
  // Change relies on both being set together. The format is held by a plain pointer, so it must
  // live as long as its subject is edited here.
  subject_ = &subject;
  format_ = &format;
  // Filling an editor may raise its change event; while this is set, Change writes nothing back.
  const ScopedValue showing(showing_, true);
  SetScrollPosition({});
  int top = 8;
  for (const Row& row : rows_) {
    const PropertyRef property = FindProperty(subject, row.path);
    row.panel->SetVisible(static_cast<bool>(property));
    if (!property) continue;
    // The row gets the old top and the next one starts below it. Heights of 30 and 60 give tops of
    // 8, 38 and 98; hidden rows take up no room.
    row.panel->SetTop(std::exchange(top, top + row.panel->Height()));
    row.show(property);
  }
}

// Returns false only for a refused value. While the editors are being filled, or when the subject
// lacks the property, nothing is written and the result is true, so no editor turns red.
bool TFormatProperties::Change(const QString& path, const std::function<void(const PropertyRef&)>& change) {
  const PropertyRef property = subject_ && !showing_ ? FindProperty(*subject_, path) : PropertyRef();
  if (!property) return true;
  const QString before = property.info->GetText(*property.object);
  try {
    change(property);
    // Comes after the change because it judges the format as a whole: a value the property accepts
    // can still fail here.
    format_->CheckSizes();
  } catch (const Exception&) {
    // The text taken beforehand restores the property whichever way it was changed, and OnChange
    // is not raised.
    property.info->SetText(*property.object, before);
    return false;
  }
  OnChange(this);
  return true;
}

}  // namespace pelmora

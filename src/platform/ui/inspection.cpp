/*
 * Starts an application without a display, saves pictures of controls and reports layout faults as
 * lines of text. LayoutFaults() makes two passes into one list: CheckChildren() walks down the
 * tree of controls, and CheckIcons() goes through the window's components. Within the first pass,
 * CheckControl() tests a control against its caption and its parent, while CheckChildren()
 * compares it with its siblings.
 */
#include "platform/ui/inspection.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include "platform/core/text.h"
#include "platform/ui/application.h"
#include "platform/ui/collection.h"
#include "platform/ui/image_list.h"
#include "platform/ui/pages.h"
#include "platform/ui/panel.h"

namespace pelmora {
namespace {

/// The smallest screen that planners have.
constexpr char kScreen[] =
    R"({"screens": [{"name": "desk", "x": 0, "y": 0, "width": 1366, "height": 768, "logicalDpi": 96}]})";

/// Drops the remarks that Qt makes about having no display.
void LogMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
  if (!text.startsWith("This plugin does not support") && !text.contains("XDG_RUNTIME_DIR"))
    fprintf(stderr, "%s\n", qUtf8Printable(text));
}

QString Describe(const TControl& control) {
  const QRect box = control.BoundsRect();
  const QString name =
      control.Name().isEmpty() ? control.ClassName() + " '" + control.Caption() + '\'' : control.Name();
  return name + QString(" (%1,%2 %3x%4)").arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
}

bool IsDecoration(const TControl& control) { return control.InheritsFrom("TDecoration"); }

bool IsSeen(const TControl& control) { return control.Visible() && !control.BoundsRect().isEmpty(); }

// Needs a control that has a parent, which holds for the children that CheckChildren() passes.
void CheckControl(const TControl& control, QStringList& faults) {
  const std::optional<QSize> needed = control.CaptionSize();
  if (needed && (needed->width() > control.Width() || needed->height() > control.Height()))
    faults << QString("%1 cuts its caption, which needs %2x%3")
                  .arg(Describe(control))
                  .arg(needed->width())
                  .arg(needed->height());

  const TWinControl& parent = *control.Parent();
  // What is parked altogether above or left of its parent is meant not to be seen.
  const bool parked = control.BoundsRect().right() < 0 || control.BoundsRect().bottom() < 0;
  // A control at x = -100 that is 100 wide has right() == -1 and counts as parked. At 101 wide it
  // touches column 0 and is reported.
  if (!parked && IsSeen(control) && !parent.ClientWidget()->rect().contains(control.BoundsRect()))
    faults << QString("%1 reaches out of %2").arg(Describe(control), Describe(parent));
}

void CheckChildren(const TWinControl& parent, QStringList& faults) {
  // Holds the siblings already visited, so each overlapping pair is reported once.
  std::vector<const TControl*> solid;
  for (const TControl* child : parent.Controls()) {
    // Pages that are not in front are invisible, yet their contents must be checked too.
    if (!child->Visible() && !dynamic_cast<const TTabSheet*>(child)) continue;
    // The unnamed parts of a compound control are its own affair.
    if (child->Name().isEmpty() && !parent.AcceptsControls() && !dynamic_cast<const TPageControl*>(&parent)) continue;
    CheckControl(*child, faults);
    if (const auto* inner = dynamic_cast<const TWinControl*>(child)) CheckChildren(*inner, faults);
    // Hidden pages drop out here, after their contents were checked, because pages of one control
    // share the same place and would all seem to overlap.
    if (!IsSeen(*child) || IsDecoration(*child)) continue;
    for (const TControl* other : solid)
      if (other->BoundsRect().intersects(child->BoundsRect()))
        faults << Describe(*child) + " overlaps " + Describe(*other);
    solid.push_back(child);
  }
}

// Calls itself for the items of each published collection, which are reported under the name of
// the component that holds them.
void CheckIcons(const TObject& object, const QString& name, QStringList& faults) {
  QStringList icons;
  if (FindProperty(object, "IconName")) icons << GetPropertyText(object, "IconName");
  if (object.InheritsFrom(TImageList::Class())) icons << SplitLines(GetPropertyText(object, "Names"));
  for (const QString& icon : icons)
    if (!icon.isEmpty() && !QIcon::hasThemeIcon(icon))
      faults << QString("%1 names the icon %2, which the theme lacks").arg(name, icon);

  for (const PropertyInfo* info : object.ClassType().Properties()) {
    const auto* items = dynamic_cast<TCollection*>(info->GetObject(object));
    // A property that is no collection gives a null pointer, which ends the loop at once.
    for (int i = 0; items && i < items->Count(); ++i) CheckIcons(*items->Item(i), name, faults);
  }
}

}  // namespace

std::unique_ptr<TApplication> StartHeadlessApplication(int& argc, char** argv) {
  qInstallMessageHandler(LogMessage);
  // The file is deleted when this function returns, so it lasts just long enough for the
  // application's constructor to read it.
  QTemporaryFile screen;
  const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
  // An explicit "offscreen" gets the same screen as an empty setting; another platform is left as
  // it is.
  if ((platform.isEmpty() || platform == "offscreen") && screen.open()) {
    screen.write(kScreen);
    // Without the flush the text could still sit in the buffer when Qt opens the file by name.
    screen.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screen.fileName().toUtf8());
  }
  auto application = std::make_unique<TApplication>(argc, argv);
  // Puts back a value without the path, since the screen file will be gone by the time a child
  // process starts.
  qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? "offscreen" : platform);  // for the programs that tests start
  return application;
}

void SavePicture(TControl& control, const QString& file) {
  // Lets pending events, such as delayed layouts, run before the picture is taken.
  Application().ProcessMessages();
  QDir().mkpath(QFileInfo(file).path());
  if (!control.Widget()->grab().save(file)) throw EFileError(QString("Cannot write %1").arg(file));
}

QStringList LayoutFaults(const TWinControl& window) {
  QStringList faults;
  CheckChildren(window, faults);
  for (const TComponent* component : window.Components()) CheckIcons(*component, component->Name(), faults);
  return faults;
}

}  // namespace pelmora

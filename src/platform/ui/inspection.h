// Looking at a window from outside, for the gallery and for tests.
#pragma once

#include <QStringList>
#include <memory>

namespace pelmora {

class TApplication;
class TControl;
class TWinControl;

/// On an unseen screen of 1366 × 768, unless QT_QPA_PLATFORM names a display.
std::unique_ptr<TApplication> StartHeadlessApplication(int& argc, char** argv);

/// Saves the control as it looks, making the folder if need be. Raises EFileError.
void SavePicture(TControl& control, const QString& file);

/// One line for each visible control, on any page, that overlaps a sibling, reaches out of its parent or cuts its
/// caption, and for each icon name that the theme lacks. Shapes, lines and images may lie under other controls.
QStringList LayoutFaults(const TWinControl& window);

}  // namespace pelmora

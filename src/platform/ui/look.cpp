/*
 * Gives the application its style, palette, font, icon theme and language, all from ApplyLook, and
 * offers drawing helpers to the controls. The style passes to Fusion whatever it does not draw
 * itself, and draws its buttons and frames with the same DrawRoundedBox that controls can call.
 * ApplyLook needs an existing QApplication, which becomes the parent of the translators.
 */
#include "platform/ui/look.h"

#include <QApplication>
#include <QFrame>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QPainter>
#include <QProxyStyle>
#include <QStandardPaths>
#include <QStyleOption>
#include <QToolTip>
#include <QTranslator>

namespace pelmora {
namespace {

// A minimum in pixels, applied to the rows of item views by sizeFromContents.
constexpr int kListRowHeight = 24;

/// Fusion, flattened.
class FlatStyle : public QProxyStyle {
 public:
  FlatStyle() : QProxyStyle("Fusion") {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    switch (element) {
      case PE_PanelButtonCommand: return DrawButton(*option, *painter);
      case PE_PanelButtonTool:
        // An auto-raise button shows no box until it is hovered or down; other tool buttons look
        // like push buttons.
        return option->state & State_AutoRaise ? DrawFlatButton(*option, *painter) : DrawButton(*option, *painter);
      case PE_FrameLineEdit:
        return DrawRoundedBox(*painter, option->rect, clNone,
                              option->state & State_HasFocus ? clHighlight : clBtnShadow, 2);
      // The border that ShowFrame turns on. Its corners are square, with a radius of 0, and
      // nothing is filled, so the content stays visible.
      case PE_Frame: return DrawRoundedBox(*painter, option->rect, clNone, clBtnShadow, 0);
      // Draws nothing, which leaves out the base line along the tabs.
      case PE_FrameTabBarBase: return;
      default: return QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    if (element == CE_TabBarTabShape && tab) return DrawTab(*tab, *painter);
    if (element == CE_TabBarTabLabel && tab && (tab->state & State_Selected)) {
      // The option is const and belongs to the caller, so the text colour is changed in a copy.
      QStyleOptionTab selected = *tab;
      selected.palette.setColor(QPalette::WindowText, ToQColor(clHighlight));
      return QProxyStyle::drawControl(element, &selected, painter, widget);
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }

  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                         const QWidget* widget) const override {
    const QSize size = QProxyStyle::sizeFromContents(type, option, contents, widget);
    // expandedTo takes the larger value in each direction: 60 by 17 becomes 60 by 24, while 60 by
    // 40 stays. The zero leaves the width alone.
    if (type == CT_ItemViewItem) return size.expandedTo({0, kListRowHeight});
    if (type == CT_MenuBarItem) return {size.width() + 4, kMenuBarHeight};
    if (type == CT_TabBarTab) return {size.width() + 8, 32};
    return size;
  }

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    // Zero means: a combo box drops a list below itself, dialog buttons have no icons, disabled
    // text has no etched shadow, and a single click on an item does not activate it.
    if (hint == SH_ComboBox_Popup || hint == SH_DialogButtonBox_ButtonsHaveIcons || hint == SH_EtchDisabledText ||
        hint == SH_ItemView_ActivateItemOnSingleClick)
      return 0;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }

  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override {
    return icon == SP_DialogCloseButton || icon == SP_TabCloseButton ? ThemeIcon("window-close-symbolic")
                                                                     : QProxyStyle::standardIcon(icon, option, widget);
  }

 private:
  static void DrawButton(const QStyleOption& option, QPainter& painter) {
    // Null for a tool button, whose option is of another type, hence the test before its features
    // are read.
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(&option);
    // Comes first, so that focus, hover or a pressed state cannot mark a disabled button.
    if (!(option.state & State_Enabled)) return DrawRoundedBox(painter, option.rect, clBtnFace, clSoftLine, 3);
    const bool down = option.state & (State_Sunken | State_On);
    const bool marked = down || (option.state & (State_HasFocus | State_MouseOver)) ||
                        (button && (button->features & QStyleOptionButton::DefaultButton));
    DrawRoundedBox(painter, option.rect, down ? clSoftHighlight : clWindow, marked ? clHighlight : clBtnShadow, 3);
  }

  static void DrawFlatButton(const QStyleOption& option, QPainter& painter) {
    // Down covers both pressed and switched on. A button that is on keeps its box even when
    // disabled, whereas hover counts only when enabled.
    const bool down = option.state & (State_Sunken | State_On);
    if (down || ((option.state & State_MouseOver) && (option.state & State_Enabled)))
      DrawRoundedBox(painter, option.rect, clSoftHighlight, down ? clHighlight : clNone);
  }

  static void DrawTab(const QStyleOptionTab& tab, QPainter& painter) {
    const QRect box = tab.rect;
    if (tab.state & State_Selected) {
      painter.fillRect(box, ToQColor(clWindow));
      // The accent lies on the edge next to the page: the top for tabs below it, otherwise the
      // bottom. QRect's bottom is the last row inside, so a box of rows 0 to 31 gets its line on
      // rows 30 and 31.
      const int y = tab.shape == QTabBar::RoundedSouth ? box.top() : box.bottom() - 1;
      painter.fillRect(box.left(), y, box.width(), 2, ToQColor(clHighlight));
    } else if (tab.state & State_MouseOver) {
      painter.fillRect(box.adjusted(0, 1, 0, -1), ToQColor(clSoftHighlight));
    }
  }
};

QPalette LightPalette() {
  QPalette palette(ToQColor(clWindow), ToQColor(clBtnFace));
  const std::pair<QPalette::ColorRole, TColor> roles[] = {
      {QPalette::Window, clBtnFace},      {QPalette::WindowText, clWindowText},
      {QPalette::Base, clWindow},         {QPalette::AlternateBase, clBtnFace},
      {QPalette::Text, clWindowText},     {QPalette::Button, clBtnFace},
      {QPalette::ButtonText, clBtnText},  {QPalette::Light, clBtnHighlight},
      {QPalette::Mid, clSoftLine},        {QPalette::Dark, clBtnShadow},
      {QPalette::Highlight, clHighlight}, {QPalette::HighlightedText, clHighlightText},
      {QPalette::Link, clHighlight},      {QPalette::PlaceholderText, clGrayText},
      {QPalette::ToolTipBase, clInfoBk},  {QPalette::ToolTipText, clInfoText}};
  // Without a group, setColor sets the active, inactive and disabled colours alike. The disabled
  // ones must therefore be set after this loop, or it would overwrite them.
  for (const auto& [role, color] : roles) palette.setColor(role, ToQColor(color));
  for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, ToQColor(clGrayText));
  palette.setColor(QPalette::Disabled, QPalette::Base, ToQColor(clBtnFace));
  palette.setColor(QPalette::Disabled, QPalette::Highlight, ToQColor(clBtnShadow));
  return palette;
}

/// What Qt's own Chinese texts lack: the file types of the file dialog moved to a class of their own.
class MissingChineseTexts : public QTranslator {
 public:
  using QTranslator::QTranslator;
  QString translate(const char* context, const char* source, const char*, int) const override {
    static const QHash<QString, QString> kTexts = {
        {"Folder", "文件夹"},     {"File", "文件"},  {"%1 File", "%1 文件"}, {"Drive", "驱动器"},
        {"Shortcut", "快捷方式"}, {"Alias", "别名"}, {"Unknown", "未知"}};
    // A null string makes Qt ask the next translator. It is returned for other contexts, and also
    // for a text of this context that the table lacks.
    return qstrcmp(context, "QAbstractFileIconProvider") == 0 ? kTexts.value(source) : QString();
  }
  // No file is loaded, so the base class would report itself empty, and Qt announces no change of
  // language for an empty translator.
  bool isEmpty() const override { return false; }
};

void SpeakChinese() {
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  auto* translator = new QTranslator(qApp);
  // If the file cannot be loaded, this translator is not installed and Qt's other texts stay as
  // they are in its sources.
  if (translator->load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(translator);
  // Installed last, it is asked first.
  QApplication::installTranslator(new MissingChineseTexts(qApp));
}

}  // namespace

void ApplyLook() {
  // setStyle takes ownership of the style, so the pointer is released to it.
  QApplication::setStyle(std::make_unique<FlatStyle>().release());
  QApplication::setPalette(LightPalette());
  QToolTip::setPalette(LightPalette());
  QFont font(QStringList{"Noto Sans CJK SC"});
  // In pixels, like the fixed heights of rows, editors and the menu bar, so that text keeps
  // fitting them whatever the screen's resolution.
  font.setPixelSize(13);
  QApplication::setFont(font);
  // Replaces Qt's own search path with every "icons" directory among the system's data locations,
  // where the theme named next is looked up.
  QIcon::setThemeSearchPaths(
      QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons", QStandardPaths::LocateDirectory));
  QIcon::setThemeName("breeze");
  SpeakChinese();
}

QIcon ThemeIcon(const QString& name) { return name.isEmpty() ? QIcon() : QIcon::fromTheme(name); }

void ShowFrame(QFrame& frame, bool shown) { frame.setFrameShape(shown ? QFrame::StyledPanel : QFrame::NoFrame); }

// Exceptions must not pass through Qt's event handling. Those derived from std::exception end
// here; anything else ends the program, because of noexcept.
void GuardedPainting(const std::function<void()>& paint) noexcept {
  try {
    paint();
  } catch (const std::exception& error) {
    qWarning("Painting failed: %s", error.what());
  }
}

void DrawRoundedBox(QPainter& painter, const QRect& box, TColor fill, TColor line, int radius) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // Without a line the outline takes the colour of the fill, so the shape keeps its full size.
  painter.setPen(ToQColor(line == clNone ? fill : line));
  painter.setBrush(ToQColor(fill));
  // A line of one pixel is centred on its path, so the path runs through the middle of the pixels.
  // A box 10 wide from 0 gets a path from 0.5 to 9.5, and the line covers exactly the first and
  // last column.
  painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  painter.restore();
}

void DrawChevron(QPainter& painter, QPointF centre, Qt::ArrowType direction, const QColor& color) {
  static constexpr QPointF kDown[] = {{-3.5, -1.75}, {0, 1.75}, {3.5, -1.75}};
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(color, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // Moving before turning makes the arrow turn around its own centre.
  painter.translate(centre);
  // The points describe an arrow pointing down. Positive angles turn clockwise on the screen, so
  // 90 brings the tip to the left. Any other direction leaves it pointing down.
  painter.rotate(direction == Qt::UpArrow      ? 180
                 : direction == Qt::LeftArrow  ? 90
                 : direction == Qt::RightArrow ? -90
                                               : 0);
  painter.drawPolyline(kDown, std::size(kDown));
  painter.restore();
}

}  // namespace pelmora

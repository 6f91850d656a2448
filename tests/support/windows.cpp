/*
 * Turns calls such as ClickAt, Type or DragMouse into Qt events for the widget that a user's mouse
 * or keyboard would reach. The mouse functions hand a list of steps to Gesture, which brings the
 * control to the front, finds the widget under the point and runs them. The key functions go
 * through Strokes, which looks up the widget with the keyboard anew for each stroke. An event may
 * destroy its window, so widgets and forms are held by weak pointers between steps.
 */
#include "support/windows.h"

#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>
#include <gtest/gtest.h>

#include "platform/ui/action.h"
#include "platform/ui/edit.h"
#include "platform/ui/menu.h"
#include "platform/ui/pages.h"
#include "platform/ui/streaming.h"

namespace pelmora {
namespace {

void Settle() { Application().ProcessMessages(); }

// The key A is only a carrier: the shortcut is built with it so that its modifiers can be read
// back.
Qt::KeyboardModifiers ModifiersOf(TShiftState shift) { return ShortCutOf(Qt::Key_A, shift)[0].keyboardModifiers(); }

/// Brings the control's window and pages to the front.
bool Reach(TControl& control) {
  // Parents come first, so the outermost window is in front before its pages are chosen, and a
  // hidden parent stops everything with a single failure.
  if (control.Parent() && !Reach(*control.Parent())) return false;
  if (auto* page = dynamic_cast<TTabSheet*>(&control); page && page->PageControl() && page->TabVisible()) {
    const std::vector<TTabSheet*> pages = page->PageControl()->Pages();
    // ChooseTab is given a position among the visible tabs only. With pages A, B and C, of which B
    // has no visible tab, C is the one at 1, not 2.
    page->PageControl()->ChooseTab(
        int(std::count_if(pages.begin(), std::ranges::find(pages, page), std::mem_fn(&TTabSheet::TabVisible))));
  }
  // A form passes without the check for hidden or disabled below. Settling lets the activation
  // arrive before its children are looked at.
  if (dynamic_cast<TForm*>(&control)) {
    if (!control.Parent() && control.Showing() && !control.Widget()->isActiveWindow())
      control.Widget()->activateWindow();
    Settle();
    return true;
  }
  if (control.Visible() && control.Enabled()) return true;
  ADD_FAILURE() << control.ClassName() << ' ' << control.Name() << " is hidden or disabled";
  return false;
}

/// The inner part, or else the surface, that a mouse at this point would be over.
QWidget* WidgetAt(TControl& control, QPoint& point) {
  // The point comes in as a position on the surface and leaves as one in the child found. With a
  // child at (10, 5), the point (12, 9) becomes (2, 4).
  QWidget* below = control.Surface()->childAt(point);
  if (!below) return control.Surface();
  point = below->mapFrom(control.Surface(), point);
  return below;
}

// A move changes no button, hence NoButton; the buttons held during a drag go into `buttons`.
void SendMove(QWidget& widget, QPoint point, Qt::MouseButtons buttons, TShiftState shift) {
  QMouseEvent event(QEvent::MouseMove, point, widget.mapToGlobal(point), Qt::NoButton, buttons, ModifiersOf(shift));
  QApplication::sendEvent(&widget, &event);
}

/// Runs the steps of one gesture for as long as the widget lives.
void Gesture(TControl& control, QPoint point, const std::vector<std::function<void(QWidget*, QPoint)>>& steps) {
  if (!Reach(control)) return;
  const QPointer<QWidget> widget = WidgetAt(control, point);
  // QTest takes the point (0, 0) for the centre.
  if (point.isNull()) point = {0, 1};
  // Qt moves the focus with a click only in a window that is on the screen.
  auto* windowed = dynamic_cast<TWinControl*>(TControl::FromWidget(widget));
  // In a form that is not showing, the focus that a click would bring is set by hand, and only
  // where the widget's policy accepts it by click.
  if (windowed && !windowed->Showing() && (windowed->Widget()->focusPolicy() & Qt::ClickFocus)) windowed->SetFocus();
  for (const auto& step : steps)
    if (widget) step(widget, point);
  Settle();
}

std::function<void(QWidget*, QPoint)> Mouse(QTest::MouseAction action, Qt::MouseButton button, TShiftState shift = {},
                                            QPoint offset = {}) {
  // Captures by value, since the step runs after this function has returned.
  return [=](QWidget* widget, QPoint point) {
    QTest::mouseEvent(action, widget, button, ModifiersOf(shift), point + offset);
  };
}

// An open popup takes the keys before anything else, as in Qt. Next comes the widget with Qt's
// focus, which may be an inner part of the active control, and last the form's active control or
// the form itself.
QWidget* KeyboardWidget(TWinControl& window) {
  if (QWidget* popup = QApplication::activePopupWidget()) return popup->focusWidget() ? popup->focusWidget() : popup;
  TForm* form = window.ParentForm();
  QWidget* holder = window.Widget()->window()->focusWidget();
  const TControl* focused = TControl::FromWidget(holder);
  if (!form) return holder ? holder : window.Widget();
  // A frame passes the keys to the child in it.
  if (focused && form->ContainsControl(focused) && (focused == form->ActiveControl() || focused->ParentForm() != form))
    return holder;
  return form->ActiveControl() ? form->ActiveControl()->Widget() : form->Widget();
}

/// Runs `send` for each stroke, on whichever widget has the keyboard by then.
void Strokes(TWinControl& window, int count, const std::function<void(QWidget*, int)>& send) {
  if (!window.ContainsFocus() && !Reach(window)) return;
  // A form is not focused itself, so its active control keeps the keys.
  if (!window.ContainsFocus() && &window != window.ParentForm()) window.SetFocus();
  // The scope is the whole form, because a stroke such as Tab may move the focus to another
  // control, and the next stroke has to follow it. A form that goes away ends the loop.
  const Weak<TWinControl> scope = window.ParentForm() ? window.ParentForm() : &window;
  for (int i = 0; i < count && scope; ++i) {
    send(KeyboardWidget(*scope), i);
    Settle();
  }
}

void SendKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text) {
  const QPointer<QWidget> target = widget;
  // The press may close the window; the release is then dropped.
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent event(type, key, modifiers, text);
    if (target) QApplication::sendEvent(target, &event);
  }
}

void SendCommit(QWidget* widget, const QString& text) {
  QInputMethodEvent event;
  event.setCommitString(text);
  QApplication::sendEvent(widget, &event);
}

}  // namespace

TForm& ShowFormFrom(const QString& text) {
  TForm* form = Application().CreateForm<TForm>();
  const FormObject definition = ParseFormObject(text);
  form->SetName(definition.name);
  ReadComponent(*form, definition);
  form->Show();
  Settle();
  return *form;
}

void Click(const TComponent& owner, const QString& name) { Click(Find(owner, name)); }

void Click(TComponent& component) {
  if (auto* control = dynamic_cast<TControl*>(&component)) {
    // Only the box and the caption of a check box take a click.
    const bool ticked = control->Widget()->inherits("QCheckBox") || control->Widget()->inherits("QRadioButton");
    // Six pixels in from the edge where the box stands. In a width of 100 that is 6, or 94 from
    // right to left, while other controls are hit at 50.
    const int box = control->Widget()->isRightToLeft() ? control->ClientWidth() - 6 : 6;
    return ClickAt(*control, {ticked ? box : control->ClientWidth() / 2, control->ClientHeight() / 2});
  }
  // Actions and menu items have no widget of their own here, so they are run directly and not
  // through mouse events.
  if (auto* action = dynamic_cast<TAction*>(&component)) {
    EXPECT_TRUE(action->Enabled()) << action->Name() << " is disabled";
    Guarded([action] { action->Execute(); });
  } else if (auto* item = dynamic_cast<TMenuItem*>(&component)) {
    EXPECT_TRUE(item->Enabled() && item->Visible()) << item->Caption() << " is hidden or disabled";
    Guarded([item] { item->Click(); });
  } else {
    ADD_FAILURE() << component.Name() << " cannot be clicked";
  }
  Settle();
}

void ClickAt(TControl& control, QPoint point, TShiftState shift) {
  Gesture(control, point,
          {Mouse(QTest::MousePress, Qt::LeftButton, shift), Mouse(QTest::MouseRelease, Qt::LeftButton, shift)});
}

void DoubleClickAt(TControl& control, QPoint point) {
  // Qt marks the second press by an event type of its own, so the sequence is press, release,
  // double click, release.
  const auto second_press = [](QWidget* widget, QPoint at) {
    QMouseEvent event(QEvent::MouseButtonDblClick, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(widget, &event);
  };
  const auto release = Mouse(QTest::MouseRelease, Qt::LeftButton);
  Gesture(control, point, {Mouse(QTest::MousePress, Qt::LeftButton), release, second_press, release});
}

void RightClickAt(TControl& control, QPoint point) {
  // A right press sent straight to a widget does not make Qt ask for the context menu, so that
  // event is sent as well.
  const auto context_menu = [](QWidget* widget, QPoint at) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
  };
  Gesture(control, point,
          {Mouse(QTest::MousePress, Qt::RightButton), Mouse(QTest::MouseRelease, Qt::RightButton), context_menu});
}

void DragMouse(TControl& control, QPoint from, QPoint to, TShiftState shift) {
  // On the screen, since the control itself may follow the mouse.
  QPoint end;
  const auto move = [&](QWidget* widget, QPoint at) {
    const QPoint start = widget->mapToGlobal(at);
    // Measured from the point really pressed, so the distance is right even where Gesture has
    // shifted it. From (10, 10) to (50, 10), pressed at (110, 210) on the screen, the moves go to
    // (130, 210) and (150, 210). The release reads `end`, so it must come after the move.
    end = start + to - from;
    for (const QPoint point : {(start + end) / 2, end})
      SendMove(*widget, widget->mapFromGlobal(point), Qt::LeftButton, shift);
  };
  const auto release = [&](QWidget* widget, QPoint) {
    Mouse(QTest::MouseRelease, Qt::LeftButton, shift)(widget, widget->mapFromGlobal(end));
  };
  Gesture(control, from, {Mouse(QTest::MousePress, Qt::LeftButton, shift), move, release});
}

void MoveMouse(TControl& control, QPoint point) {
  Gesture(control, point, {[](QWidget* widget, QPoint at) { SendMove(*widget, at, Qt::NoButton, {}); }});
}

void TurnWheel(TControl& control, int notches, TShiftState shift) {
  Gesture(control, control.ClientRect().center(), {[&](QWidget* widget, QPoint at) {
            // Qt counts a wheel in eighths of a degree, and a usual notch is 15 degrees, or 120.
            // Two notches towards the user are -240.
            QWheelEvent event(at, widget->mapToGlobal(at), {}, {0, notches * 120}, {}, ModifiersOf(shift),
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(widget, &event);
          }});
}

void Press(TWinControl& window, const QString& keys) {
  const QStringList names = keys.split(", ");
  Strokes(window, int(names.size()), [&](QWidget* widget, int i) {
    const QKeyCombination stroke = QKeySequence::fromString(names[i])[0];
    // Leaves only this lambda; the strokes that follow are still sent.
    ASSERT_NE(stroke.key(), Qt::Key_unknown) << "There is no key " << names[i];
    // Qt's codes for these keys equal the capital ASCII characters. "A" thus types "a", "Shift+A"
    // types "A", and "Ctrl+A" carries no text.
    const QString text = stroke.key() < 0x80 ? QString(QChar(stroke.key())) : QString();
    const Qt::KeyboardModifiers held = stroke.keyboardModifiers();
    SendKey(widget, stroke.key(), held,
            held & Qt::ControlModifier ? QString()
            : held & Qt::ShiftModifier ? text
                                       : text.toLower());
  });
}

void Type(TWinControl& window, const QString& text) {
  // One stroke for each ASCII character, but one for a whole run of others: "ab车间1" gives a, b, 车间
  // and 1.
  static const QRegularExpression stroke("[\\x00-\\x7F]|[^\\x00-\\x7F]+");
  QStringList strokes;
  for (const QRegularExpressionMatch& match : stroke.globalMatch(text)) strokes << match.captured();
  Strokes(window, int(strokes.size()), [&](QWidget* widget, int i) {
    const QChar c = strokes[i][0];
    if (c.unicode() >= 0x80) return SendCommit(widget, strokes[i]);
    const Qt::Key key = c == '\n' || c == '\r' ? Qt::Key_Return
                        : c == '\t'            ? Qt::Key_Tab
                        : c == '\b'            ? Qt::Key_Backspace
                                               : Qt::Key(c.toUpper().unicode());
    SendKey(widget, key, c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, c);
  });
}

void Commit(TWinControl& window, const QString& text) {
  Strokes(window, 1, [&](QWidget* widget, int) { SendCommit(widget, text); });
}

void Compose(TWinControl& window, const QString& text) {
  Strokes(window, 1, [&](QWidget* widget, int) {
    QInputMethodEvent event(text, {});
    QApplication::sendEvent(widget, &event);
  });
}

void Type(const TComponent& owner, const QString& name, const QString& text) {
  TWinControl& control = Find<TWinControl>(owner, name);
  // Typing replaces the selection, but an empty text has no stroke that would do so, hence Del.
  Press(control, text.isEmpty() ? "Ctrl+A, Del" : "Ctrl+A");
  Type(control, text);
}

void ExpectSoundLayout(TWinControl& window) {
  for (const QString& fault : LayoutFaults(window)) ADD_FAILURE() << window.ClassName() << ": " << fault;
}

void KeepPicture(TControl& window, const QString& name) {
  const QString folder = qEnvironmentVariable("PELMORA_PICTURES");
  if (!folder.isEmpty()) SavePicture(window, folder + '/' + name + ".png");
}

}  // namespace pelmora

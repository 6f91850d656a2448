// One control on a form of its own, for the tests of the edits.
#pragma once

#include "support/windows.h"

namespace pelmora {

/// The control is named "it". A second edit, "next", takes the focus on Tab.
template <class Control>
class Shown {
 public:
  /// `properties` as a form file has them.
  explicit Shown(const QString& properties = {}) : form(MakeForm(properties)) {}

  Control* operator->() const { return &**this; }
  Control& operator*() const { return Find<Control>(form, "it"); }

  TForm& form;

 private:
  static TForm& MakeForm(const QString& properties) {
    RegisterClasses<Control>();
    return ShowFormFrom(QString(R"(object form: TForm Width = 480 Height = 300
      object it: %1 Left = 12 Top = 12 %2 end
      object next: TEdit Left = 340 Top = 12 end
    end)")
                            .arg(Control::Class().Name(), properties));
  }
};

/// Clicks the button at the right end of a popup edit.
inline void ClickButtonOf(TControl& edit) { ClickAt(edit, {edit.Width() - 8, edit.Height() / 2}); }

}  // namespace pelmora

// The panel on which the designed controls stand. Through its events the form around it has its say.
#pragma once

#include "designer/stage/selection.h"
#include "platform/core/string_list.h"
#include "platform/ui/menu.h"
#include "platform/ui/panel.h"

class QIODevice;

namespace pelmora {

class TDesignRegister;

/// What the designer may take over: the control with its children, nothing, or its children only.
PELMORA_ENUM(TCoverAccept, caAllAccept, caNoAccept, caChildrenAccept);
/// What a press on a control may do: make a new control in it; select and move it.
PELMORA_ENUM(TSelectRight, saCreate, saMove);
using TSelectAccept = EnumSet<TSelectRight>;

using TComponentEvent = Event<void(TObject* sender, TComponent* component)>;
template <class Answer>
using ComponentQuery = Event<void(TObject* sender, TComponent* component, Answer& answer)>;
using TCallPropEditor =
    Event<void(TObject* sender, const TSelectedComponents& targets, const QString& property, QString& value)>;

// Messages to the stage. The last two carry the component in WParam.
inline constexpr int kDesignPropertyChanged = 1602;
inline constexpr int kDesignControlCreated = 1604;
inline constexpr int kDesignControlLoaded = 1605;

/// The pen of the outlines and the steps of the grid; a step of 0 or less switches snapping off.
class TRubberband : public TObject {
  PELMORA_CLASS(TRubberband, TObject);

 public:
  PLAIN_PROPERTY(TColor, Color, clGray);
  PLAIN_PROPERTY(int, PenWidth, 2);
  PLAIN_PROPERTY(int, MoveWidth, 8);
  PLAIN_PROPERTY(int, MoveHeight, 8);
};

class TDesignStage : public TPanel {
  PELMORA_CLASS(TDesignStage, TPanel);

 public:
  TDesignStage();
  ~TDesignStage() override;

  TRubberband& Rubberband() { return rubberband_; }
  /// The properties that the context menu offers, each as "name" or "name|caption".
  TStringList& SelfProps() { return self_props_; }
  /// Those of them that it leaves out while several controls are selected.
  TStringList& OutProps() { return out_props_; }
  /// Its items head the context menu.
  PLAIN_PROPERTY(Weak<TPopupMenu>, CoverMenu);

  /// Owns the controls that are made or pasted; by default the stage's owner.
  TComponent* GetDesignedControl() const { return designed_ ? designed_.get() : Owner(); }
  void SetDesignedControl(TComponent* designed) { designed_ = designed; }

  /// Of the selection; null past its end.
  TControl* GetControls(int index) const;
  /// -1 before the first gesture, and without a register.
  int TargetsCount() const;
  /// Has the handles follow their controls.
  void UpdateControl();

  bool GetCanCopy() const;
  bool GetCanPaste() const;
  void Copy();
  void Cut();
  void Paste();
  void Delete();

  // All controls of the stage. Loading replaces those that are there, and skips what it cannot read.
  void SaveToStream(QIODevice& stream);
  void SaveToFile(const QString& file);
  void LoadFromStream(QIODevice& stream);
  void LoadFromFile(const QString& file);

  // Each answers what its event has made of "all is allowed".
  TCoverAccept CoverQuery(TControl& control);
  TSelectAccept SelectQuery(TControl& control);
  bool MoveQuery(TControl& control);
  bool DeleteQuery(TControl& control);

  ComponentQuery<bool> OnDeleteQuery;
  ComponentQuery<TCoverAccept> OnCoverQuery;
  ComponentQuery<TSelectAccept> OnSelectQuery;
  ComponentQuery<bool> OnMoveQuery;
  /// Raised from the event loop for every component that was made or pasted, so after it has got its bounds.
  TComponentEvent OnControlCreate;
  TComponentEvent OnControlLoading;
  TComponentEvent OnControlLoaded;
  TComponentEvent OnCoverDblClick;
  /// A row of the context menu was chosen; the selection gets the value that the handler leaves.
  TCallPropEditor OnMenuClick;
  /// The sender is the context menu.
  TNotifyEvent OnPopup;

  void WndProc(TMessage& message) override;

 protected:
  bool WidgetEvent(QWidget& receiver, QEvent& event) override;

 private:
  friend class TDesignRegister;

  TTargetList* Targets() const;
  QByteArray WriteComponents();
  void ReadComponents(const QByteArray& text);

  Weak<TDesignRegister> register_;
  Weak<TComponent> designed_;
  TRubberband rubberband_;
  TStringList self_props_;
  TStringList out_props_;
};

/// The class name without its "T" and with the first number that no component of `root`, nor of the form that
/// `root` belongs to, has: "Label2".
QString FirstFreeName(const TComponent& root, const TComponent& component);
/// For a component that is being read: a name that is taken in `root` or its form becomes the first free one.
void DesignCheckName(const TComponent& root, const TComponent& component, QString& name);

}  // namespace pelmora

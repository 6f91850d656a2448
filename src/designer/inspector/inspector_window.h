// A small tool window that lists and edits the chosen properties of a register's whole selection.
#pragma once

#include "designer/inspector/property_tables.h"
#include "platform/ui/form.h"

namespace pelmora {

class TComboBox;
class TEdit;
class TInspectorFm;
class TkvStringGrid;
class TSpeedButton;

/// Which of the usual properties are listed, and under which captions.
class TShowProps : public TObject {
  PELMORA_CLASS(TShowProps, TObject);

 public:
  bool aName = false, aCaption = false, aColor = false, aTop = false;
  bool aLeft = false, aWidth = false, aHeight = false, aFont = false;
  QString aNameCp, aCaptionCp, aColorCp, aTopCp, aLeftCp, aWidthCp, aHeightCp, aFontCp;
};

class TInspctHlpBtn : public TObject {
  PELMORA_CLASS(TInspctHlpBtn, TObject);

 public:
  bool Visible = false;
  int HelpContext = 0;
  QString Caption = "Help(&H)";
};

class TInspectorPos : public TObject {
  PELMORA_CLASS(TInspectorPos, TObject);

 public:
  int Left = 15, Top = 50, Width = 230, Height = 400;
};

/// The titles and widths of the two columns.
class TGridCp : public TObject {
  PELMORA_CLASS(TGridCp, TObject);

 public:
  QString PropCp = "Properties", ValueCp = "Values";
  int PropWid = 80, ValueWid = 100;
};

class TDesignInspector : public TCustomInspector {
  PELMORA_CLASS(TDesignInspector, TCustomInspector);

 public:
  TShowProps& ShowProps() { return show_props_; }
  TInspctHlpBtn& HelpButton() { return help_button_; }
  TInspectorPos& Position() { return position_; }
  TGridCp& Grid() { return grid_; }
  PLAIN_PROPERTY(bool, ShowCombo, false);
  PLAIN_PROPERTY(bool, StayOnTop, false);
  PLAIN_PROPERTY(QString, Caption, "Object Inspector");
  /// The icon of the property button, as a name in the theme.
  PLAIN_PROPERTY(QString, BtnGlyph);

  /// Null outside design mode.
  TInspectorFm* Window() const { return window_.get(); }
  PropertyChoice GetPropLists() override;
  void SetPosition() override;
  /// Lets OnBtnClick change the value, and sets it.
  void BtnClick(const QString& name, QString value);

 protected:
  void Show() override;
  void Hide() override { window_.reset(); }

 private:
  TShowProps show_props_;
  TInspctHlpBtn help_button_;
  TInspectorPos position_;
  TGridCp grid_;
  Owned<TInspectorFm> window_;
};

class TInspectorFm : public TForm {
  PELMORA_CLASS(TInspectorFm, TForm);

 public:
  explicit TInspectorFm(TDesignInspector& inspector) : inspector_(inspector) {}

  COMPONENT(TkvStringGrid, StringGrid1);
  COMPONENT(TEdit, Edit1);
  COMPONENT(TComboBox, ComboBox2);
  COMPONENT(TSpeedButton, SpeedButton1);

  void ShowRows(const std::vector<PropertyRow>& rows);

 protected:
  void Construct() override;

 private:
  /// Puts the editor on that row; a row that holds no property hides it.
  void SetGrid(int row, bool focus);
  void Commit();
  void StringGrid1MouseDown(TObject* sender, TMouseButton button, TShiftState shift, int x, int y);
  void ComboBox2Click();
  void SpeedButton1Click();

  TDesignInspector& inspector_;
  QString edited_;
};

}  // namespace pelmora

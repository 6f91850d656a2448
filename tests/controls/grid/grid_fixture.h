// A data grid on a shown form, with short ways to fill it, read it and point at its cells.
#pragma once

#include <gtest/gtest.h>

#include "controls/control_classes.h"
#include "controls/data/protocol.h"
#include "controls/grid/data_grid.h"
#include "platform/ui/edit.h"
#include "platform/ui/streaming.h"
#include "support/windows.h"

namespace pelmora {

/// Notes the grid's requests to run an after-set script.
class GridForm : public TForm {
 public:
  void WndProc(TMessage& message) override {
    if (message.Msg != CDBAfterSetText) return TForm::WndProc(message);
    log << QString("script %1,%2").arg(message.LParam.Point().x()).arg(message.LParam.Point().y());
  }

  QStringList log;
};

class GridFixture {
 protected:
  /// `columns` are the items' properties, separated by ";", each beginning with its header text.
  void MakeGrid(const QString& columns, const QString& properties = {}) {
    RegisterControlClasses();
    QString items;
    for (const QString& column : columns.split(u';')) {
      items += QString("item DispText = '%1' %2 end\n")
                   .arg(column.trimmed().section(u' ', 0, 0), column.trimmed().section(u' ', 1));
    }
    form = Application().CreateForm<GridForm>();
    form->SetName("fdTest");
    ReadComponent(*form,
                  QString("object fdTest: TForm Width = 602 Height = 330\n"
                          "  object Grid1: TkvGrid Align = alTop Height = 302 ColsChange = cdbNo SaveStyle = False\n"
                          "    Columns = <%1> %2\n"
                          "  end\n"
                          "  object Other: TEdit Top = 303 end\n"
                          "end")
                      .arg(items, properties),
                  {.root = form});
    grid = &Find<TkvGrid>(*form, "Grid1");
    form->Show();
    grid->SetFocus();
    Application().ProcessMessages();
  }

  /// "a|1; b|2" from row 1 on, behind the row numbers.
  void Fill(const QString& rows) {
    const QStringList lines = rows.split("; ");
    if (!grid->ValidMaxPos()) grid->SetRowCount(1 + lines.size());
    for (int row = 1; const QString& line : lines) {
      grid->SetRowCells(row++, line.split(u'|'), grid->GetColStyle(0) == cdSequence ? 1 : 0);
    }
    Application().ProcessMessages();
  }

  /// The rows in use that are shown, as Fill takes them.
  QString Shown() const {
    QStringList rows;
    for (int row = 1; row < grid->GetMaxPos(); ++row) {
      if (grid->IsRowVisible(row)) rows << grid->GetRows(row).Lines().join(u'|');
    }
    return rows.join("; ");
  }

  QString Headers() const { return grid->GetRows(0).Lines().join(u'|'); }
  QString Cursor() const { return QString("%1,%2").arg(grid->Col()).arg(grid->Row()); }
  QPoint At(int col, int row) const { return grid->CellRect(col, row).center(); }
  TCDColumn& Column(int col) const { return *grid->Columns()[col]; }

  GridForm* form = nullptr;
  TkvGrid* grid = nullptr;
};

class GridTest : public testing::Test, public GridFixture {};

}  // namespace pelmora

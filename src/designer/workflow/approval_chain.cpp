/*
 * Shows the approval steps of one document as a row of labels, read from the database in the order
 * of their ID with an arrow between neighbours. Each label carries its group number as its tag, by
 * which the next call for that group finds and removes the old row.
 */
#include "designer/workflow/approval_chain.h"

#include "controls/data/data_controls.h"
#include "frame/host_objects.h"

namespace pelmora {
namespace {

// Masks the group number, 0 to 15, out of the flags: 35 gives 3.
constexpr int kGroupBits = 15;

Sql StepsQuery(const QString& kind, const QString& number) {
  return {"SELECT * FROM FLOWSTEPB WHERE DJKIND=? AND DH=?", {kind, number}};
}

TColor ColorOfAnswer(const QString& answer) {
  return answer == "Y" ? Rgb(255, 128, 64) : answer == "N" ? clYellow : clWhite;
}

TCDBLabel& AddLabel(TWinControl& container, int group, const QString& caption) {
  auto& label = *Create<TCDBLabel>(container.Owner() ? container.Owner() : &container);
  label.SetTag(group);
  label.SetAlign(alLeft);
  label.SetParent(&container);
  label.SetShowAccelChar(false);
  label.SetShowHint(true);
  label.SetCaption(caption);
  return label;
}

void AddArrow(TWinControl& container, int group) {
  TCDBLabel& arrow = AddLabel(container, group, "=>");
  // Switched off before the widening, or the label would fit itself to its text again.
  arrow.SetAutoSize(false);
  arrow.SetAlignment(taCenter);
  arrow.SetWidth(arrow.Width() + 8);
}

}  // namespace

Sql PendingStepsQuery(const QString& kind, const QString& number) {
  return StepsQuery(kind, number) + Sql(" AND ISNULL(ATV,0)=0");
}

void ShowFlowSteps(TWinControl& container, const QString& kind, const QString& number, int flags) {
  const int group = flags & kGroupBits;
  // Goes through a copy, because Free changes the list. Group 0 removes nothing, so its labels are
  // added to those already there.
  for (TControl* control : std::vector(container.Controls()))
    if (group > 0 && control->Tag() == group) control->Free();

  const PooledQuery steps = HostDB->OpenSQL(StepsQuery(kind, number) + Sql(" ORDER BY ID"));
  for (bool first = true; !steps->Eof(); steps->Next(), first = false) {
    if (!first) AddArrow(container, group);
    TCDBLabel& user = AddLabel(container, group, steps["USR"].AsString());
    user.SetBorderWidth(1);
    user.SetBorderColor(clBtnShadow);
    user.SetHint(steps["CKTME"].AsString());
    user.SetColor(ColorOfAnswer(steps["OK"].AsString()));
  }
}

}  // namespace pelmora

// The check lists of top material classes on a document's attribute panel, and the conditions that their ticks put
// into the document's material lists through markers such as [物料条件WHERE].
#pragma once

#include <functional>

#include "platform/core/sql.h"

namespace pelmora {

class TCheckListBox;

/// The key of the user's scope limit that names material classes.
inline constexpr char kMaterialScope[] = "4W";
inline constexpr char kMaterialConditionMarker[] = "物料条件";

/// Lists the top classes, less those that the user's scope limit `hidden_scope` names, if one is given.
void FillMaterialClasses(TCheckListBox& list, const QString& hidden_scope = {}, bool keep_empty = false);

/// 类别 lies in the user's material scope. Empty for a user without one.
Sql MaterialScopeCondition();

/// 类别 lies in a ticked class, and in the user's material scope. With none ticked, those of the comma text
/// `default_classes` are ticked and taken. Empty when nothing limits.
Sql MaterialClassCondition(TCheckListBox& list, const QString& default_classes = {});

/// For GetVarValue. A name that begins with `marker` is answered with the rest of the name, which is a keyword such as
/// WHERE, and the condition; with nothing when the condition is empty. False for any other name.
bool AnswerConditionMarker(const QString& name, const QString& marker, Variant& value,
                           const std::function<Sql()>& condition);

/// The same with the MaterialClassCondition of `list`.
bool AnswerClassMarker(const QString& name, const QString& marker, Variant& value, TCheckListBox& list,
                       const QString& default_classes = {});

}  // namespace pelmora

// Conditions that recur in reports and lists. Each stands between the caller's prefix (such as "AND")
// and suffix, and is empty, without those, when it limits nothing.
#pragma once

#include "platform/core/sql.h"

namespace pelmora {

class TCheckListBox;

/// A LIKE pattern that matches just this text, whatever is in it.
QString EscapeLike(const QString& text);
/// A condition to be shown as the user typed it: its LIKE patterns without the marks that EscapeLike put in, and the
/// blanks between its terms taken together. Literals keep their doubled apostrophes and their own blanks.
QString ShownCondition(const QString& condition);

/// `column` names one of the material categories of the comma text, or a sub-category of one.
Sql BuildCategoryFilter(const QString& names, const QString& column, const Sql& prefix = {}, const Sql& suffix = {});

// By the ticked categories. With none ticked, those of the comma text `default_names` are ticked and taken.
/// On 类别.
Sql BuildCheckedCategoryFilter(TCheckListBox& categories, const QString& default_names, const Sql& prefix = {},
                               const Sql& suffix = {});
/// On 类别编号.
Sql BuildCategoryCodeFilter(TCheckListBox& categories, const QString& default_names, const Sql& prefix = {},
                            const Sql& suffix = {});

/// `column` holds one of the values of the user's scope limit of that key.
Sql BuildScopeFilter(const QString& key, const QString& column, const Sql& prefix = {}, const Sql& suffix = {});

/// 制单 is a user whose documents `user` may see. When that cannot be found out, only the user's own qualify.
Sql BuildVisibleUserFilter(const QString& user, int rights_tag, const Sql& prefix = {}, const Sql& suffix = {});

/// With `open`: neither closed nor sealed. Without: closed or sealed, and the suffix is not used.
Sql BuildBillStatusFilter(bool open, const Sql& prefix = {}, const Sql& suffix = {});

}  // namespace pelmora

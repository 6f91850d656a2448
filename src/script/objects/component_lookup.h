// Finds what scripts name in square brackets.
#pragma once

#include <QString>
#include <vector>

namespace pelmora {

class Field;
class TComponent;
class TDataSource;
class TScriptRegClasses;

/// "Edit1" among the components of `owner`, or "Form1.Edit1" in a form or data module. Null when there is none.
TComponent* FindRTTComp(const TComponent* owner, const QString& path);
/// The path that finds the component from `owner`; empty for none.
QString ComponentPath(const TComponent* owner, const TComponent* component);

/// What the application owns besides forms.
std::vector<TComponent*> DataModules();

/// Raises unless the path names a data source.
TDataSource& GetDataSourceComp(const TComponent* owner, const QString& path);
/// Null unless the path names a data source whose data set has the field.
Field* FindDBField(const TComponent* owner, const QString& path, const QString& field);

/// The handle of Self, a component, Application, Screen or a class. Raises when the path names nothing.
int HandleOfReference(TComponent* owner, const QString& path, const TScriptRegClasses* classes);

}  // namespace pelmora

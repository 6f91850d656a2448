// Regular expressions in the module's dialect, whose escape character is the slash: "/d+".
#pragma once

#include <QList>
#include <QString>

namespace pelmora {

/// For every match, the sub-matches of the given numbers (0 is the whole), each followed by CR LF.
/// A faulty pattern raises.
QString RegExCollectMatches(const QString& pattern, const QString& text, const QList<int>& sub_matches);

}  // namespace pelmora

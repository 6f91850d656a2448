// The key of a master-data record, as it travels between lists and editors: one value for each key field.
#pragma once

#include "platform/core/sql.h"
#include "platform/core/text.h"

namespace pelmora {

/// Empty when all values are: that is no record's key.
inline QString JoinKeyValues(const QStringList& values, const QString& separator = kLineBreak) {
  return values.join(QString()).isEmpty() ? QString() : values.join(separator);
}

/// A value that is empty or missing finds NULL too.
inline Sql KeyCondition(const QStringList& fields, const QStringList& values) {
  QList<Sql> terms;
  for (int i = 0; i < fields.size(); ++i) {
    const Sql equal(fields[i] + "=?", {values.value(i)});
    terms += values.value(i).isEmpty() ? equal.Enclosed(Sql(u'(' + fields[i] + " IS NULL OR "), ")") : equal;
  }
  return Sql::Join(terms, " AND ");
}

}  // namespace pelmora

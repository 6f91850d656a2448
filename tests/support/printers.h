// Lets GoogleTest show our values when an expectation fails.
#pragma once

#include <QString>
#include <ostream>

#include "platform/core/sql.h"
#include "platform/core/variant.h"

// Stands outside the namespace, as QString does, so that argument-dependent lookup finds it.
inline std::ostream& operator<<(std::ostream& out, const QString& text) { return out << text.toStdString(); }
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text << '"'; }

namespace pelmora {

inline void PrintTo(const Sql& sql, std::ostream* out) { *out << sql.Render(); }

// The type code tells apart values that read the same, such as a number 1 and a text "1".
inline void PrintTo(const Variant& value, std::ostream* out) {
  *out << (value.IsArray() ? "array" : value.ToText()) << " (type " << value.TypeCode() << ')';
}

}  // namespace pelmora

/*
 * Gives a SQLite connection the functions its queries call: pattern matching, reading numbers and
 * dates, a sort key and the current date. AddSqliteFunctions registers them wrapped in Guarded,
 * which deals with NULL arguments and turns exceptions into SQL errors. The functions keep no
 * state between calls; each leaves its answer in the call's context, where no answer means NULL.
 */
#include "platform/db/drivers/sqlite_functions.h"

#include <sqlite3.h>

#include "platform/core/exception.h"
#include "platform/core/gbk.h"
#include "platform/core/text.h"
#include "platform/db/values.h"

namespace pelmora {
namespace {

/// Whether `c` is one of the characters and ranges between the brackets of "[a-z_]" or "[^0-9]".
bool IsInClass(uint c, const uint* first, const uint* end) {
  const bool negated = *first == '^' && end - first > 1;
  for (first += negated; first < end; ++first) {
    const uint low = *first;
    // A hyphen makes a range only between two characters: in "a-c" `first` jumps to the c, in "a-"
    // the hyphen stands for itself.
    if (end - first > 2 && first[1] == '-') first += 2;
    if (c >= low && c <= *first) return !negated;
  }
  return negated;
}

/// Behind the pattern's element at `at` when that matches `c`, else null.
const uint* MatchOne(uint c, const uint* at, const uint* end) {
  if (*at == '[') {
    const uint* close = std::find(at + 1, end, ']');
    // An unclosed bracket or "[]" is no class; the bracket is then compared as a plain character.
    if (close != end && close > at + 1) return IsInClass(c, at + 1, close) ? close + 1 : nullptr;
  }
  return *at == '_' || *at == c ? at + 1 : nullptr;
}

// On a mismatch only the last % is retried, taking in one more character. With text AAB and
// pattern %AB, the second A fails against B, so the pattern returns behind the % and reading
// resumes at the second A.
bool IsLike(const QList<uint>& text, const QList<uint>& pattern) {
  const uint *at = pattern.constData(), *const end = at + pattern.size();
  const uint* behind_wildcard = nullptr;
  for (qsizetype read = 0, wildcard_end = 0; read < text.size();) {
    if (at != end && *at == '%') {
      behind_wildcard = ++at;
      wildcard_end = read;
    } else if (const uint* next = at != end ? MatchOne(text[read], at, end) : nullptr) {
      at = next;
      ++read;
    } else if (behind_wildcard) {
      at = behind_wildcard;
      read = ++wildcard_end;
    } else {
      return false;
    }
  }
  // The text is used up, so only % may remain, as it also matches nothing.
  return std::all_of(at, end, [](uint c) { return c == '%'; });
}

QString TextOf(sqlite3_value* value) {
  return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(value)));
}

void AnswerDate(sqlite3_context* call, TDateTime date) {
  // SQLITE_TRANSIENT makes SQLite copy the text, whose temporary array dies with this statement.
  sqlite3_result_text(call, StoredDateText(date).toLatin1(), -1, SQLITE_TRANSIENT);
}

void Like(sqlite3_context* call, sqlite3_value** arguments) {
  // Upper case on both sides makes the match ignore case, ranges included; UCS-4 lets _ match a
  // whole code point, never half a surrogate pair.
  sqlite3_result_int(call, IsLike(UpperCase(TextOf(arguments[0])).toUcs4(), UpperCase(TextOf(arguments[1])).toUcs4()));
}

void Number(sqlite3_context* call, sqlite3_value** arguments) {
  const Variant number = ConvertValue(TextOf(arguments[0]), FieldType::kFloat);
  if (!number.IsNull()) sqlite3_result_double(call, number.ToDouble());
}

void Date(sqlite3_context* call, sqlite3_value** arguments) {
  const bool is_text = sqlite3_value_type(arguments[0]) == SQLITE_TEXT;
  const Variant given = is_text ? Variant(TextOf(arguments[0])) : Variant::FromDate(sqlite3_value_double(arguments[0]));
  const Variant date = ConvertValue(given, FieldType::kDateTime);
  if (!date.IsNull()) AnswerDate(call, date.ToDate());
}

void SortKey(sqlite3_context* call, sqlite3_value** arguments) {
  // SQLite compares blobs byte by byte, so the keys sort in GBK order whatever the collation.
  const QByteArray key = ToGbk(UpperCase(TextOf(arguments[0])));
  sqlite3_result_blob(call, key.constData(), int(key.size()), SQLITE_TRANSIENT);
}

void CurrentDate(sqlite3_context* call, sqlite3_value**) { AnswerDate(call, Today()); }

/// NULL in, NULL out; and no exception passes through SQLite.
template <auto Function>
void Guarded(sqlite3_context* call, int count, sqlite3_value** arguments) {
  if (std::any_of(arguments, arguments + count, [](auto* value) { return sqlite3_value_type(value) == SQLITE_NULL; })) {
    return;
  }
  try {
    Function(call, arguments);
  } catch (const std::exception& error) {
    sqlite3_result_error(call, error.what(), -1);
  }
}

}  // namespace

void AddSqliteFunctions(sqlite3* database) {
  const auto add = [&](const char* name, int count, auto function, int flags = SQLITE_DETERMINISTIC) {
    sqlite3_create_function(database, name, count, SQLITE_UTF8 | SQLITE_INNOCUOUS | flags, nullptr, function, nullptr,
                            nullptr);
  };
  add("host_like", 2, Guarded<Like>);
  add("host_number", 1, Guarded<Number>);
  add("host_date", 1, Guarded<Date>);
  add("host_sort_key", 1, Guarded<SortKey>);
  // Not deterministic, since the answer changes at midnight.
  add("current_date", 0, Guarded<CurrentDate>, 0);
}

}  // namespace pelmora

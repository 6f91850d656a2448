// The text formatting behind the script function Format.
#pragma once

#include <QString>

#include "script/callbacks.h"

namespace pelmora {

/// Directives are `%[index:][-][width][.precision]` and one of `d u x p e f g n m s`; "*" takes a number from the
/// values, and "%%" is a percent sign. Widths count bytes. Raises EConvertError when a value is missing or unfit.
QString FormatText(const QString& format, ArgArray values);

}  // namespace pelmora

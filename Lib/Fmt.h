// The printf-style text formatter used for every message, log line and value text of the program.
#pragma once

#include <QString>
#include <QVariantList>

// Formats a constant format text with the given arguments, in order. A specifier is
//   %[-][0][width][.precision]type
// with the type (either case):
//   s  text (precision: at most that many characters)
//   d  signed integer (precision: at least that many digits, zero-padded)
//   u  unsigned integer (a negative 32-bit value reads as its 32-bit pattern)
//   x  hexadecimal, upper-case digits (precision as for d)
//   f  fixed-point number, 2 decimals unless a precision is given
//   n  as f, with the locale's thousand separator
// "%%" is a percent sign; a lone "%" at the very end of the format gives nothing. "-" pads on the right,
// "0" pads numbers with zeros. The locale's separators are read at every call. A specifier without a
// fitting argument (missing, or of the wrong kind, e.g. a text for %d) is left in the result as it stands;
// an unknown type is copied as it stands. Never throws.
// The format must be a constant of the program: never pass a user's text as the format.
QString Fmt(const QString& format, const QVariantList& args);

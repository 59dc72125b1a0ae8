// Inflating a zlib stream (RFC 1950) from memory into a buffer of a known size.
#pragma once

#include <QByteArray>

// The largest inflated size accepted; a larger announced size fails at once, so a hostile length cannot
// make the program reserve memory for it.
inline constexpr qint64 kMaxInflatedBytes = qint64(64) << 20;

// Inflates the stream into at most `expected` bytes. The result is what was inflated by a whole stream
// (one that reached its end with a right Adler-32): shorter than expected when it ends early, one byte
// longer when it holds more than expected; empty when the stream is damaged, cut off or unfinished, or
// expected is not in 1..kMaxInflatedBytes. So its size equals expected only for a whole stream of
// exactly that size.
QByteArray InflateZlib(const char* data, qsizetype size, qint64 expected);

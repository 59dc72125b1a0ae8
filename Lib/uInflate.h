// Inflating a zlib stream (RFC 1950) from memory into a buffer of a known size.
#pragma once

#include <QByteArray>

// The largest inflated size accepted; a larger announced size fails at once, so a hostile length cannot
// make the program reserve memory for it.
inline constexpr qint64 kMaxInflatedBytes = qint64(64) << 20;

// Inflates the stream into at most `expected` bytes. The result is what was inflated: shorter than
// expected when the stream is damaged or ends early, one byte longer when it holds more than expected,
// empty when expected is not in 1..kMaxInflatedBytes. So its size equals expected only for a stream of
// exactly that size.
QByteArray InflateZlib(const char* data, qsizetype size, qint64 expected);

// Bounded zlib inflate of memory buffers.
#include "uInflate.h"

#include <zlib.h>

QByteArray InflateZlib(const char* data, qsizetype size, qint64 expected) {
    if (expected <= 0 || expected > kMaxInflatedBytes || size <= 0) return {};
    QByteArray out(static_cast<qsizetype>(expected), Qt::Uninitialized);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return {};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = static_cast<uInt>(size);
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    int rc = Z_OK;
    while (rc == Z_OK && z.avail_out > 0)
        rc = inflate(&z, Z_NO_FLUSH);
    const qsizetype produced = out.size() - static_cast<qsizetype>(z.avail_out);
    // A full buffer says nothing yet about the end of the stream and its Adler-32: one more call with
    // room for a single byte tells an exact stream (end reached, nothing more) from a longer one (one
    // byte more, marked below) and from a damaged or cut-off one (an error, or no end).
    bool more = false;
    if (rc == Z_OK && z.avail_out == 0) {
        char probe;
        z.next_out = reinterpret_cast<Bytef*>(&probe);
        z.avail_out = 1;
        rc = inflate(&z, Z_NO_FLUSH);
        more = (rc == Z_OK || rc == Z_STREAM_END) && z.avail_out == 0;
    }
    inflateEnd(&z);
    if (more) {
        out.truncate(produced);
        out.append('\0');
        return out;
    }
    // Only a stream that reached its end (its checksum read and right) counts; a damaged one gives nothing.
    if (rc != Z_STREAM_END) return {};
    out.truncate(produced);
    return out;
}

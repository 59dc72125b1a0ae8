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
    // A stream that would give more than expected counts as produced beyond the buffer: one extra byte
    // marks it, so the caller's size check fails.
    bool more = false;
    if (rc == Z_OK && z.avail_out == 0) {
        char probe;
        z.next_out = reinterpret_cast<Bytef*>(&probe);
        z.avail_out = 1;
        const int r2 = inflate(&z, Z_NO_FLUSH);
        more = (r2 == Z_OK || r2 == Z_STREAM_END) && z.avail_out == 0;
    }
    inflateEnd(&z);
    out.truncate(produced);
    if (more) out.append('\0');
    return out;
}

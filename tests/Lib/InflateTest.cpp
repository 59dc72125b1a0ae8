// Bounded inflate: only a stream of exactly the expected size comes back at that size.
#include "uInflate.h"

#include <gtest/gtest.h>

namespace {

TEST(InflateZlib, SizeTellsWhetherTheStreamWasWhole) {
    const QByteArray text = QByteArray("versions text ").repeated(200);
    const QByteArray stream = qCompress(text).mid(4);
    QByteArray damagedChecksum = stream;
    damagedChecksum[damagedChecksum.size() - 1] = char(damagedChecksum.back() ^ 0x5A);
    // A stored (level 0) stream of twice the text, cut right after the text's bytes: 2 bytes of stream
    // header and 5 of block header come first.
    const QByteArray longer = qCompress(text + text, 0).mid(4).left(7 + text.size());
    struct Case {
        const char* what;
        QByteArray stream;
        qint64 expected;
        qint64 size; // of the result
    };
    const Case cases[] = {
        {"exact", stream, text.size(), text.size()},
        {"announced longer", stream, text.size() + 5, text.size()},
        {"announced shorter", stream, text.size() - 5, text.size() - 4},
        {"cut stream", stream.left(stream.size() / 2), text.size(), -1},
        {"not a stream", QByteArray("plain words, no zlib"), 100, 0},
        {"hostile size", stream, kMaxInflatedBytes + 1, 0},
        {"no size", stream, 0, 0},
        // Damaged ends: all of the text inflates, but the stream is not whole.
        {"changed checksum", damagedChecksum, text.size(), 0},
        {"cut-off checksum", stream.left(stream.size() - 2), text.size(), 0},
        {"no checksum", stream.left(stream.size() - 4), text.size(), 0},
        {"longer stream cut at the expected size", longer, text.size(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray out = InflateZlib(c.stream.constData(), c.stream.size(), c.expected);
        if (c.size >= 0) {
            EXPECT_EQ(out.size(), c.size);
        } else {
            EXPECT_LT(out.size(), text.size());
        }
        if (c.expected == text.size() && out.size() == c.expected) {
            EXPECT_EQ(out, text);
        }
    }
}

} // namespace

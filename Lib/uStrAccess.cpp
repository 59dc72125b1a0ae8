// Hands out a text line by line; a NUL character breaks a line like CR and LF do.
#include "uStrAccess.h"

#include <QFile>
#include <QStringDecoder>

namespace {

bool isBreak(QChar c) {
    return c == u'\r' || c == u'\n' || c == u'\0';
}

// Stand-in until the library's whole-file reader is available.
QString loadFileText(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    static const char16_t high[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                      0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
    text.clear();
    text.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        text += QChar(u >= 0x80 && u < 0xA0 ? high[u - 0x80] : char16_t(u));
    }
    return text;
}

} // namespace

TStrAccess TStrAccess::FromFile(const QString& fileName) {
    return TStrAccess(loadFileText(fileName), fileName);
}

TStrAccess TStrAccess::FromText(const QString& text) {
    return TStrAccess(text, QString());
}

QStringView TStrAccess::NextLine() {
    const qsizetype start = m_pos;
    const qsizetype n = m_text.size();
    if (start >= n) return QStringView();
    ++m_lineCount;
    while (m_pos < n && !isBreak(m_text[m_pos]))
        ++m_pos;
    const QStringView line = QStringView(m_text).mid(start, m_pos - start);
    while (m_pos < n && isBreak(m_text[m_pos]))
        ++m_pos;
    return line;
}

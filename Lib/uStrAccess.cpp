// Hands out a text line by line; a NUL character breaks a line like CR and LF do.
#include "uStrAccess.h"

#include "TarqUtils.h"

namespace {

bool isBreak(QChar c) {
    return c == u'\r' || c == u'\n' || c == u'\0';
}

} // namespace

TStrAccess TStrAccess::FromFile(const QString& fileName) {
    return TStrAccess(LoadFileString(fileName), fileName);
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

// Hands out a text line by line: from a file's whole content or from a text given directly.
#pragma once

#include <QString>
#include <QStringView>

class TStrAccess {
public:
    // The whole content of the file (UTF-8, or Windows-1252 when not valid UTF-8); empty when it cannot
    // be read. The file name is remembered.
    static TStrAccess FromFile(const QString& fileName);
    // The text itself, however short, even when it happens to name a file.
    static TStrAccess FromText(const QString& text);

    TStrAccess(TStrAccess&&) = default;
    TStrAccess& operator=(TStrAccess&&) = default;
    TStrAccess(const TStrAccess&) = delete;
    TStrAccess& operator=(const TStrAccess&) = delete;

    qsizetype Size() const { return m_text.size(); }
    bool Eof() const { return m_pos >= m_text.size(); }
    // The next line, without its line break. A run of line breaks counts as one, so empty lines are
    // never returned, except one at the very start of a text that begins with a line break. An empty
    // view at the end. The view stays valid while this object lives.
    QStringView NextLine();
    // The number of lines handed out.
    int LineCount() const { return m_lineCount; }
    // The file the text came from; empty for a text given directly.
    const QString& FileName() const { return m_fileName; }

private:
    TStrAccess(QString text, QString fileName) : m_text(std::move(text)), m_fileName(std::move(fileName)) {}

    QString m_text;
    QString m_fileName;
    qsizetype m_pos = 0;
    int m_lineCount = 0;
};

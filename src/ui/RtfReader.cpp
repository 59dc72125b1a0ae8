// The rich-text reader: a single pass over the text with a stack of group states, writing runs of equal
// format through a text cursor.
#include "RtfReader.h"

#include <QColor>
#include <QList>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace ui {

namespace {

// Groups whose text is never shown.
const char* const kSkippedDestinations[] = {
    "fonttbl",
    "stylesheet",
    "info",
    "pict",
    "header",
    "headerl",
    "headerr",
    "headerf",
    "footer",
    "footerl",
    "footerr",
    "footerf",
    "footnote",
    "object",
    "fldinst",
    "themedata",
    "colorschememapping",
    "latentstyles",
    "datastore",
    "xmlnstbl",
    "listtable",
    "listoverridetable",
    "rsidtbl",
    "generator",
    "bkmkstart",
    "bkmkend",
    "nonshppict",
    "shpinst",
    "filetbl",
    "revtbl",
    "annotation",
    "atnid",
    "atnauthor",
    "comment",
    "private",
    "userprops",
    "xe",
    "tc",
    "txe",
};

// The format and mode in force inside one group. "{" pushes a copy and "}" drops it, so whatever a
// group changes ends with the group, and a nested group inherits Skip and ColorTable.
struct tState {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int HalfPoints = 0; // 0: the base size
    int Color = 0;      // 0: the default colour
    int UnicodeSkip = 1;
    bool Skip = false; // inside a destination that is not shown
    bool ColorTable = false;
    Qt::Alignment Align = Qt::AlignLeft;
};

// Text gathers in m_run until the format, the group or the paragraph changes; flush then writes it
// with the format of the top state. For that reason flush must come before a state change, or the
// new format would reach back over older text.
class tReader {
public:
    tReader(QTextDocument& doc, double baseSize, const tRtfLimits& limits)
        : m_cursor(&doc), m_baseSize(baseSize), m_limits(limits) {}

    // One reader serves one text: the stack, the colours and the damage mark are not reset between
    // calls.
    bool Run(const QString& text) {
        m_cursor.beginEditBlock();
        const bool whole = run(text);
        m_cursor.endEditBlock();
        return whole;
    }

private:
    bool run(const QString& text) {
        const qsizetype n = std::min(text.size(), m_limits.MaxChars);
        if (text.size() > n) m_damaged = true;
        // This bottom state is never popped, so state() always has an element to return.
        m_stack.append(tState());
        qsizetype i = 0;
        while (i < n) {
            const QChar c = text[i];
            if (c == QLatin1Char('{')) {
                ++i;
                flush();
                m_pendingSkip = 0;
                // The stack holds the bottom state plus one per open group. With MaxDepth 64 it
                // has 65 entries inside the 64th group, so the 65th is skipped whole.
                if (m_stack.size() > m_limits.MaxDepth) {
                    m_damaged = true;
                    i = skipGroup(text, i, n);
                    continue;
                }
                m_stack.append(m_stack.last());
                // Destination words such as "fonttbl" count just as the first thing in a group;
                // any other character or control clears the mark.
                m_groupStart = true;
                continue;
            }
            if (c == QLatin1Char('}')) {
                ++i;
                flush();
                m_pendingSkip = 0;
                if (m_stack.size() > 1)
                    m_stack.removeLast();
                else
                    m_damaged = true;
                continue;
            }
            if (c == QLatin1Char('\\')) {
                i = control(text, i + 1, n);
                m_groupStart = false;
                continue;
            }
            ++i;
            m_groupStart = false;
            // Line breaks in the file are layout of the RTF source, not text; paragraphs come from
            // \par.
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) continue;
            // Inside the colour table the control words set the components and ";" closes an
            // entry; other characters mean nothing.
            if (state().ColorTable) {
                if (c == QLatin1Char(';')) endColor();
                continue;
            }
            emitChar(c);
        }
        flush();
        // Groups still open at the end, as in a text cut at MaxChars, count as damage, though
        // their text has been written.
        if (m_stack.size() > 1) m_damaged = true;
        return !m_damaged;
    }

    tState& state() { return m_stack.last(); }

    // Past the group whose "{" came just before i.
    qsizetype skipGroup(const QString& text, qsizetype i, qsizetype n) {
        int depth = 1;
        while (i < n && depth > 0) {
            const QChar c = text[i++];
            // The character after a backslash is jumped over, so \{ and \} do not change the
            // depth. A backslash at the very end gives n + 1, which the caller's i < n test copes
            // with.
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == QLatin1Char('{'))
                ++depth;
            else if (c == QLatin1Char('}'))
                --depth;
        }
        return i;
    }

    void emitChar(QChar c) {
        // The fallback is counted down before Skip is looked at, so it is used up in hidden groups
        // as well.
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        if (state().Skip) return;
        m_run += c;
    }

    void emitText(const QString& s) {
        for (const QChar c : s)
            emitChar(c);
    }

    QTextCharFormat format() const {
        const tState& s = m_stack.last();
        QTextCharFormat f;
        f.setFontWeight(s.Bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(s.Italic);
        f.setFontUnderline(s.Underline);
        // RTF counts font sizes in half points: \fs25 gives 12.5 points.
        f.setFontPointSize(s.HalfPoints > 0 ? s.HalfPoints / 2.0 : m_baseSize);
        // Colour 0, an index past the table and an entry without components all leave the text in
        // the default colour.
        if (s.Color > 0 && s.Color < m_colors.size() && m_colors[s.Color].isValid())
            f.setForeground(m_colors[s.Color]);
        return f;
    }

    void flush() {
        if (m_run.isEmpty()) return;
        m_cursor.insertText(m_run, format());
        m_run.clear();
    }

    void paragraph() {
        if (state().Skip) return;
        flush();
        QTextBlockFormat block = m_cursor.blockFormat();
        // The alignment is set on the paragraph being closed, and insertBlock carries the block
        // format over to the next one.
        block.setAlignment(state().Align);
        m_cursor.setBlockFormat(block);
        m_cursor.insertBlock();
    }

    void setAlign(Qt::Alignment a) {
        state().Align = a;
        // The current paragraph is aligned at once, so a last paragraph without a closing \par
        // gets its alignment too.
        QTextBlockFormat block = m_cursor.blockFormat();
        block.setAlignment(a);
        m_cursor.setBlockFormat(block);
    }

    void endColor() {
        // An entry without components becomes an invalid colour, which format() takes as the
        // default. In "{\colortbl;\red255\green0\blue0;}" entry 0 is such a one and \cf1 is red.
        // Entries past MaxColors are dropped.
        if (m_colors.size() < m_limits.MaxColors)
            m_colors.append(m_colorSet ? QColor(m_red, m_green, m_blue) : QColor());
        m_red = m_green = m_blue = 0;
        m_colorSet = false;
    }

    // Format changes close the run written so far.
    template <typename F> void change(F f) {
        flush();
        f(state());
    }

    // After the "\" at i-1: a control symbol, a \'hh or a control word. Answers the position after it.
    qsizetype control(const QString& text, qsizetype i, qsizetype n) {
        if (i >= n) return i;
        const QChar c = text[i];
        if (!c.isLetter() || c.unicode() > 127) {
            ++i;
            if (c == QLatin1Char('\'')) {
                const QString hex = text.mid(i, 2);
                bool ok = hex.size() == 2;
                const int byte = ok ? hex.toInt(&ok, 16) : 0;
                // Moves past the two digits but never beyond n; a bad pair is thereby left behind
                // as well and reading goes on after it.
                i += std::min<qsizetype>(2, n - i);
                if (!ok) {
                    m_damaged = true;
                    return i;
                }
                if (state().ColorTable) return i;
                const char b = static_cast<char>(byte);
                // The byte is read as Windows-1252, so \'e9 gives "é". Without that decoder the
                // byte's value is used as the code point.
                QStringDecoder cp1252("windows-1252");
                emitText(cp1252.isValid() ? cp1252(QByteArrayView(&b, 1)) : QString(QChar(byte)));
                return i;
            }
            if (c == QLatin1Char('*')) {
                // An optional destination: none of them is shown, so its group is skipped.
                flush();
                // The mark lies in the group's own state, so it lasts until the matching "}" and
                // covers nested groups.
                state().Skip = true;
                return i;
            }
            if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
                emitChar(c);
            } else if (c == QLatin1Char('~')) {
                emitChar(QChar(0x00A0));
            } else if (c == QLatin1Char('_')) {
                emitChar(QChar(0x2011));
            } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                // A backslash before a line break is another way of writing \par.
                paragraph();
            } else if (m_pendingSkip > 0) {
                // Another control symbol shows nothing but counts as one character of a pending
                // fallback.
                --m_pendingSkip;
            }
            return i;
        }
        // Control word: letters, an optional signed number, an optional blank that belongs to it.
        const qsizetype start = i;
        while (i < n && text[i].unicode() < 128 && text[i].isLetter() && i - start < 32)
            ++i;
        const QString word = text.mid(start, i - start);
        while (i < n && text[i].unicode() < 128 && text[i].isLetter())
            ++i; // an overlong word is cut, not split into two
        bool hasNumber = false;
        bool negative = false;
        long long number = 0;
        // The minus sign belongs to the word just when a digit follows; otherwise it is text.
        if (i < n && text[i] == QLatin1Char('-') && i + 1 < n && text[i + 1].isDigit()) {
            negative = true;
            ++i;
        }
        int digits = 0;
        while (i < n && text[i].unicode() < 128 && text[i].isDigit()) {
            // Ten digits at most are added up, so the number stays below 10,000,000,000 and cannot
            // overflow; the rest are read and ignored. The clamp below then brings it to within a
            // million either way.
            if (digits < 10) number = number * 10 + text[i].digitValue();
            ++digits;
            ++i;
            hasNumber = true;
        }
        if (negative) number = -number;
        // One blank ends the word and is not text; a second blank is.
        if (i < n && text[i] == QLatin1Char(' ')) ++i;
        word_(word, hasNumber, static_cast<int>(std::clamp<long long>(number, -1000000, 1000000)));
        return i;
    }

    void word_(const QString& w, bool hasNumber, int number) {
        const bool groupStart = m_groupStart;
        if (w == QLatin1String("u")) {
            emitChar(QChar(static_cast<char16_t>(number < 0 ? number + 65536 : number)));
            m_pendingSkip = state().UnicodeSkip;
            return;
        }
        // A control word within the fallback counts as one character and has no effect.
        if (m_pendingSkip > 0) {
            --m_pendingSkip;
            return;
        }
        if (groupStart) {
            for (const char* d : kSkippedDestinations)
                if (w == QLatin1String(d)) {
                    flush();
                    state().Skip = true;
                    return;
                }
            if (w == QLatin1String("colortbl")) {
                flush();
                // Skip keeps the table out of the text, while ColorTable makes the main loop look
                // for ";". Colours of an earlier table are dropped.
                state().Skip = true;
                state().ColorTable = true;
                m_colors.clear();
                return;
            }
        }
        // A switch without a number or with a number other than 0 turns on: \b and \b1 start bold,
        // \b0 ends it.
        const bool on = !hasNumber || number != 0;
        if (w == QLatin1String("par") || w == QLatin1String("sect")) {
            paragraph();
        } else if (w == QLatin1String("line")) {
            // U+2028 breaks the line within the paragraph, so the block and its alignment go on.
            emitChar(QChar(0x2028));
        } else if (w == QLatin1String("tab")) {
            emitChar(QLatin1Char('\t'));
        } else if (w == QLatin1String("b")) {
            change([on](tState& s) { s.Bold = on; });
        } else if (w == QLatin1String("i")) {
            change([on](tState& s) { s.Italic = on; });
        } else if (w == QLatin1String("ul")) {
            change([on](tState& s) { s.Underline = on; });
        } else if (w == QLatin1String("ulnone")) {
            change([](tState& s) { s.Underline = false; });
        } else if (w == QLatin1String("fs")) {
            // Keeps the size between 1 and 200 points; \fs without a number means 24 half points,
            // which is 12 points.
            const int half = hasNumber ? std::clamp(number, 2, 400) : 24;
            change([half](tState& s) { s.HalfPoints = half; });
        } else if (w == QLatin1String("cf")) {
            change([number](tState& s) { s.Color = std::max(number, 0); });
        } else if (w == QLatin1String("uc")) {
            state().UnicodeSkip = std::clamp(number, 0, 10);
        } else if (w == QLatin1String("plain")) {
            // Resets the character format alone; the alignment is left for \pard.
            change([](tState& s) {
                s.Bold = s.Italic = s.Underline = false;
                s.HalfPoints = 0;
                s.Color = 0;
            });
        } else if (w == QLatin1String("pard")) {
            setAlign(Qt::AlignLeft);
        } else if (w == QLatin1String("qc")) {
            setAlign(Qt::AlignHCenter);
        } else if (w == QLatin1String("qr")) {
            setAlign(Qt::AlignRight);
        } else if (w == QLatin1String("qj")) {
            setAlign(Qt::AlignJustify);
        } else if (w == QLatin1String("red")) {
            m_red = std::clamp(number, 0, 255);
            // Tells a black entry, \red0\green0\blue0, from an empty one, since the components are
            // 0 in both.
            m_colorSet = true;
        } else if (w == QLatin1String("green")) {
            m_green = std::clamp(number, 0, 255);
            m_colorSet = true;
        } else if (w == QLatin1String("blue")) {
            m_blue = std::clamp(number, 0, 255);
            m_colorSet = true;
        } else if (w == QLatin1String("emdash")) {
            emitChar(QChar(0x2014));
        } else if (w == QLatin1String("endash")) {
            emitChar(QChar(0x2013));
        } else if (w == QLatin1String("bullet")) {
            emitChar(QChar(0x2022));
        } else if (w == QLatin1String("lquote")) {
            emitChar(QChar(0x2018));
        } else if (w == QLatin1String("rquote")) {
            emitChar(QChar(0x2019));
        } else if (w == QLatin1String("ldblquote")) {
            emitChar(QChar(0x201C));
        } else if (w == QLatin1String("rdblquote")) {
            emitChar(QChar(0x201D));
        }
    }

    QTextCursor m_cursor;
    double m_baseSize;
    tRtfLimits m_limits;
    QList<tState> m_stack;
    QList<QColor> m_colors;
    QString m_run;
    int m_pendingSkip = 0;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorSet = false;
    bool m_groupStart = false;
    // Once set it stays set; reading goes on so that the document shows as much as possible.
    bool m_damaged = false;
};

} // namespace

bool ReadRtf(const QString& rtf, QTextDocument& document, double baseSize, const tRtfLimits& limits) {
    document.clear();
    if (!rtf.startsWith(QLatin1String("{\\rtf"))) {
        QTextCursor cursor(&document);
        QTextCharFormat f;
        f.setFontPointSize(baseSize);
        // Plain text is cut at the same limit, and the cut is reported as false.
        cursor.insertText(rtf.left(limits.MaxChars), f);
        return rtf.size() <= limits.MaxChars;
    }
    // Built in one edit block without undo steps: each run then costs its own length, not a relayout
    // and an undo record of everything written so far.
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    tReader reader(document, baseSize, limits);
    const bool whole = reader.Run(rtf);
    // The document gets its own undo setting back; the steps it held before were dropped when undo
    // was switched off.
    document.setUndoRedoEnabled(undo);
    return whole;
}

} // namespace ui

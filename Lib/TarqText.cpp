// Small text routines, number lists and colour names.
#include "TarqText.h"

#include "TarqNumbers.h"
#include "cnfigini.h"

#include <QStringList>
#include <array>

namespace {

// ASCII digits only, so subtracting u'0' in TextToIntArray and TextToByteArray always gives 0 to
// 9.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// NUL ends a line just as CR and LF do, so LineEndOf and FieldOfLine never read past one.
bool isLineEnd(QChar c) {
    return c == u'\r' || c == u'\n' || c == QChar(u'\0');
}

QChar openOf(const QString& pair) {
    return pair.isEmpty() ? QChar() : pair.at(0);
}
// A one-character pair serves as its own closing character, as with "|".
QChar closeOf(const QString& pair) {
    return pair.size() > 1 ? pair.at(1) : openOf(pair);
}

// Start and end (exclusive) of the part BracketedText and CutBetween take; false unless it holds a character.
bool bracketSpan(const QString& text, const QString& pair, qsizetype& from, qsizetype& to) {
    if (pair.isEmpty()) return false;
    const qsizetype open = text.indexOf(openOf(pair));
    if (open < 0) return false;
    // With a one-character pair the part runs to the end of the text.
    const qsizetype close = pair.size() > 1 ? text.indexOf(closeOf(pair)) : text.size();
    // This one test covers a missing closer (-1) and an empty part: "a(b)" has open 1 and close 3
    // and passes, "()" has 0 and 1 and fails.
    if (close < open + 2) return false;
    from = open + 1;
    to = close;
    return true;
}

// The value holds red in the low byte, then green, then blue: Red is 0x0000FF and Blue 0xFF0000.
struct NamedColor {
    const char* name;
    TColor value;
};

// Names and values are both free of duplicates, so ColorToName and ColorFromName undo each other
// for these entries. Keep it so when adding one, as both take the first match.
constexpr std::array<NamedColor, 20> kColors{{
    {"Black", 0x000000},  {"Maroon", 0x000080},     {"Red", 0x0000FF},     {"Green", 0x008000},
    {"Olive", 0x008080},  {"Lime", 0x00FF00},       {"Yellow", 0x00FFFF},  {"Navy", 0x800000},
    {"Purple", 0x800080}, {"Teal", 0x808000},       {"Gray", 0x808080},    {"MedGray", 0xA4A0A0},
    {"Silver", 0xC0C0C0}, {"MoneyGreen", 0xC0DCC0}, {"SkyBlue", 0xF0CAA6}, {"Cream", 0xF0FBFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF},    {"Aqua", 0xFFFF00},    {"White", 0xFFFFFF},
}};

} // namespace

// --- Pieces of text ---

QString TextBefore(const QString& text, QChar c) {
    const qsizetype i = text.indexOf(c);
    return i < 0 ? text : text.left(i);
}

QString TextAfterLast(const QString& text, QChar c) {
    const qsizetype i = text.lastIndexOf(c);
    return i < 0 ? text : text.mid(i + 1);
}

// Unlike BracketedText, this looks for the closer only after the opener and takes the rest of the
// text when there is none. With the pair "|", "a|b|c" gives "b".
QString TextBetween(const QString& text, const QString& pair) {
    if (pair.isEmpty()) return QString();
    const qsizetype open = text.indexOf(openOf(pair));
    if (open < 0) return QString();
    const qsizetype close = text.indexOf(closeOf(pair), open + 1);
    return close < 0 ? text.mid(open + 1) : text.mid(open + 1, close - open - 1);
}

QString BracketedText(const QString& text, const QString& pair) {
    qsizetype from = 0, to = 0;
    return bracketSpan(text, pair, from, to) ? text.mid(from, to - from) : QString();
}

// Removes the part together with its brackets and returns it; the text stays untouched when
// bracketSpan finds nothing.
QString CutBetween(QString& text, const QString& pair) {
    qsizetype from = 0, to = 0;
    if (!bracketSpan(text, pair, from, to)) return QString();
    const QString inner = text.mid(from, to - from);
    // from - 1 is the opener and to the closer, so both go. Only the left piece is trimmed: "Name
    // (x) y" becomes "Name y". With a one-character pair to + 1 lies past the end and mid gives an
    // empty text.
    text = text.left(from - 1).trimmed() + text.mid(to + 1);
    return inner;
}

// Takes the first quoted part and drops what surrounds it: say "hi" now gives hi. A text without
// quotes comes back trimmed, and an unclosed quote runs to the end.
QString Unquote(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype open = t.indexOf(u'"');
    if (open < 0) return t;
    const qsizetype close = t.indexOf(u'"', open + 1);
    return close < 0 ? t.mid(open + 1) : t.mid(open + 1, close - open - 1);
}

QString Blanks(int n) {
    return QString(qMax(0, n), u' ');
}

void TrimAtNul(QString& text) {
    const qsizetype i = text.indexOf(QChar(u'\0'));
    if (i >= 0) text.truncate(i);
}

// An empty text stays empty, so it never turns into a lone separator.
void EnsureTrailingChar(QChar c, QString& text) {
    if (!text.isEmpty() && !text.endsWith(c)) text += c;
}

// Returns the index of the terminator, or the text's size when there is none; a negative pos
// counts as 0.
qsizetype LineEndOf(QStringView text, qsizetype pos) {
    qsizetype i = qMax<qsizetype>(0, pos);
    while (i < text.size() && !isLineEnd(text[i]))
        ++i;
    return i;
}

// --- Fields and tokens ---

QString FieldOfLine(QStringView line, QChar separator, int n) {
    // Fields count from 1. An n below 1 gives the first field and an n beyond the last gives the
    // last: field 5 of "a;b" is "b".
    const qsizetype end = LineEndOf(line);
    qsizetype start = 0;
    for (int field = 1; field < n; ++field) {
        // Searching only up to end keeps separators of the following lines out of the count.
        const qsizetype next = line.left(end).indexOf(separator, start);
        if (next < 0) break;
        start = next + 1;
    }
    const qsizetype stop = line.left(end).indexOf(separator, start);
    return line.mid(start, (stop < 0 ? end : stop) - start).toString();
}

QString QuotedField(const QString& text, QChar separator, int n) {
    if (n < 1) return QString();
    int field = 1;
    bool quoted = false;
    qsizetype start = 0;
    qsizetype i = 0;
    // The loop runs one step past the last character so that the end of the text closes the last
    // field like a separator.
    for (; i <= text.size(); ++i) {
        const bool atEnd = i == text.size();
        // A doubled quote flips the state twice and so leaves it unchanged, which keeps separators
        // after it protected.
        if (!atEnd && text.at(i) == u'"') quoted = !quoted;
        if (atEnd || (text.at(i) == separator && !quoted)) {
            if (field == n) break;
            ++field;
            start = i + 1;
        }
    }
    // When n is one more than the number of fields, field equals n here, but start is already past
    // the end, so raw comes out empty as well.
    if (field != n) return QString();
    const QString raw = text.mid(start, i - start);
    QString t = raw.trimmed();
    // An unquoted field keeps its surrounding blanks; a quoted one loses them and its outer
    // quotes, while doubled quotes inside stay doubled.
    if (!t.startsWith(u'"')) return raw;
    t.remove(0, 1);
    if (t.endsWith(u'"')) t.chop(1);
    return t;
}

// Expects i on the opening quote, which is skipped unchecked, and leaves it just after the closing
// one, or at the end of the text when that is missing. From 0, "a""b",c gives a"b and i = 6.
QString ReadDoubleQuoted(const QString& text, qsizetype& i) {
    QString item;
    const qsizetype n = text.size();
    ++i;
    while (i < n) {
        if (text[i] == u'"') {
            if (i + 1 < n && text[i + 1] == u'"') {
                item += u'"';
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        item += text[i++];
    }
    return item;
}

// Without a separator the whole text moves to head and text becomes empty, so a loop that runs
// until text is empty ends. An empty field after a final separator is not seen by such a loop.
// text and head must be different strings.
void SplitFirst(QString& text, const QString& separator, QString& head) {
    const qsizetype i = separator.isEmpty() ? -1 : text.indexOf(separator);
    if (i < 0) {
        head = text;
        text.clear();
    } else {
        head = text.left(i);
        text.remove(0, i + separator.size());
    }
}

namespace {
qsizetype indexOfAny(const QString& text, const QString& chars, qsizetype from = 0) {
    for (qsizetype i = from; i < text.size(); ++i)
        if (chars.contains(text.at(i))) return i;
    return -1;
}
qsizetype skipBlanks(const QString& text, qsizetype i) {
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    return i;
}
} // namespace

// Blanks before the token and after its delimiter are dropped, so with a blank as delimiter "a  b"
// yields "a" and "b" with no empty token between. Blanks before another delimiter stay: "a , b"
// cut at "," yields "a " first.
void NextToken(QString& text, const QString& delimiters, QString& token) {
    const qsizetype start = skipBlanks(text, 0);
    const qsizetype d = indexOfAny(text, delimiters, start);
    if (d < 0) {
        token = text.mid(start);
        text.clear();
    } else {
        token = text.mid(start, d - start);
        text.remove(0, skipBlanks(text, d + 1));
    }
}

// A piece without a number counts as 0: "12;x;7" gives 12, 0 and 7. An exhausted text gives 0 too,
// so the caller has to test text itself to know when to stop.
std::int32_t NextInteger(QString& text, const QString& delimiters) {
    const qsizetype d = indexOfAny(text, delimiters);
    const QString head = d < 0 ? text : text.left(d);
    if (d < 0)
        text.clear();
    else
        text.remove(0, d + 1);
    return ParseLooseInteger(head);
}

int PosOut(const QString& search, const QString& text, int& pos) {
    // Positions count from 1, so indexOf's -1 for "not found" becomes 0.
    pos = search.isEmpty() ? 0 : static_cast<int>(text.indexOf(search)) + 1;
    return pos;
}

// --- Searching and replacing ---

int LastPos(const QString& search, const QString& text) {
    return FindLast(search, text);
}

int FindLast(const QString& search, const QString& text) {
    // An empty search text has to be caught here, since lastIndexOf would report a match for it.
    if (search.isEmpty() || search.size() > text.size()) return 0;
    return static_cast<int>(text.lastIndexOf(search)) + 1;
}

// Searches backwards for a match lying wholly within startPos to endPos, both counted from 1;
// bounds outside the text widen to its ends. endPos receives the result, and since 0 means "from
// the end" on the next call, a repeated search must stop at 0.
int FindLastNoCase(const QString& search, const QString& text, int& endPos, int startPos) {
    const int length = static_cast<int>(text.size());
    if (startPos < 1 || startPos > length) startPos = 1;
    if (endPos < 1 || endPos > length) endPos = length;
    const int found = [&] {
        if (search.isEmpty()) return 0;
        // The last possible start is where the match would end exactly at endPos: for two
        // characters and endPos 5 that is 4.
        for (int p = endPos - static_cast<int>(search.size()) + 1; p >= startPos; --p)
            if (QStringView(text).mid(p - 1, search.size()).compare(search, Qt::CaseInsensitive) == 0)
                return p;
        return 0;
    }();
    endPos = found;
    return found;
}

QString ReplaceChar(const QString& text, QChar c, QChar replacement) {
    return QString(text).replace(c, replacement);
}

QString ReplaceAllText(const QString& text, const QString& search, const QString& replacement) {
    // Qt's replace would insert the replacement around the characters when the search text is
    // empty.
    if (search.isEmpty()) return text;
    return QString(text).replace(search, replacement, Qt::CaseSensitive);
}

// --- Case, tags and layout ---

QString ProperCase(const QString& text) {
    QString s = text.toLower();
    auto inSet = [](QChar c) {
        return c == u'-' || (c >= u'1' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    };
    // s.at(i - 1) may already be upper-cased, which is why the set holds both cases. The hyphen
    // belongs to the set and starts no new word: "new-york road" gives "New-york Road".
    for (qsizetype i = 0; i < s.size(); ++i)
        if (i == 0 || !inSet(s.at(i - 1))) s[i] = s.at(i).toUpper();
    return s;
}

// Nested tags are counted, so "a<b<c>d>e" gives "ae"; an unclosed "<" drops the rest of the text.
QString StripTags(const QString& text) {
    QString out;
    out.reserve(text.size());
    int level = 0;
    for (const QChar c : text) {
        if (c == u'<')
            ++level;
        else if (c == u'>')
            --level;
        else if (level == 0)
            out += c;
    }
    return out;
}

// textWidth measures in the same unit as width. Existing line breaks are kept, and the result uses
// "\n" alone whatever the source used.
QString WrapToWidth(const std::function<int(const QString&)>& textWidth, const QString& text, int width) {
    QStringList lines;
    auto wrapLine = [&](const QString& source) {
        QString line;
        bool hasWord = false;
        for (QString word : source.split(u' ')) {
            // Repeated blanks split into empty words; joining those like any other word restores
            // the blanks within a line.
            const QString joined = hasWord ? line + u' ' + word : word;
            if (textWidth(joined) <= width) {
                line = joined;
                hasWord = true;
                continue;
            }
            if (hasWord) lines << line;
            // Split a word too wide for a line of its own: each piece is its longest prefix that fits, at
            // least one character. The prefix is found by doubling and then halving a step, so a long
            // pasted word costs a few short measurements per line, not one per character.
            while (word.size() > 1) {
                const auto fits = [&](qsizetype k) {
                    return k <= word.size() && textWidth(word.left(k)) <= width;
                };
                // Relies on the width growing with the length. If 6 of 10 characters fit, fit goes
                // 1, 2, 4, then 8 fails; halving the step tries 6, which fits, and 7, which does
                // not.
                qsizetype fit = 1;
                qsizetype step = 1;
                while (fits(fit + step)) {
                    fit += step;
                    step *= 2;
                }
                while (step > 1) {
                    step /= 2;
                    if (fits(fit + step)) fit += step;
                }
                if (fit == word.size()) break;
                lines << word.left(fit);
                word.remove(0, fit);
            }
            // The rest of a split word stays open as the current line, so following words can
            // still join it.
            line = word;
            hasWord = true;
        }
        lines << line;
    };
    qsizetype start = 0;
    // Running to i == text.size() wraps the last line too; a final line break therefore yields an
    // empty last line.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text.at(i) != u'\r' && text.at(i) != u'\n') continue;
        wrapLine(text.mid(start, i - start));
        // CR LF is one break; without this skip it would add an empty line.
        if (i + 1 < text.size() && text.at(i) == u'\r' && text.at(i + 1) == u'\n') ++i;
        start = i + 1;
    }
    return lines.join(u'\n');
}

// --- Number lists in text ---

QString IntArrayToText(const tIntArray& values) {
    QStringList parts;
    parts.reserve(static_cast<qsizetype>(values.size()));
    for (const std::int32_t v : values)
        parts << QString::number(v);
    return parts.join(u',');
}

tIntArray TextToIntArray(const QString& text) {
    tIntArray values;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // Any other character separates numbers, and a minus directly after digits starts the next
        // one: "1-2" gives 1 and -2.
        while (i < n && text.at(i) != u'-' && !isDigit(text.at(i)))
            ++i;
        const bool negative = i < n && text.at(i) == u'-';
        if (negative) ++i;
        std::int64_t v = 0;
        for (; i < n && isDigit(text.at(i)); ++i) {
            v = v * 10 + (text.at(i).unicode() - u'0');
            // Lets 2147483648 through because it is valid after a minus; the check after the sign
            // is applied refuses it as a positive number. Testing at each digit also keeps the
            // 64-bit value from overflowing.
            if (v > std::int64_t{INT32_MAX} + 1) throw IntegerOverflowError();
        }
        if (negative) v = -v;
        if (v > INT32_MAX) throw IntegerOverflowError();
        values.push_back(static_cast<std::int32_t>(v));
    }
    return values;
}

// A number takes at most two digits, so values stay within 0 to 99 and "123" gives 12 and 3.
// Reading stops at 255 entries.
tArrayOfByte TextToByteArray(const QString& text) {
    tArrayOfByte bytes;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n && bytes.size() < 255;) {
        if (!isDigit(text.at(i))) {
            ++i;
            continue;
        }
        int v = text.at(i++).unicode() - u'0';
        if (i < n && isDigit(text.at(i))) v = v * 10 + (text.at(i++).unicode() - u'0');
        bytes.push_back(static_cast<std::uint8_t>(v));
    }
    return bytes;
}

// Bits are numbered from 1: mask 5 gives "1,3".
QString BitMaskToText(std::uint32_t mask) {
    QStringList parts;
    for (int bit = 0; bit < 32; ++bit)
        if (mask & (std::uint32_t{1} << bit)) parts << QString::number(bit + 1);
    return parts.join(u',');
}

// --- Colours ---

TColor ColorFromName(const QString& name) {
    if (name.startsWith(u'$')) return static_cast<TColor>(HexToInt(name));
    for (const NamedColor& c : kColors)
        if (name.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) return c.value;
    // An unknown name gives the same value as "Black", so callers cannot tell the two apart.
    return 0;
}

QString ColorToName(TColor color) {
    for (const NamedColor& c : kColors)
        if (c.value == color) return QString::fromLatin1(c.name);
    // Eight hexadecimal digits after "$", the form ColorFromName reads back: 0x123456 gives
    // "$00123456".
    return u'$' + QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

// --- Fonts ---

QString FontRecordText(const tFontSetting& record) {
    QString style;
    // Each style brings its own leading blank, so a plain font leaves no double blank before the
    // colour.
    if (record.Style & fsBold) style += QStringLiteral(" Bold");
    if (record.Style & fsItalic) style += QStringLiteral(" Italic");
    // Passing the texts in one arg call replaces all places at once, so a "%1" inside a font name
    // is not taken for a placeholder.
    return QStringLiteral("%1 %2 pt%3 %4")
        .arg(record.Name, QString::number(record.Size), style,
             ColorToName(static_cast<TColor>(record.Color)));
}

void FontFromRecord(const tFontSetting& record, tFontData& font) {
    font.name = record.Name;
    font.size = record.Size;
    font.style = record.Style;
    font.color = static_cast<TColor>(record.Color);
}

// Not an exact inverse of FontFromRecord: the name is put in proper case and cut to 50 characters.
tFontSetting FontToRecord(const tFontData& font) {
    tFontSetting record;
    record.Name = ProperCase(font.name).left(50);
    record.Size = font.size;
    record.Style = font.style;
    record.Color = static_cast<std::int32_t>(font.color);
    return record;
}

// --- Geometry given as numbers ---

bool IsGridCell(int columnCount, int rowCount, int column, int row) {
    return column >= 0 && column < columnCount && row >= 0 && row < rowCount;
}

// All four edges belong to the rectangle, unlike the counts in IsGridCell, which are exclusive
// upper bounds.
bool PointInRect(int x, int y, int left, int top, int right, int bottom) {
    return left <= x && x <= right && top <= y && y <= bottom;
}

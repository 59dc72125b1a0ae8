// Small text routines (pieces, fields, tokens, searching, tags, word wrap), number lists, colour names and
// fonts.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <vector>

using tIntArray = std::vector<std::int32_t>;
using tArrayOfByte = std::vector<std::uint8_t>;

// A Windows colour value: $00BBGGRR (low byte red).
using TColor = std::uint32_t;

struct tFontSetting; // the ini layer's font record (cnfigini.h)

// A font as plain data, which the widgets layer turns into a QFont and a text colour. Style bits as in
// tFontSetting (fsBold, fsItalic, fsUnderline, fsStrikeOut).
struct tFontData {
    QString name;
    std::int32_t size = 0; // points
    std::uint8_t style = 0;
    TColor color = 0;
    bool operator==(const tFontData&) const = default;
};

// --- Choosing: the first value when the condition holds, else the second ---

inline QString IifString(bool condition, const QString& a, const QString& b) {
    return condition ? a : b;
}
inline QChar IifChar(bool condition, QChar a, QChar b) {
    return condition ? a : b;
}
inline std::uint8_t IifByte(bool condition, std::uint8_t a, std::uint8_t b) {
    return condition ? a : b;
}
inline std::int32_t IifInt(bool condition, std::int32_t a, std::int32_t b) {
    return condition ? a : b;
}
template <class T> T IifOrdinal(bool condition, T a, T b) {
    return condition ? a : b;
}
template <class T> T* IifObject(bool condition, T* a, T* b) {
    return condition ? a : b;
}
inline QString TextIf(bool condition, const QString& text) {
    return condition ? text : QString();
}

// --- Pieces of text ---
// A delimiter pair is a text whose first character opens and whose second closes; a pair of one character
// serves for both.

// The text before the first `c`; the whole text when absent.
QString TextBefore(const QString& text, QChar c);
// The text after the last `c`; the whole text when absent.
QString TextAfterLast(const QString& text, QChar c);
// After the first opening delimiter up to the first closing one after it (to the end when unclosed); empty
// when there is no opening delimiter.
QString TextBetween(const QString& text, const QString& pair);
// Between the first opening and the first closing delimiter of the whole text (the end of the text for a
// one-character pair); empty unless they enclose at least one character.
QString BracketedText(const QString& text, const QString& pair);
// Removes the part that BracketedText would give, with its delimiters, and returns it; the text keeps the
// trimmed part before the opening delimiter followed by the part after the closing one. Nothing changes
// (and the result is empty) unless the delimiters enclose at least one character.
QString CutBetween(QString& text, const QString& pair);
// Trimmed; then the text inside the first pair of double quotes (to the end when unclosed), if any.
QString Unquote(const QString& text);
QString Blanks(int n);
void TrimAtNul(QString& text);
// Appends `c` to a non-empty text that does not already end with it.
void EnsureTrailingChar(QChar c, QString& text);
// The index of the first CR, LF or NUL at or after `pos`; the text's size when there is none.
qsizetype LineEndOf(QStringView text, qsizetype pos = 0);

// --- Fields and tokens ---

// The n-th field (from 1) of the line, fields ending at `separator` and the line at CR, LF or NUL; the last
// field of the line when it has fewer.
QString FieldOfLine(QStringView line, QChar separator, int n);
// The n-th field (from 1); a separator inside double quotes belongs to the field, and the quotes around a
// quoted field are dropped. Empty when the text has fewer fields.
QString QuotedField(const QString& text, QChar separator, int n);
// The double-quoted item starting at text[i] (a '"'): its text with each doubled '"' read as one; i moves
// past the closing quote (to the end when none closes it).
QString ReadDoubleQuoted(const QString& text, qsizetype& i);
// head := the text before the first `separator` (all of it when absent or when the separator is empty);
// the text keeps what follows the separator (empty when absent).
void SplitFirst(QString& text, const QString& separator, QString& head);
// Skips leading blanks; token := the text up to the first character that is one of `delimiters`; the text
// keeps what follows that delimiter, leading blanks skipped (empty when there is no delimiter).
void NextToken(QString& text, const QString& delimiters, QString& token);
// ParseLooseInteger of the text before the first character of `delimiters`; the text keeps what follows it
// (empty when there is none).
std::int32_t NextInteger(QString& text, const QString& delimiters);
// 1-based position of the first occurrence (0 when absent), also stored in `pos`.
int PosOut(const QString& search, const QString& text, int& pos);

// --- Searching and replacing (positions from 1, 0 when absent) ---

int LastPos(const QString& search, const QString& text);
int FindLast(const QString& search, const QString& text);
// The last occurrence, ignoring case, that lies within positions startPos..endPos (a startPos outside the
// text counts as 1, an endPos outside it as the text's length). endPos receives its position, or 0; the
// position is also returned.
int FindLastNoCase(const QString& search, const QString& text, int& endPos, int startPos);
QString ReplaceChar(const QString& text, QChar c, QChar replacement);
// Every occurrence of `search` replaced, scanning on after each replacement (so a replacement may contain
// the searched text). An empty search text changes nothing.
QString ReplaceAllText(const QString& text, const QString& search, const QString& replacement);

// --- Case, tags and layout ---

// Lower case, then upper case for the first character and for each one that follows a character other than
// "-", "1"-"9", "A"-"Z" or "a"-"z".
QString ProperCase(const QString& text);
// The text outside every "<...>" section (sections nest); a ">" without its "<" hides the text up to the
// next "<".
QString StripTags(const QString& text);
// The text broken into lines joined by LF: CR, LF and CR LF end a line; otherwise a line takes as many
// blank-separated words as fit into `width` pixels as measured by `textWidth`; the blank at a break is
// dropped. A word wider than the width is split over as many lines as it needs.
QString WrapToWidth(const std::function<int(const QString&)>& textWidth, const QString& text, int width);

// --- Number lists in text ---

// The values joined by "," without blanks.
QString IntArrayToText(const tIntArray& values);
// Every number of the text in order: each scan skips to the next "-", digit or end and reads an optional "-"
// and the digits after it, so a "-" without digits, and trailing characters after the last number, add a
// 0. Throws IntegerOverflowError on a number beyond 32 bits.
tIntArray TextToIntArray(const QString& text);
// Each run of one or two digits as a byte (a third digit starts the next number); at most 255 numbers.
tArrayOfByte TextToByteArray(const QString& text);
// The numbers 1 to 32 of the set bits (bit 0 is 1) joined by ",".
QString BitMaskToText(std::uint32_t mask);

// --- Colours ---

// A colour name ("Teal", any case) or "$" and hexadecimal digits; 0 (black) for anything else.
TColor ColorFromName(const QString& name);
// The colour's name in mixed case, or "$" and 8 hexadecimal digits.
QString ColorToName(TColor color);

// --- Fonts ---

// "name size pt[ Bold][ Italic] colour", e.g. "Arial 10 pt Bold Italic Red".
QString FontRecordText(const tFontSetting& record);
void FontFromRecord(const tFontSetting& record, tFontData& font);
// The font's record: the name in ProperCase cut to 50 characters, the size, the style and the colour.
tFontSetting FontToRecord(const tFontData& font);

// --- Geometry given as numbers ---

// 0 <= column < columnCount and 0 <= row < rowCount.
bool IsGridCell(int columnCount, int rowCount, int column, int row);
// left <= x <= right and top <= y <= bottom, so the right and bottom edges count as inside.
bool PointInRect(int x, int y, int left, int top, int right, int bottom);

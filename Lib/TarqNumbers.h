// Number texts for grids, labels and reports, loose number parsing, and natural-order comparison of cell
// texts.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <stdexcept>

// A number too long for the arithmetic of a parser.
class IntegerOverflowError : public std::runtime_error {
public:
    IntegerOverflowError() : std::runtime_error("Integer overflow") {}
};

// A caller broke a routine's precondition (a programming error, not bad data).
class AssertionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Flags of FormatIntegerEx: the low 9 bits hold a width (0 = none).
constexpr std::uint32_t fiWidthMask = 0x1FF;
constexpr std::uint32_t fiThousands = 0x4000;   // thousand separators of the locale
constexpr std::uint32_t fiZeroFill = 0x8000;    // pad to the width with "0" instead of blanks
constexpr std::uint32_t fiZeroAsNo = 0x10000;   // 0 shows as "NO", right-aligned to width + 1
constexpr std::uint32_t fiZeroAsDash = 0x20000; // 0 shows as "-", right-aligned to width - 1; wins over "NO"

// Flags of FloatText and PercentText. Any flag word of $200 or more also selects 18 significant digits,
// a smaller one 2.
constexpr std::uint32_t ftPercentSign = 0x2000; // append "%"
constexpr std::uint32_t ftStripZeros = 0x40000; // drop trailing zeros of the decimals (and a bare separator)

// The locale's separators, read at every call (the first character where the locale has a longer one).
QChar LocaleThousandSeparator();
QChar LocaleDecimalSeparator();

// --- Formatting ---

QString FormatInteger(std::int32_t value);
QString FormatIntegerEx(std::int32_t value, std::uint32_t flags);
// The value with exactly `decimals` decimals and the locale's separators, rounded half away from zero to
// the precision the flags select; a value with more integer digits than that precision is written as
// mantissa and exponent ("1.2E5").
QString FloatText(std::uint32_t flags, int decimals, double value);
// value * 100 / total rounded half away from zero to `decimals` places, as FloatText; total 0 gives 0.
QString PercentText(double total, std::uint32_t flags, int decimals, double value);
double SafeDivide(double x, double y);
// The nearest integer, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
// Throws std::range_error for a value beyond 32 bits or not a number.
std::int32_t RoundHalfEven(double value);
// Truncation toward zero after adding 0.5 (2.5 gives 3, -2.5 gives -2); range as RoundHalfEven.
std::int32_t RoundHalfUp(double value);
QString SignedIntText(std::int32_t value);
QString IntOrDash(std::int32_t value);
// The tens and the units digit of n ("07"); meant for 0 to 99, other values keep their last two digits.
QString TwoDigitText(std::int32_t n);
QString OrdinalText(std::int32_t n);
QString NumberWord(std::int32_t n);
QString PluralS(std::int32_t n);
QString SingularOrPlural(std::int32_t n, const QString& singular, const QString& plural);

// --- Parsing ---

// The first number of a loose text ("Drawing no. 1,234 on" gives 1234, "x-5" gives -5); thousand separators
// inside it are skipped; 0 when the text holds none. Only the low 31 bits of the magnitude are kept.
// Digits beyond 64 bits (a damaged value) saturate, so the magnitude reads as 2147483647; that is logged
// and, when asked for, reported through saturated.
std::int32_t ParseLooseInteger(const QString& text, bool* saturated = nullptr);
std::int32_t ParseLooseIntegerPChar(QStringView text, bool* saturated = nullptr);
// The decimal digits at `pos` as an integer (0 when there are none); `pos` moves past them.
std::int32_t ReadDigits(QStringView text, qsizetype& pos);
// The first number of a loose text with the locale's decimal and thousand separators; a text holding "E" is
// converted whole. 0 when there is no valid number.
double ParseLooseFloat(const QString& text);
// Up to n (at most 8, else AssertionError) hexadecimal digits from the start of the text.
std::uint32_t HexToCard(QStringView text, int n);
// Hexadecimal digits after one optional leading "#" or "$", up to the first other character.
std::int32_t HexToInt(const QString& text);
std::int32_t HexFieldXor(const QString& text, std::uint32_t mask);
// "a.b.c.d" as ((a*32 + b)*32 + c)*32768 + d, so that build texts order by value.
// Throws IntegerOverflowError when the value leaves 32 bits.
std::int32_t VersionValue(const QString& text);

// --- Tests and small integer routines ---

bool IsDecimalDigit(QChar c);
bool IsLetter(QChar c);
// Every character is "0"-"9" or "A"-"F" (upper case only); true for an empty text.
bool IsHexText(const QString& text);
bool IsAllDigits(const QString& text);
// The first non-blank character is a digit.
bool StartsWithDigit(const QString& text);
bool Between(std::int32_t x, std::int32_t low, std::int32_t high);
std::int32_t ClampInt(std::int32_t x, std::int32_t low, std::int32_t high);
std::uint32_t ClampCardinal(std::uint32_t x, std::uint32_t low, std::uint32_t high);
std::uint16_t LowWord(std::uint32_t value);
std::int16_t HighWord(std::uint32_t value);
std::uint32_t JoinWords(std::uint32_t high, std::uint32_t low);

// --- Comparison ---

// -1, 0 or 1 in natural order: runs of digits compare by value, with the locale's thousand separator and "$"
// ignored, "-" as a sign and the locale's decimal separator starting a fraction; other characters compare by
// code (upper-cased when foldCase is set); a text that is a prefix of the other sorts first.
int CompareNumericStrings(const QString& a, const QString& b, bool foldCase);
// CompareNumericStrings of the texts without their markup tags, case kept.
int CompareCellTexts(const QString& a, const QString& b);

// Number texts, loose number parsing and natural-order comparison.
#include "TarqNumbers.h"

#include "TarqText.h"
#include "uLogging.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// An empty text gives the null QChar, which readRun tests for before it treats a character as the
// thousand separator.
QChar firstChar(const QString& s) {
    return s.isEmpty() ? QChar() : s.at(0);
}

// Accepts only ASCII 0 to 9, so digitValue can subtract '0' and never meets a digit of another
// script.
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int digitValue(QChar c) {
    return c.unicode() - '0';
}

// Takes both letter cases. The hex parsers treat the -1 as the end of the number, not as an error.
int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}

// Checked 64-bit accumulation of one more decimal digit.
std::int64_t appendDigit(std::int64_t acc, int digit) {
    // The unchecked result would be undefined behaviour on overflow, so both steps go through the
    // overflow builtins and throw instead.
    std::int64_t r;
    if (__builtin_mul_overflow(acc, std::int64_t{10}, &r) ||
        __builtin_add_overflow(r, std::int64_t{digit}, &r))
        throw IntegerOverflowError();
    return r;
}

std::int32_t checked32(std::int64_t v) {
    if (v < INT32_MIN || v > INT32_MAX) throw IntegerOverflowError();
    return static_cast<std::int32_t>(v);
}

// A finite non-negative magnitude as decimal digits: value = 0.d1d2d3... * 10^exponent. No digits means 0.
struct Decimal {
    bool negative = false;
    std::string digits;
    // The power of ten for a point set before the first digit: 123.5 is "1235" with exponent 3,
    // and 0.05 starts with digit 5 and has exponent -1.
    int exponent = 0;
};

// Keeps digits in one normal form. Zero loses its last digit here, which is why empty digits mean
// 0 in the callers.
void dropTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
}

// The value must be finite, since the code looks for the 'e' of the printed form. 1234.5 prints as
// 1.2345000...e+03 and becomes "12345" with exponent 4.
Decimal toDecimal(double v) {
    Decimal d;
    d.negative = std::signbit(v);
    // 41 significant digits are exact for every tie a rounding below can meet.
    char buf[80];
    std::snprintf(buf, sizeof buf, "%.40e", std::fabs(v));
    char* e = std::strchr(buf, 'e');
    d.digits.push_back(buf[0]);
    d.digits.append(buf + 2, static_cast<size_t>(e - (buf + 2)));
    // The printed form has one digit before its point while Decimal has none, hence the + 1.
    d.exponent = std::atoi(e + 1) + 1;
    dropTrailingZeros(d);
    if (d.digits.empty()) d.exponent = 0;
    return d;
}

// Keeps `count` significant digits, rounding half away from zero.
void roundDigits(Decimal& d, int count) {
    // A negative count means the value is less than a tenth of the last place kept, so it rounds
    // to zero. Example: 0.004 to one decimal has exponent -2 and count -1.
    if (count < 0) {
        d.digits.clear();
        return;
    }
    // Trailing zeros are already gone, so a text this short is exact and needs no rounding.
    if (static_cast<int>(d.digits.size()) <= count) return;
    // The first dropped digit alone decides, because digits hold the magnitude: 5 or more moves
    // away from zero for either sign.
    const bool up = d.digits[static_cast<size_t>(count)] >= '5';
    d.digits.resize(static_cast<size_t>(count));
    if (up) {
        // Carries through a row of nines. Digits "996" with exponent 1 (9.96) cut to two become
        // "99", then "00", then "100" with exponent 2, which is 10. With count 0 the loop is
        // skipped and the inserted '1' is the whole result, as when 0.07 rounds to 0.1.
        int i = count - 1;
        while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9')
            d.digits[static_cast<size_t>(i--)] = '0';
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        } else {
            ++d.digits[static_cast<size_t>(i)];
        }
    }
    dropTrailingZeros(d);
}

// Rounds on the decimal digits instead of multiplying by a power of ten, which would add a
// rounding error of its own. For -2.5 and 0 decimals, "25" with exponent 1 is cut to "3", and
// -0.3e1 reads back as -3.
double roundHalfAway(double v, int decimals) {
    if (!std::isfinite(v)) return v;
    Decimal d = toDecimal(v);
    // Returns a plain 0.0, so a negative zero loses its sign here.
    if (d.digits.empty()) return 0.0;
    roundDigits(d, d.exponent + decimals);
    if (d.digits.empty()) return 0.0;
    const std::string s =
        std::string(d.negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.exponent);
    return std::strtod(s.c_str(), nullptr);
}

QString groupDigits(const QString& digits, const QString& separator) {
    QString out;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Counts from the right end: in 1234567 a separator goes in where 6 and then 3 digits are
        // left. The test on i prevents one at the very front.
        if (i > 0 && (n - i) % 3 == 0) out += separator;
        out += digits.at(i);
    }
    return out;
}

// One number run of CompareNumericStrings; parts saturate instead of overflowing.
struct NumberRun {
    std::int64_t whole = 0;
    // The value after the point is fraction / scale, so "1.25" gives whole 1, fraction 25 and
    // scale 100. Keeping integers avoids binary rounding in the comparison.
    std::int64_t fraction = 0;
    std::int64_t scale = 1;
};

// Moves i to the first character that does not belong to the number. When there is no number at i,
// the parts stay zero and the caller compares the characters there instead.
NumberRun readRun(const QString& s, qsizetype& i, QChar thousands, QChar decimal) {
    const qsizetype n = s.size();
    // A plus sign or blank is skipped only right before a digit; elsewhere it stays to be compared
    // as a character.
    if (i + 1 < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char(' ')) && isDigit(s.at(i + 1)))
        ++i;
    NumberRun r;
    int sign = 1;
    bool inFraction = false;
    int fractionDigits = 0;
    for (; i < n; ++i) {
        const QChar c = s.at(i);
        // The null test matters for a locale without a thousand separator: otherwise a NUL
        // character in the text would be skipped.
        if ((c == thousands && !thousands.isNull()) || c == QLatin1Char('$')) continue;
        if (c == QLatin1Char('-')) {
            sign = -sign;
        } else if (c == decimal) {
            inFraction = true;
        } else if (isDigit(c)) {
            if (!inFraction) {
                if (__builtin_mul_overflow(r.whole, std::int64_t{10}, &r.whole) ||
                    __builtin_add_overflow(r.whole, std::int64_t{digitValue(c)}, &r.whole))
                    r.whole = INT64_MAX;
            } else if (fractionDigits < 18) {
                // Digits beyond 18 places do not change the order of any realistic cell value.
                r.fraction = r.fraction * 10 + digitValue(c);
                // Grows with each digit taken. The limit of 18 places keeps both scale (10^18) and
                // fraction within 64 bits.
                r.scale *= 10;
                ++fractionDigits;
            }
        } else {
            break;
        }
    }
    // The sign goes on both parts, so -1.5 sorts below -1.2, and -0.5 stays negative although its
    // whole part is 0.
    r.whole *= sign;
    r.fraction *= sign;
    return r;
}

template <class T> int signOf(T v) {
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

} // namespace

// The default locale is asked on each call, so a changed default takes effect at once.
QChar LocaleThousandSeparator() {
    return firstChar(QLocale().groupSeparator());
}
QChar LocaleDecimalSeparator() {
    return firstChar(QLocale().decimalPoint());
}

// --- Formatting ---

QString FormatInteger(std::int32_t value) {
    return FormatIntegerEx(value, 0);
}

QString FormatIntegerEx(std::int32_t value, std::uint32_t flags) {
    const int width = static_cast<int>(flags & fiWidthMask);
    // Tested before fiZeroAsNo, so the dash wins when both flags are set.
    if (value == 0 && (flags & fiZeroAsDash)) return QString(std::max(0, width - 2), QLatin1Char(' ')) + u'-';
    if (value == 0 && (flags & fiZeroAsNo))
        return QString(std::max(0, width - 1), QLatin1Char(' ')) + QStringLiteral("NO");

    const bool negative = value < 0;
    // Widened to 64 bits first, because the magnitude of INT32_MIN does not fit in 32.
    QString digits = QString::number(std::abs(static_cast<std::int64_t>(value)));
    // The minus sign uses one place of the width. For -42 in width 6 this gives 3, thus "   -42"
    // or, zero-filled, "-00042". A longer number is never cut, and grouping separators added later
    // come on top of the width.
    qsizetype pad = std::max<qsizetype>(0, width - digits.size() - (negative ? 1 : 0));
    const bool zeroFill = (flags & fiZeroFill) && pad > 0;
    if (zeroFill) {
        // Zeros go between the sign and the digits, and count as digits for the grouping.
        digits = QString(pad, QLatin1Char('0')) + digits;
        pad = 0;
    }
    if (flags & fiThousands) digits = groupDigits(digits, QLocale().groupSeparator());
    return QString(pad, QLatin1Char(' ')) + (negative ? QStringLiteral("-") : QString()) + digits;
}

QString FloatText(std::uint32_t flags, int decimals, double value) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // The limit on significant digits: 18 as soon as any flag bit outside the width mask is set,
    // else 2. The width itself is not used in this method.
    const int precision = (flags & ~fiWidthMask) != 0 ? 18 : 2;
    decimals = std::clamp(decimals, 0, 18);
    const QLocale locale;
    const QString decimalPoint = locale.decimalPoint();

    const Decimal exact = toDecimal(value);
    Decimal d = exact;
    // The stricter of two limits applies: significant digits, or digits up to the last decimal.
    // 12.375 with 2 decimals and precision 18 keeps 2 + 2 digits, giving 12.38.
    roundDigits(d, std::min(precision, d.exponent + decimals));
    QString text;
    // Tests the rounded exponent, since a carry can add an integer digit: 99.6 at precision 2 and
    // 0 decimals becomes 100, exponent 3, and is shown as 1E2.
    if (!d.digits.empty() && d.exponent > precision) {
        // More integer digits than the precision holds: mantissa and exponent.
        Decimal g = exact;
        roundDigits(g, precision);
        text = QString::fromLatin1(g.digits.substr(0, 1));
        if (g.digits.size() > 1) text += decimalPoint + QString::fromLatin1(g.digits.substr(1));
        // One digit now stands before the point, so the exponent drops by one: 1234 at precision 2
        // gives 1.2E3.
        text += u'E' + QString::number(g.exponent - 1);
        if (g.negative) text.prepend(u'-');
    } else {
        QString whole;
        // Places past the stored digits are zeros that were dropped or rounded off: 100 is stored
        // as "1" with exponent 3.
        for (int k = 0; k < d.exponent; ++k)
            whole +=
                QLatin1Char(k < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(k)] : '0');
        if (whole.isEmpty()) whole = QStringLiteral("0");
        text = groupDigits(whole, locale.groupSeparator());
        if (decimals > 0) {
            text += decimalPoint;
            for (int k = 0; k < decimals; ++k) {
                // Negative for zeros right after the point: 0.05 has exponent -1, so k = 0 gives
                // '0' and k = 1 gives the 5.
                const int idx = d.exponent + k;
                text += QLatin1Char(idx >= 0 && idx < static_cast<int>(d.digits.size())
                                        ? d.digits[static_cast<size_t>(idx)]
                                        : '0');
            }
            // Done only when there is a decimal part, so the zeros of a whole number such as 100
            // are never stripped.
            if (flags & ftStripZeros) {
                while (text.endsWith(u'0'))
                    text.chop(1);
                if (text.endsWith(decimalPoint)) text.chop(decimalPoint.size());
            }
        }
        // A value that rounded away to nothing gets no minus: -0.004 with 2 decimals shows as
        // zero.
        if (d.negative && !d.digits.empty()) text.prepend(u'-');
    }
    if (flags & ftPercentSign) text += u'%';
    return text;
}

QString PercentText(double total, std::uint32_t flags, int decimals, double value) {
    // A zero total would divide by zero; the share is shown as 0 in the same format instead.
    if (total == 0) return FloatText(flags, decimals, 0.0);
    return FloatText(flags, decimals, roundHalfAway(value * 100.0 / total, std::clamp(decimals, 0, 18)));
}

double SafeDivide(double x, double y) {
    return y == 0 ? 0.0 : x / y;
}

namespace {

std::int32_t roundedToInt32(double r, const char* what) {
    // Written as a negated range test so that NaN, which fails every comparison, also throws
    // instead of reaching the cast.
    if (!(r >= INT32_MIN && r <= INT32_MAX)) throw std::range_error(std::string(what) + ": value out of range");
    return std::int32_t(r);
}

} // namespace

std::int32_t RoundHalfEven(double value) {
    return roundedToInt32(std::nearbyint(value), "RoundHalfEven"); // the default rounding mode: halves to even
}

std::int32_t RoundHalfUp(double value) {
    return roundedToInt32(std::trunc(value + 0.5), "RoundHalfUp");
}

QString SignedIntText(std::int32_t value) {
    return value > 0 ? u'+' + QString::number(value) : QString::number(value);
}

QString IntOrDash(std::int32_t value) {
    return value == 0 ? QStringLiteral("-") : QString::number(value);
}

QString TwoDigitText(std::int32_t n) {
    // The sign is dropped and only the last two digits are shown: 7 gives "07" and 123 gives "23".
    const std::int64_t m = std::abs(static_cast<std::int64_t>(n));
    return QString(QChar(u'0' + static_cast<char16_t>(m / 10 % 10))) +
           QChar(u'0' + static_cast<char16_t>(m % 10));
}

QString OrdinalText(std::int32_t n) {
    const char* suffix = "th";
    // 11 to 13 keep "th" in every hundred (112th), while 21 gives 21st. Negative numbers also keep
    // "th".
    if (n >= 0 && !(n % 100 >= 11 && n % 100 <= 13)) {
        switch (n % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    return QString::number(n) + QLatin1String(suffix);
}

QString NumberWord(std::int32_t n) {
    static const char* const words[] = {"No",  "One",   "Two",   "Three", "Four", "Five",
                                        "Six", "Seven", "Eight", "Nine",  "Ten"};
    return n >= 0 && n <= 10 ? QString::fromLatin1(words[n]) : QString();
}

QString PluralS(std::int32_t n) {
    return n == 1 ? QString() : QStringLiteral("s");
}

QString SingularOrPlural(std::int32_t n, const QString& singular, const QString& plural) {
    return n == 1 ? singular : plural;
}

// --- Parsing ---

std::int32_t ParseLooseInteger(const QString& text, bool* saturated) {
    return ParseLooseIntegerPChar(text, saturated);
}

std::int32_t ParseLooseIntegerPChar(QStringView text, bool* saturated) {
    const QChar thousands = LocaleThousandSeparator();
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Skips leading text up to a minus, a digit or a thousand separator. A minus ends the search
    // even if no digit follows it, and the result is then 0.
    while (i < n && text[i] != u'-' && !isDigit(text[i]) && text[i] != thousands)
        ++i;
    int sign = 1;
    if (i < n && text[i] == u'-') {
        sign = -1;
        ++i;
    }
    std::int64_t acc = 0;
    bool full = false;
    // After an overflow the loop still walks over the remaining digits but adds nothing more.
    for (; i < n && (isDigit(text[i]) || text[i] == thousands); ++i) {
        if (!isDigit(text[i]) || full) continue;
        std::int64_t r;
        full = __builtin_mul_overflow(acc, std::int64_t{10}, &r) ||
               __builtin_add_overflow(r, std::int64_t{digitValue(text[i])}, &r);
        acc = full ? INT64_MAX : r;
    }
    if (full)
        LogFmt(QStringLiteral("Number too long, read as its largest value: %s"), {text.left(40).toString()});
    if (saturated) *saturated = full;
    // Only the low 31 bits are kept. INT64_MAX has all of them set, so a saturated number comes
    // out as 2147483647 with the sign applied.
    return static_cast<std::int32_t>(acc & 0x7FFFFFFF) * sign;
}

// The strict counterpart of the loose parsers: it starts exactly at pos, leaves pos behind the
// last digit and throws when the value passes 32 bits. Without a digit it returns 0 and pos stays
// put.
std::int32_t ReadDigits(QStringView text, qsizetype& pos) {
    if (pos < 0) return 0;
    std::int64_t acc = 0;
    for (; pos < text.size() && isDigit(text[pos]); ++pos)
        acc = checked32(appendDigit(acc, digitValue(text[pos])));
    return static_cast<std::int32_t>(acc);
}

double ParseLooseFloat(const QString& text) {
    bool ok = false;
    // A capital E anywhere hands the whole text to the locale's strict parser, so "1.5E3" can be
    // read but "EUR 5" gives 0.
    if (text.contains(u'E')) {
        const double v = QLocale().toDouble(text.trimmed(), &ok);
        return ok && std::isfinite(v) ? v : 0.0;
    }
    const QChar thousands = LocaleThousandSeparator();
    const QChar decimal = LocaleDecimalSeparator();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text.at(i) != u'-' && !isDigit(text.at(i)))
        ++i;
    QString kept;
    if (i < n && text.at(i) == u'-') kept += text.at(i++);
    for (; i < n; ++i) {
        const QChar c = text.at(i);
        if (isDigit(c))
            kept += c;
        else if (c == decimal)
            kept += u'.';
        else if (c != thousands)
            break;
    }
    const double v = kept.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}

std::uint32_t HexToCard(QStringView text, int n) {
    // Eight hex digits fill the 32 bits; a ninth would push the first one out.
    if (n > 8) throw AssertionError("HexToCard cannot use length greater than 8");
    std::uint32_t v = 0;
    for (qsizetype i = 0; i < n && i < text.size(); ++i) {
        const int h = hexValue(text[i]);
        if (h < 0) break;
        v = (v << 4) | static_cast<std::uint32_t>(h);
    }
    return v;
}

// One leading '#' or '$' is skipped and reading stops at the first other non-hex character. Eight
// digits fill the sign bit too, so "FFFFFFFF" gives -1; with more, only the last eight count.
std::int32_t HexToInt(const QString& text) {
    qsizetype i = 0;
    if (!text.isEmpty() && (text.at(0) == u'#' || text.at(0) == u'$')) i = 1;
    std::uint32_t v = 0;
    for (; i < text.size(); ++i) {
        const int h = hexValue(text.at(i));
        if (h < 0) break;
        v = (v << 4) | static_cast<std::uint32_t>(h);
    }
    return static_cast<std::int32_t>(v);
}

std::int32_t HexFieldXor(const QString& text, std::uint32_t mask) {
    // A '#' or '$' prefix counts among the eight characters taken. "0000000F" with mask 0xFF gives
    // 240.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(HexToInt(text.left(8))) ^ mask);
}

// Packs the parts into one comparable number: each part before a dot is added after a shift by 32,
// the last after a shift by 32768. "1.2.3" gives (1 * 32 + 2) * 32768 + 3 = 1114115. Other
// characters are ignored. Values compare properly only between texts with the same number of dots
// and with parts below those factors.
std::int32_t VersionValue(const QString& text) {
    std::int32_t v = 0;
    std::int32_t n = 0;
    auto check = [](bool overflow) {
        if (overflow) throw IntegerOverflowError();
    };
    for (const QChar c : text) {
        if (isDigit(c)) {
            check(__builtin_mul_overflow(n, 10, &n) || __builtin_add_overflow(n, digitValue(c), &n));
        } else if (c == u'.') {
            check(__builtin_mul_overflow(v, 32, &v) || __builtin_add_overflow(v, n, &v));
            n = 0;
        }
    }
    check(__builtin_mul_overflow(v, 32768, &v) || __builtin_add_overflow(v, n, &v));
    return v;
}

// --- Tests and small integer routines ---

bool IsDecimalDigit(QChar c) {
    return isDigit(c);
}

bool IsLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool IsHexText(const QString& text) {
    // Lower-case letters fail here although hexValue accepts them, and an empty text passes.
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return isDigit(c) || (c >= u'A' && c <= u'F'); });
}

bool IsAllDigits(const QString& text) {
    // The explicit test is needed because all_of is true for an empty text.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isDigit);
}

bool StartsWithDigit(const QString& text) {
    for (const QChar c : text)
        if (c != u' ') return isDigit(c);
    return false;
}

bool Between(std::int32_t x, std::int32_t low, std::int32_t high) {
    return low <= x && x <= high;
}

std::int32_t ClampInt(std::int32_t x, std::int32_t low, std::int32_t high) {
    return x < low ? low : (x > high ? high : x);
}

std::uint32_t ClampCardinal(std::uint32_t x, std::uint32_t low, std::uint32_t high) {
    return x < low ? low : (x > high ? high : x);
}

std::uint16_t LowWord(std::uint32_t value) {
    return static_cast<std::uint16_t>(value & 0xFFFF);
}

std::int16_t HighWord(std::uint32_t value) {
    // The upper half comes back signed: 0xFFFF0000 gives -1, whereas LowWord is unsigned.
    return static_cast<std::int16_t>(value >> 16);
}

std::uint32_t JoinWords(std::uint32_t high, std::uint32_t low) {
    // The mask keeps upper bits of low from spilling into the high word.
    return (high << 16) | (low & 0xFFFF);
}

// --- Comparison ---

int CompareNumericStrings(const QString& a, const QString& b, bool foldCase) {
    const QChar thousands = LocaleThousandSeparator();
    const QChar decimal = LocaleDecimalSeparator();
    const qsizetype na = a.size();
    const qsizetype nb = b.size();
    qsizetype i = 0;
    qsizetype j = 0;
    int result = 0;
    // Each round compares one number run from both texts, then the one character after it.
    // "file10" and "file9" tie on four letters, whose runs are all zero, and then 10 against 9
    // decides.
    while (result == 0 && i < na && j < nb) {
        const NumberRun ra = readRun(a, i, thousands, decimal);
        const NumberRun rb = readRun(b, j, thousands, decimal);
        if (ra.whole != rb.whole) result = ra.whole < rb.whole ? -1 : 1;
        // Compares the fractions by cross-multiplying: .5 against .25 is 5 * 100 - 25 * 10, which
        // is positive. The products can reach about 10^36, hence 128 bits.
        if (result == 0)
            result = signOf(static_cast<__int128>(ra.fraction) * rb.scale -
                            static_cast<__int128>(rb.fraction) * ra.scale);
        if (result == 0) {
            const QChar ca = i < na ? a.at(i) : QChar();
            const QChar cb = j < nb ? b.at(j) : QChar();
            result = signOf(int(ca.unicode()) - int(cb.unicode()));
            // Folding is tried only on characters that differ, and can turn the result back to a
            // tie so the loop goes on.
            if (result != 0 && foldCase)
                result = signOf(int(ca.toUpper().unicode()) - int(cb.toUpper().unicode()));
        }
        // Steps over the compared character. This also guarantees progress when readRun took
        // nothing.
        if (i < na) ++i;
        if (j < nb) ++j;
    }
    // Equal so far and one text is used up: the shorter text sorts first.
    if (result == 0) result = signOf((na - i) - (nb - j));
    return result;
}

int CompareCellTexts(const QString& a, const QString& b) {
    // Most cells hold no markup: compare them without building stripped copies.
    auto plain = [](const QString& s) { return s.contains(u'<') || s.contains(u'>') ? StripTags(s) : s; };
    // Case stays significant for cells, so "a" and "A" do not tie.
    return CompareNumericStrings(plain(a), plain(b), false);
}

// The printf-style text formatter: parses each specifier, takes the next argument, never throws.
#include "Fmt.h"

#include <QLocale>
#include <QMetaType>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

struct Spec {
    bool left = false;  // "-": pad on the right
    bool zeros = false; // "0": pad numbers with zeros
    int width = 0;
    int precision = -1; // -1: none given
    QChar type;
};

struct IntArg {
    bool negative = false;
    quint64 magnitude = 0;
    bool narrow = false; // a 32-bit (or smaller) type: a negative value's pattern is 32 bits wide
};

bool isSignedInt(int id) {
    return id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::Short ||
           id == QMetaType::Long || id == QMetaType::SChar;
}

bool isUnsignedInt(int id) {
    return id == QMetaType::UInt || id == QMetaType::ULongLong || id == QMetaType::UShort ||
           id == QMetaType::ULong || id == QMetaType::UChar;
}

std::optional<IntArg> intArg(const QVariant& v) {
    const int id = v.metaType().id();
    IntArg a;
    a.narrow = id == QMetaType::Int || id == QMetaType::Short || id == QMetaType::SChar ||
               id == QMetaType::UInt || id == QMetaType::UShort || id == QMetaType::UChar;
    if (isSignedInt(id)) {
        const qlonglong x = v.toLongLong();
        a.negative = x < 0;
        a.magnitude = a.negative ? quint64(0) - quint64(x) : quint64(x);
        return a;
    }
    if (isUnsignedInt(id)) {
        a.magnitude = v.toULongLong();
        return a;
    }
    return std::nullopt;
}

std::optional<double> floatArg(const QVariant& v) {
    const int id = v.metaType().id();
    if (id == QMetaType::Double || id == QMetaType::Float) return v.toDouble();
    if (const auto i = intArg(v)) {
        const double m = double(i->magnitude);
        return i->negative ? -m : m;
    }
    return std::nullopt;
}

std::optional<QString> textArg(const QVariant& v) {
    const int id = v.metaType().id();
    if (id == QMetaType::QString) return v.toString();
    if (id == QMetaType::QByteArray) return QString::fromUtf8(v.toByteArray());
    if (id == QMetaType::QChar) return QString(v.toChar());
    if (id == QMetaType::Char) return QString(QChar::fromLatin1(v.value<char>()));
    if (intArg(v) || id == QMetaType::Double || id == QMetaType::Float) return v.toString();
    return std::nullopt;
}

// The bit pattern that %u and %x show: a negative value is taken as unsigned of its own width.
quint64 unsignedPattern(const IntArg& a) {
    if (!a.negative) return a.magnitude;
    const quint64 pattern = quint64(0) - a.magnitude;
    return a.narrow ? (pattern & 0xFFFFFFFFull) : pattern;
}

QString padDigits(QString digits, int precision) {
    if (precision > digits.size()) digits.prepend(QString(precision - digits.size(), QLatin1Char('0')));
    return digits;
}

// Inserts the group separator every three digits of an integer part.
QString grouped(const QString& digits, const QString& separator) {
    if (separator.isEmpty() || digits.size() <= 3) return digits;
    QString out;
    const int lead = digits.size() % 3;
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (i - lead) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

// Fixed-point text of a value with the locale's decimal separator, grouped when asked.
// Returns sign and body apart so zero padding can go between them.
std::pair<QString, QString> fixedText(double value, int precision, bool group) {
    if (std::isnan(value)) return {QString(), QStringLiteral("NAN")};
    if (std::isinf(value)) return {value < 0 ? QStringLiteral("-") : QString(), QStringLiteral("INF")};
    QString body = QString::number(std::fabs(value), 'f', qBound(0, precision, 18));
    const bool negative = value < 0 && std::any_of(body.cbegin(), body.cend(),
                                                   [](QChar ch) { return ch >= u'1' && ch <= u'9'; });
    const QLocale locale;
    QString intPart = body, fracPart;
    const int dot = body.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        intPart = body.left(dot);
        fracPart = body.mid(dot + 1);
    }
    if (group) intPart = grouped(intPart, locale.groupSeparator());
    body = fracPart.isEmpty() ? intPart : intPart + locale.decimalPoint() + fracPart;
    return {negative ? QStringLiteral("-") : QString(), body};
}

QString pad(const QString& sign, const QString& body, const Spec& s, bool numeric) {
    const int len = int(sign.size() + body.size());
    if (len >= s.width) return sign + body;
    const int fill = s.width - len;
    if (s.left) return sign + body + QString(fill, QLatin1Char(' '));
    if (s.zeros && numeric) return sign + QString(fill, QLatin1Char('0')) + body;
    return QString(fill, QLatin1Char(' ')) + sign + body;
}

// The text of one specifier, or nothing when the argument does not fit it.
std::optional<QString> convert(const Spec& s, const QVariant& v) {
    switch (s.type.toLower().unicode()) {
    case 's': {
        auto t = textArg(v);
        if (!t) return std::nullopt;
        if (s.precision >= 0 && t->size() > s.precision) t->truncate(s.precision);
        return pad(QString(), *t, s, false);
    }
    case 'd': {
        const auto a = intArg(v);
        if (!a) return std::nullopt;
        return pad(a->negative ? QStringLiteral("-") : QString(),
                   padDigits(QString::number(a->magnitude), s.precision), s, true);
    }
    case 'u': {
        const auto a = intArg(v);
        if (!a) return std::nullopt;
        return pad(QString(), padDigits(QString::number(unsignedPattern(*a)), s.precision), s, true);
    }
    case 'x': {
        const auto a = intArg(v);
        if (!a) return std::nullopt;
        return pad(QString(), padDigits(QString::number(unsignedPattern(*a), 16).toUpper(), s.precision), s,
                   true);
    }
    case 'f':
    case 'n': {
        const auto d = floatArg(v);
        if (!d) return std::nullopt;
        const auto [sign, body] = fixedText(*d, s.precision < 0 ? 2 : s.precision, s.type.toLower() == u'n');
        return pad(sign, body, s, true);
    }
    default:
        return std::nullopt;
    }
}

bool knownType(QChar c) {
    switch (c.toLower().unicode()) {
    case 's':
    case 'd':
    case 'u':
    case 'x':
    case 'f':
    case 'n':
        return true;
    default:
        return false;
    }
}

// Reads decimal digits at i; caps the value so a silly width cannot exhaust memory.
int readNumber(const QString& f, qsizetype& i) {
    int n = 0;
    while (i < f.size() && f[i].isDigit() && f[i].unicode() < 128) {
        n = qMin(n * 10 + (f[i].unicode() - '0'), 4096);
        ++i;
    }
    return n;
}

} // namespace

QString Fmt(const QString& format, const QVariantList& args) {
    QString out;
    out.reserve(format.size() + 16 * args.size());
    qsizetype next = 0;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format[i];
        if (c != QLatin1Char('%')) {
            out += c;
            ++i;
            continue;
        }
        // A lone '%' closing the format stands for nothing (a pattern like "%.2n%" shows no percent sign).
        if (i + 1 == format.size()) break;
        if (format[i + 1] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            i += 2;
            continue;
        }
        const qsizetype start = i++;
        Spec s;
        while (i < format.size() && (format[i] == QLatin1Char('-') || format[i] == QLatin1Char('0'))) {
            (format[i] == QLatin1Char('-') ? s.left : s.zeros) = true;
            ++i;
        }
        s.width = readNumber(format, i);
        if (i < format.size() && format[i] == QLatin1Char('.')) {
            ++i;
            s.precision = readNumber(format, i);
        }
        if (i >= format.size() || !knownType(format[i])) {
            // Not a specifier we know: copy the '%' and go on after it.
            out += QLatin1Char('%');
            i = start + 1;
            continue;
        }
        s.type = format[i++];
        const QStringView raw = QStringView(format).mid(start, i - start);
        if (next >= args.size()) {
            out += raw;
            continue;
        }
        const auto text = convert(s, args[next++]);
        out += text ? *text : raw.toString();
    }
    return out;
}

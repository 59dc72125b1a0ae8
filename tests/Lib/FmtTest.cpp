// Tests of the text formatter: each specifier form, the locale's separators, and mismatched arguments.
#include "Fmt.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

// Runs Fmt over a table of format strings, argument lists and expected texts, one parameterized
// run per row, then checks two things outside the table: which locale is used and how large a
// result may grow. The strings are held as UTF-8 and become QString only in the test body, which
// prints the format when a row fails. The expected numbers use a comma for thousands and a point
// for decimals, so the rows need an English default locale. The locale test changes that shared
// default and has to put it back.
struct Case {
    const char* format;
    QVariantList args;
    const char* expected;
};

class FmtTable : public ::testing::TestWithParam<Case> {};

TEST_P(FmtTable, Formats) {
    const Case& c = GetParam();
    EXPECT_EQ(Fmt(QString::fromUtf8(c.format), c.args), QString::fromUtf8(c.expected)) << c.format;
}

// An argument's type counts, not only its value: the int -1 under %u gives 4294967295, the
// qlonglong -1 gives 18446744073709551615. Ties round away from zero, so 2.5 under %.0f gives 3
// where C's printf gives 2.
INSTANTIATE_TEST_SUITE_P(
    Specifiers, FmtTable,
    ::testing::Values(
        Case{"Save changes to %s?\r\rto folder %s",
             {QStringLiteral("a.hvh"), QStringLiteral("/x/")},
             "Save changes to a.hvh?\r\rto folder /x/"},
        Case{"%d|%D|%5d|%-5d|%05d|%.2d|%-.2d", {7, 7, -42, 42, -42, 7, 3}, "7|7|  -42|42   |-0042|07|03"},
        Case{"%.3d %6.3d", {-5, 5}, "-005    005"},
        Case{"%u %u", {-1, qlonglong(-1)}, "4294967295 18446744073709551615"},
        Case{"%x %4x %.4x %x", {255, 10, 10, -1}, "FF    A 000A FFFFFFFF"},
        Case{"%f %.1f %3.1f %.0f %5.1f", {3.14159, 0.25, 2.0, 2.5, -1.25}, "3.14 0.3 2.0 3  -1.3"},
        Case{"%.0f %.1f", {-0.4, -0.04}, "0 0.0"},
        Case{"%.0n|%n|%.1n|%0.3n|%0.n",
             {1234567, 1234.5, -9876543.21, 0.5, 1234.5},
             "1,234,567|1,234.50|-9,876,543.2|0.500|1,235"},
        Case{"%.0n %.0n", {999, qlonglong(1000000000000LL)}, "999 1,000,000,000,000"},
        Case{"[%.3s] [%6s] [%-6s]",
             {QStringLiteral("abcdef"), QStringLiteral("ab"), QStringLiteral("ab")},
             "[abc] [    ab] [ab    ]"},
        Case{"%s/%s/%s", {12, 1.5, QChar(u'z')}, "12/1.5/z"}, Case{"100%% of %d%%", {5}, "100% of 5%"},
        // Missing and mismatched arguments leave the specifier as it stands.
        Case{"%d and %s", {1}, "1 and %s"},
        Case{"%d %5.1f %x", {QStringLiteral("x"), QStringLiteral("y"), 1.5}, "%d %5.1f %x"},
        Case{"%d then %d", {QStringLiteral("x"), 2}, "%d then 2"}, Case{"%d", {QVariant()}, "%d"},
        // Not specifiers at all: copied, and no argument is used up.
        Case{"50% off %d", {3}, "50% off 3"}, Case{"%q %s", {QStringLiteral("a")}, "%q a"},
        Case{"ends with %", {}, "ends with "}, Case{"%.2n%", {12.345}, "12.35"},
        Case{"ends with %-5", {1}, "ends with %-5"}, Case{"no args %s %d", {}, "no args %s %d"}));

TEST(Fmt, NumbersFollowTheLocaleAtCallTime) {
    // A default-built QLocale copies the current default, so it must be taken before setDefault.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString german = Fmt(QStringLiteral("%.0n %.2n %.1f"), {1234567, 1234.5, 2.25});
    // Restored before the checks, because the last one expects English separators again from a
    // fresh call.
    QLocale::setDefault(saved);
    EXPECT_EQ(german, QStringLiteral("1.234.567 1.234,50 2,3"));
    EXPECT_EQ(Fmt(QStringLiteral("%.0n"), {1234567}), QStringLiteral("1,234,567"));
}

TEST(Fmt, HugeWidthAndPrecisionStayBounded) {
    const QString s = Fmt(QStringLiteral("%999999999d|%.999999999f"), {1, 1.5});
    EXPECT_LT(s.size(), 10000);
    // The limit may cut padding and decimals, but the digits of both values must survive.
    EXPECT_TRUE(s.endsWith(QStringLiteral("1|1.500000000000000000")));
}

} // namespace

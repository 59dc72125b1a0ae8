// Number texts, loose parsing and natural comparison, each under a comma-grouping and a dot-grouping locale.
#include "TarqUtils.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Runs a test under the locale given as parameter; expectations are written with en_US separators and
// localised by loc(), which swaps "," and "." under de_DE.
class NumbersInLocale : public ::testing::TestWithParam<const char*> {
protected:
    // The default locale is saved before it is replaced, because QLocale() returns whatever
    // default is set at that moment. In the reverse order TearDown would restore the test locale
    // itself.
    void SetUp() override {
        saved_ = QLocale();
        QLocale::setDefault(QLocale(QString::fromLatin1(GetParam())));
    }
    // The default locale is process-wide, so without this reset the plain TEST cases and the tests
    // in other files would run under the last parameter.
    void TearDown() override { QLocale::setDefault(saved_); }

    // Reads the current default locale, so it gives localised text only once SetUp has run. Under
    // de_DE "1,234.5" becomes "1.234,5"; under en_US the text comes back unchanged.
    static QString loc(const char* enText) {
        QString s = QString::fromUtf8(enText);
        // Both characters are exchanged in one pass. Two replacements in a row would turn the
        // commas into dots and then the old and new dots alike into commas.
        if (QLocale().decimalPoint() == QStringLiteral(",")) {
            for (QChar& c : s) {
                if (c == u',')
                    c = u'.';
                else if (c == u'.')
                    c = u',';
            }
        }
        return s;
    }

private:
    QLocale saved_;
};

INSTANTIATE_TEST_SUITE_P(Locales, NumbersInLocale, ::testing::Values("en_US", "de_DE"));

// Checks the premise of the other parameterised tests: the separators of the pinned locale must be
// the pair that loc() produces, or the expected texts would be wrong.
TEST_P(NumbersInLocale, LocaleIsPinned) {
    EXPECT_EQ(QLocale().groupSeparator(), loc(","));
    EXPECT_EQ(LocaleDecimalSeparator(), loc(".").at(0));
}

TEST_P(NumbersInLocale, FormatIntegerExFlags) {
    struct Case {
        std::int32_t value;
        std::uint32_t flags;
        const char* expected;
    };
    // The low bits of the flag word give the minimum width, which pads but does not cut: 123456 at
    // width 3 stays whole. A sign counts towards the width, separators come on top of it: 1234 at
    // 6 is filled to 001234 and then grouped to 7 characters. For zero, the dash ends up one
    // character short of the width and NO one beyond it; with both flags set the dash wins.
    const Case cases[] = {
        {0, 0, "0"},
        {-17, 0, "-17"},
        {0, 4 | fiZeroAsDash, "  -"},
        {0, 4 | fiZeroAsNo, "   NO"},
        {0, 4 | fiZeroAsDash | fiZeroAsNo, "  -"},
        {0, fiZeroAsDash, "-"},
        {0, fiZeroAsNo, "NO"},
        {0, 3, "  0"},
        {5, 4 | fiZeroAsDash, "   5"},
        {42, 5, "   42"},
        {42, 5 | fiZeroFill, "00042"},
        {42, fiZeroFill, "42"},
        {-42, 5 | fiZeroFill, "-0042"},
        {123456, 3, "123456"},
        {1234567, fiThousands, "1,234,567"},
        {-123, fiThousands, "-123"},
        {-1234, fiThousands, "-1,234"},
        {999, fiThousands, "999"},
        {1000, fiThousands, "1,000"},
        {1234567, 8 | fiThousands, " 1,234,567"},
        {1234, 6 | fiThousands | fiZeroFill, "001,234"},
        {INT32_MIN, fiThousands, "-2,147,483,648"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatIntegerEx(c.value, c.flags), loc(c.expected))
            << c.value << " flags " << Qt::hex << c.flags;
    // 511 is the widest width tried: 509 blanks and two digits. The flag for NO has no effect here
    // because the value is not zero.
    EXPECT_EQ(FormatIntegerEx(12, 511 | fiZeroAsNo), QString(509, u' ') + QStringLiteral("12"));
    // The smallest 32-bit integer is written as a subtraction because 2147483648 does not fit an
    // int literal. loc() is left out since this text has no separators in either locale.
    EXPECT_EQ(FormatInteger(-2147483647 - 1), QStringLiteral("-2147483648"));
}

TEST_P(NumbersInLocale, FloatTextPrecisionAndFlags) {
    struct Case {
        std::uint32_t flags;
        int decimals;
        double value;
        const char* expected;
    };
    // The value is first cut to its significant digits and then laid out with the decimals: 12.34
    // becomes 12 and prints as 12.0. When the integer part needs more digits than are kept, the
    // text turns to exponent form, so 99.7 rounds to 100 and prints as 1E2. Halves go away from
    // zero, a negative value that rounds to zero loses its sign, and stripping zeros leaves those
    // before the decimal separator alone.
    const Case cases[] = {
        // A flag word below $200 keeps 2 significant digits.
        {0, 1, 12.34, "12.0"},
        {0, 1, 7.53, "7.5"},
        {0, 2, 0.001234, "0.00"},
        {0, 4, 0.001234, "0.0012"},
        {0, 0, 99.7, "1E2"},
        {0, 1, 123.0, "1.2E2"},
        // Any flag from $200 up keeps 18.
        {0x200, 2, 1234567.891, "1,234,567.89"},
        {0x200, 0, 2.5, "3"},
        {0x200, 0, -2.5, "-3"},
        {0x200, 2, 0.125, "0.13"},
        {0x200, 1, 9.96, "10.0"},
        {0x200, 2, -0.001, "0.00"},
        {0x200, 3, 0.0, "0.000"},
        {0x200, 2, 1e20, "1E20"},
        {ftStripZeros, 2, 2.5, "2.5"},
        {ftStripZeros, 2, 100.0, "100"},
        {ftStripZeros, 0, 1000.0, "1,000"},
        {ftStripZeros, 3, 1000.5, "1,000.5"},
        {ftPercentSign, 1, 12.25, "12.3%"},
        {ftPercentSign | ftStripZeros, 2, 50.0, "50%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatText(c.flags, c.decimals, c.value), loc(c.expected))
            << c.value << " flags " << Qt::hex << c.flags << Qt::dec << " decimals " << c.decimals;
}

// The whole comes first and the part last: 1 of 8 is 12.5 percent, which rounds to 13 with no
// decimals. A whole of zero gives zero instead of a division error, as SafeDivide does.
TEST_P(NumbersInLocale, PercentTextRoundsHalfAwayFromZero) {
    EXPECT_EQ(PercentText(8, 0x200, 0, 1), loc("13")); // 12.5 %
    EXPECT_EQ(PercentText(8, 0x200, 1, -1), loc("-12.5"));
    EXPECT_EQ(PercentText(3, ftPercentSign, 2, 1), loc("33.33%"));
    EXPECT_EQ(PercentText(0, 0x200, 2, 5), loc("0.00"));
    EXPECT_EQ(SafeDivide(1, 0), 0.0);
}

TEST_P(NumbersInLocale, ParseLooseInteger) {
    struct Case {
        const char* text;
        std::int32_t expected;
    };
    // The first number in the text counts. Leading text is skipped, a minus directly before the
    // digits is kept, and group separators between digits are passed over. A decimal separator or
    // a later minus ends the number, so 1.5 gives 1 and 12-34 gives 12.
    const Case cases[] = {
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"Drawing no. 1,234 on", 1234},
        {"x-5", -5},
        {"12-34", 12},
        {"1.5", 1},
        {"  007 ", 7},
        {",12", 12},
        {"2147483647", 2147483647},
        {"-2147483647", -2147483647},
        {"2147483648", 0}, // only the low 31 bits stay
        {"4294967297", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseLooseInteger(loc(c.text)), c.expected) << c.text;
    // A damaged value saturates instead of ending the program.
    for (const QString& text :
         {QStringLiteral("99999999999999999999"), QStringLiteral("-1234567890123456789012x")}) {
        // Starts as false so that the check below proves the call sets it. The negative limit is
        // -2147483647, the mirror of the positive one, not INT32_MIN.
        bool saturated = false;
        EXPECT_EQ(ParseLooseInteger(text, &saturated), text.startsWith(u'-') ? -2147483647 : 2147483647);
        EXPECT_TRUE(saturated);
    }
    // Starts as true to prove that the call also clears the flag. The number has 18 digits and
    // fits 64 bits, so it is masked and not saturated: 0xCCCCCCCCCCCCCCC keeps 0x4CCCCCCC.
    bool saturated = true;
    EXPECT_EQ(ParseLooseInteger(QStringLiteral("922337203685477580"), &saturated),
              922337203685477580LL & 0x7FFFFFFF);
    EXPECT_FALSE(saturated);
    // The view starts at "b9", so the 7 before it must not be seen.
    EXPECT_EQ(ParseLooseIntegerPChar(QStringView(u"a7b9").mid(2)), 9);
}

TEST_P(NumbersInLocale, ParseLooseFloat) {
    struct Case {
        const char* text;
        double expected;
    };
    // Unlike the integer parser, which stops at a decimal separator, a second one makes the whole
    // text count as 0: 1.2.3 does not give 1.2. An upper-case E does introduce an exponent, but
    // alone it is no number.
    const Case cases[] = {
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {".", 0},
        {"1.2.3", 0},
        {"Total: 1,234.5 USD", 1234.5},
        {"x-0.25y", -0.25},
        {"42", 42},
        {"1.5E3", 1500},
        {"  2.5E-1 ", 0.25},
        {"E", 0},
        {"e5", 5}, // a lower-case e is no exponent mark
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ParseLooseFloat(loc(c.text)), c.expected) << c.text;
}

TEST_P(NumbersInLocale, CompareCellTextsNaturalOrder) {
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // Numbers inside the texts compare by value, so a9 sorts before a10, and fractions compare as
    // decimals: 1.05 is below 1.5 although 05 and 5 are equal as integers. Tags, blanks, a leading
    // plus and the currency sign do not affect the order, while letter case does.
    const Case cases[] = {
        {"a9", "a10", -1},
        {"9", "<b>10</b>", -1},
        {"<font size=2>12</font>", "12", 0},
        {"$1,234.50", "1234.5", 0},
        {"1,234", "999", 1},
        {"-5", "3", -1},
        {"-1.5", "-1.25", -1},
        {"1.05", "1.5", -1},
        {"+7", "7", 0},
        {"x 7", "x7", 0},
        {"abc", "abd", -1},
        {"ab", "abc", -1},
        {"", "a", -1},
        {"", "", 0},
        {"Abc", "abc", -1},
        // Runs beyond 32 bits order by value instead of failing.
        {"12345678901", "12345678902", -1},
        {"99999999999", "100000000000", -1},
        {"123456789012345678901234567890", "1", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareCellTexts(loc(c.a), loc(c.b)), c.expected) << c.a << " vs " << c.b;
        // Sorting needs a consistent order, so swapping the operands must flip the sign and equal
        // texts must stay at 0.
        EXPECT_EQ(CompareCellTexts(loc(c.b), loc(c.a)), -c.expected) << c.b << " vs " << c.a;
    }
    EXPECT_EQ(CompareNumericStrings(QStringLiteral("Abc"), QStringLiteral("abc"), true), 0);
    // With case ignored the third letter decides. A case-sensitive comparison would stop at "A"
    // before "a" and give the opposite result.
    EXPECT_EQ(CompareNumericStrings(QStringLiteral("Abd"), QStringLiteral("abc"), true), 1);
}

TEST(Numbers, VersionValueOrdersBuilds) {
    EXPECT_LT(VersionValue(QStringLiteral("1.2.3.4")), VersionValue(QStringLiteral("1.2.4.0")));
    // 31 and 32767 are the largest values their fields can hold: the left side packs to exactly
    // one less than 1.3.0.0.
    EXPECT_LT(VersionValue(QStringLiteral("1.2.31.32767")), VersionValue(QStringLiteral("1.3.0.0")));
    EXPECT_LT(VersionValue(QStringLiteral("2.9.0.0")), VersionValue(QStringLiteral("10.0.0.0")));
    // The fields are packed into one integer, with 5 bits for the second and third and 15 for the
    // fourth. Here 1, 2 and 3 make 1091, and 1091 * 32768 + 4 is 35749892.
    EXPECT_EQ(VersionValue(QStringLiteral("1.2.3.4")), ((1 * 32 + 2) * 32 + 3) * 32768 + 4);
    EXPECT_EQ(VersionValue(QStringLiteral("v1.2.3.4 beta")), VersionValue(QStringLiteral("1.2.3.4")));
    // 64 * 32 * 32 * 32768 is 2 to the power of 31, one more than a signed 32-bit integer holds,
    // so 63 is the largest first field.
    EXPECT_THROW(VersionValue(QStringLiteral("64.0.0.0")), IntegerOverflowError);
    EXPECT_THROW(VersionValue(QStringLiteral("1.2.3.99999999999")), IntegerOverflowError);
}

TEST(Numbers, RoundingHalfEvenAndHalfUp) {
    // The "up" column follows adding 0.5 and cutting the fraction towards zero. That is why -2.7
    // gives -2 (from -2.2) and the smallest integer comes out one higher.
    const struct {
        double value;
        std::int32_t even;
        std::int32_t up;
    } cases[] = {
        {2.5, 2, 3},   {3.5, 4, 4},   {0.5, 0, 1},     {-0.5, 0, 0},     {-2.5, -2, -2}, {-2.7, -3, -2},
        {1.49, 1, 1},  {7.0, 7, 7},   {-3.5, -4, -3},  {2147483647.0, 2147483647, 2147483647},
        {-2147483648.0, -2147483648, -2147483647},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfEven(c.value), c.even) << c.value;
        EXPECT_EQ(RoundHalfUp(c.value), c.up) << c.value;
    }
    // The lower bound is probed at -2147483650 because adding 0.5 to -2147483649 and cutting the
    // fraction would still land in range. NaN is included because its ordered comparisons are
    // false, so a plain "too small or too large" check would let it pass.
    for (double bad : {2147483648.0, -2147483650.0, 1e300, std::nan("")}) {
        EXPECT_THROW(RoundHalfEven(bad), std::range_error) << bad;
        EXPECT_THROW(RoundHalfUp(bad), std::range_error) << bad;
    }
}

TEST(Numbers, SmallTexts) {
    struct Case {
        std::int32_t n;
        const char* ordinal;
    };
    // 11 to 13 take "th" despite their last digit, also within 111 and 112, whereas 123 goes by
    // its 3. The negative numbers get "th" whatever digit they end in.
    const Case cases[] = {{1, "1st"},     {2, "2nd"},   {3, "3rd"},   {4, "4th"},     {11, "11th"},
                          {12, "12th"},   {13, "13th"}, {21, "21st"}, {111, "111th"}, {112, "112th"},
                          {123, "123rd"}, {0, "0th"},   {-1, "-1th"}, {-22, "-22th"}};
    for (const Case& c : cases)
        EXPECT_EQ(OrdinalText(c.n), QString::fromLatin1(c.ordinal)) << c.n;

    EXPECT_EQ(TwoDigitText(7), QStringLiteral("07"));
    EXPECT_EQ(TwoDigitText(99), QStringLiteral("99"));
    // Just the last two digits are kept, so 100 wraps to 00 instead of growing to three
    // characters.
    EXPECT_EQ(TwoDigitText(100), QStringLiteral("00"));
    EXPECT_EQ(NumberWord(0), QStringLiteral("No"));
    EXPECT_EQ(NumberWord(10), QStringLiteral("Ten"));
    // Words exist for 0 to 10; a number outside that range gives an empty text, not its digits.
    EXPECT_EQ(NumberWord(11), QString());
    EXPECT_EQ(NumberWord(-1), QString());
    EXPECT_EQ(SignedIntText(5), QStringLiteral("+5"));
    EXPECT_EQ(SignedIntText(0), QStringLiteral("0"));
    EXPECT_EQ(IntOrDash(0), QStringLiteral("-"));
    EXPECT_EQ(PluralS(1) + PluralS(0) + PluralS(2), QStringLiteral("ss"));
}

TEST(Numbers, HexAndDigitTests) {
    EXPECT_EQ(HexToCard(u"1aFz", 8), 0x1AFu);
    EXPECT_EQ(HexToCard(u"FFFFFFFF", 8), 0xFFFFFFFFu);
    // The second argument limits how many digits are read. Reading also ends at the first
    // character that is no hex digit, as at the z above.
    EXPECT_EQ(HexToCard(u"123456", 2), 0x12u);
    // Nine hex digits would not fit 32 bits, so the limit itself is rejected, even though the text
    // has a single digit.
    EXPECT_THROW(HexToCard(u"1", 9), AssertionError);
    EXPECT_EQ(HexToInt(QStringLiteral("$ff")), 255);
    EXPECT_EQ(HexToInt(QStringLiteral("#10g1")), 16);
    // One leading $ or # is skipped. The second $ is no hex digit, so reading ends at once with 0.
    EXPECT_EQ(HexToInt(QStringLiteral("$$1")), 0);
    // The field is the first eight digits, 0000000F, and 0x0F xor 0xF0 is 0xFF. Taking in the last
    // two digits as well would give 0xF0F.
    EXPECT_EQ(HexFieldXor(QStringLiteral("0000000FFF"), 0xF0), 0xFF);

    qsizetype pos = 1;
    // The position is a zero-based index that moves past the digits read. At a non-digit the
    // result is 0 and the position stays, so a caller tells "no digits" from a real zero by the
    // position.
    EXPECT_EQ(ReadDigits(u"x123y", pos), 123);
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(ReadDigits(u"x123y", pos), 0);
    EXPECT_EQ(pos, 4);

    // Empty text passes here but fails IsAllDigits below, so the two checks are not
    // interchangeable for blank input.
    EXPECT_TRUE(IsHexText(QString()));
    EXPECT_TRUE(IsHexText(QStringLiteral("09AF")));
    EXPECT_FALSE(IsHexText(QStringLiteral("09af")));
    EXPECT_FALSE(IsAllDigits(QString()));
    EXPECT_FALSE(IsAllDigits(QStringLiteral("12 ")));
    EXPECT_TRUE(StartsWithDigit(QStringLiteral("  4x")));
    EXPECT_FALSE(StartsWithDigit(QStringLiteral("   ")));
    // The words are signed 16-bit values, hence 0xFFFF reads as -1.
    EXPECT_EQ(HighWord(0xFFFF0001u), -1);
    EXPECT_EQ(LowWord(0xFFFF0001u), 1);
    // Of the second argument just the low 16 bits are used; its 0xABCD must not leak into the high
    // word.
    EXPECT_EQ(JoinWords(0x12, 0xABCD5678u), 0x125678u);
    EXPECT_EQ(ClampInt(-5, 0, 10), 0);
    EXPECT_EQ(ClampCardinal(20, 0, 10), 10u);
}

} // namespace

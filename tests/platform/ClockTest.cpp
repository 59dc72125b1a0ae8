// The clock, pause and locale services.
#include "Clock.h"
#include "FakeClock.h"

#include <QLocale>
#include <gtest/gtest.h>

// The fake clock takes the place of the program's clock only inside the inner block. Adding 60
// seconds to 23:59:30 on a leap day passes midnight, so the date must become 1 March.
TEST(Clock, FakeClockReplacesNowUntilRemoved) {
    const QDateTime fixed(QDate(2024, 2, 29), QTime(23, 59, 30));
    {
        testsupport::ScopedFakeClock fake(fixed);
        EXPECT_EQ(platform::clock().now(), fixed);
        fake.advanceMs(60'000);
        EXPECT_EQ(platform::clock().today(), QDate(2024, 3, 1));
    }
    // The block's end has removed the fake, so the time is no longer the fixed one.
    EXPECT_NE(platform::clock().now(), fixed);
}

TEST(Clock, PausesAreRecordedNotSlept) {
    platform::sleepMs(500);
    platform::sleepMs(100);
    EXPECT_EQ(testsupport::sleeper().totalMs(), 600);
    EXPECT_EQ(testsupport::sleeper().count(), 2);
}

TEST(LocaleInfo, FollowsTheDefaultLocaleAtCallTime) {
    struct Case {
        QLocale locale;
        QChar date, decimal, thousand;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), '/', '.', ','},
        {QLocale(QLocale::German, QLocale::Germany), '.', ',', '.'},
    };
    // A default-constructed QLocale takes on the current default, which is kept here to be put
    // back after the loop.
    const QLocale saved;
    for (const Case& c : cases) {
        // Changing the default between calls would expose separators remembered from the first
        // locale.
        QLocale::setDefault(c.locale);
        EXPECT_EQ(platform::LocaleInfo::dateSeparator(), c.date) << c.locale.name().toStdString();
        EXPECT_EQ(platform::LocaleInfo::decimalSeparator(), c.decimal);
        EXPECT_EQ(platform::LocaleInfo::thousandSeparator(), c.thousand);
        EXPECT_FALSE(platform::LocaleInfo::shortDateFormat().isEmpty());
    }
    QLocale::setDefault(saved);
}

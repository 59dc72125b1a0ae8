// Tests of the announcements to other programs: without a bus, and on a private session bus where a second
// connection stands for another program.
#include "Announce.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QList>
#include <QPair>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Test-only message names, so a run on a real session bus disturbs no program.
const QString kFirst = QStringLiteral("RookvaleTestAnnouncementA");
const QString kSecond = QStringLiteral("RookvaleTestAnnouncementB");

using Received = QList<QPair<QString, QString>>;

void record(platform::AnnouncementListener& listener, Received& into) {
    QObject::connect(&listener, &platform::AnnouncementListener::announced,
                     [&into](const QString& name, const QString& sender) {
                         into.append({name, sender});
                     });
}

bool waitFor(const std::function<bool()>& done, int ms = 5000) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

TEST(Announce, WithoutABusNothingIsSent) {
    const QDBusConnection none = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/rv-bus"), QStringLiteral("rv-no-bus"));
    ASSERT_FALSE(none.isConnected());
    EXPECT_FALSE(platform::announce(kFirst, none));
    platform::AnnouncementListener listener(none);
    EXPECT_FALSE(listener.listening());
    QDBusConnection::disconnectFromBus(QStringLiteral("rv-no-bus"));
}

// Runs on any session bus there is; the CTest run under dbus-run-session sets RV_REQUIRE_SESSION_BUS so a
// missing bus fails there instead of skipping.
TEST(AnnounceBus, OtherProgramsReceiveAndTheSenderIgnoresItsOwn) {
    const QDBusConnection mine = QDBusConnection::sessionBus();
    if (!mine.isConnected()) {
        if (qEnvironmentVariableIsSet("RV_REQUIRE_SESSION_BUS")) FAIL() << "no session bus";
        GTEST_SKIP() << "no session bus";
    }
    const QDBusConnection other =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("rv-other-program"));
    ASSERT_TRUE(other.isConnected());
    ASSERT_NE(other.baseService(), mine.baseService());

    Received atMine, atOther;
    {
        platform::AnnouncementListener mineListener(mine), otherListener(other);
        ASSERT_TRUE(mineListener.listening());
        ASSERT_TRUE(otherListener.listening());
        record(mineListener, atMine);
        record(otherListener, atOther);
        // A round trip to the bus on each connection: the bus handles a connection's messages in order,
        // so once it answers, both listeners' subscriptions are in place before anything is announced.
        ASSERT_TRUE(mine.interface()->isServiceRegistered(other.baseService()).value());
        ASSERT_TRUE(other.interface()->isServiceRegistered(mine.baseService()).value());

        ASSERT_TRUE(platform::announce(kFirst, mine));
        ASSERT_TRUE(waitFor([&] { return !atOther.isEmpty(); }));
        EXPECT_EQ(atOther, Received({{kFirst, mine.baseService()}}));

        // The bus delivers in order, so once the other program's reply arrives, our own announcement
        // has already reached us too, and must have been dropped.
        ASSERT_TRUE(platform::announce(kSecond, other));
        ASSERT_TRUE(waitFor([&] { return !atMine.isEmpty(); }));
        EXPECT_EQ(atMine, Received({{kSecond, other.baseService()}}));
        EXPECT_EQ(atOther.size(), 1) << "the other program ignores its own announcement";
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("rv-other-program"));
}

} // namespace

// Announcements to the maker's other running programs (a changed abbreviation table, changed favourites):
// a D-Bus signal on the session bus that carries the message name and the sender, so a program can
// ignore what it sent itself. Without a session bus nothing is sent.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

class QDBusMessage;

namespace platform {

inline constexpr char kAnnouncePath[] = "/com/halvern/Announce";
inline constexpr char kAnnounceInterface[] = "com.halvern.Announce";
inline constexpr char kAnnounceSignal[] = "Announced";

// Broadcasts the message name with this connection's bus name as sender. False when there is no bus
// (a line goes to the Qt log; the caller may log it too).
bool announce(const QString& messageName, const QDBusConnection& connection = QDBusConnection::sessionBus());

// Receives the announcements of other programs; those this connection sent itself come as announcedByUs.
class AnnouncementListener : public QObject {
    Q_OBJECT
public:
    explicit AnnouncementListener(QObject* parent = nullptr);
    explicit AnnouncementListener(const QDBusConnection& connection, QObject* parent = nullptr);
    ~AnnouncementListener() override;

    // False when there is no bus to listen on.
    bool listening() const { return m_listening; }

signals:
    void announced(const QString& messageName, const QString& sender);
    // An announcement this connection sent itself, for programs that note their own echo.
    void announcedByUs(const QString& messageName);

private slots:
    void onAnnounced(const QString& messageName, const QString& sender, const QDBusMessage& message);

private:
    QDBusConnection m_connection;
    bool m_listening = false;
};

} // namespace platform

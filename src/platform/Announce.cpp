// Announcements over the D-Bus session bus: sending, and listening with one's own messages dropped.
#include "Announce.h"

#include <QDBusMessage>
#include <QtDebug>

namespace platform {

bool announce(const QString& messageName, const QDBusConnection& connection) {
    if (!connection.isConnected()) {
        qInfo("Announcement %s skipped: no session bus", qUtf8Printable(messageName));
        return false;
    }
    QDBusMessage signal = QDBusMessage::createSignal(
        QLatin1String(kAnnouncePath), QLatin1String(kAnnounceInterface), QLatin1String(kAnnounceSignal));
    signal << messageName << connection.baseService();
    return connection.send(signal);
}

AnnouncementListener::AnnouncementListener(QObject* parent)
    : AnnouncementListener(QDBusConnection::sessionBus(), parent) {}

AnnouncementListener::AnnouncementListener(const QDBusConnection& connection, QObject* parent)
    : QObject(parent), m_connection(connection) {
    // QtDBus connects by slot signature only; the signature "ss" keeps out signals of another shape.
    if (m_connection.isConnected())
        m_listening =
            m_connection.connect(QString(), QLatin1String(kAnnouncePath), QLatin1String(kAnnounceInterface),
                                 QLatin1String(kAnnounceSignal), QStringLiteral("ss"), this,
                                 SLOT(onAnnounced(QString, QString, QDBusMessage)));
}

AnnouncementListener::~AnnouncementListener() {
    if (m_listening)
        m_connection.disconnect(QString(), QLatin1String(kAnnouncePath), QLatin1String(kAnnounceInterface),
                                QLatin1String(kAnnounceSignal), QStringLiteral("ss"), this,
                                SLOT(onAnnounced(QString, QString, QDBusMessage)));
}

void AnnouncementListener::onAnnounced(const QString& messageName, const QString& sender,
                                       const QDBusMessage& message) {
    // The bus stamps every message with its sender's unique name, which a program cannot forge.
    if (message.service() == m_connection.baseService()) {
        emit announcedByUs(messageName);
        return;
    }
    emit announced(messageName, sender);
}

} // namespace platform

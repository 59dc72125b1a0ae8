// The versions service: a stand-in that knows its address and holds no versions data, so nothing reaches
// the network, until the versions work replaces it.
#pragma once

#include <QString>

class ThvVers {
public:
    explicit ThvVers(const QString& address) : fAddress(address) {}
    const QString& Address() const { return fAddress; }
    bool VersionsAvailable() const { return false; }

private:
    QString fAddress;
};

// Key pairs made in the test for the signature checks: Ed25519 keys that sign, and an RSA public key.
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace testsupport {

class TestKey {
public:
    // A fresh Ed25519 key pair.
    TestKey();
    ~TestKey();
    TestKey(const TestKey&) = delete;
    TestKey& operator=(const TestKey&) = delete;

    // The public key as a setting holds it: base64 of the DER SubjectPublicKeyInfo, or PEM.
    QString publicBase64() const;
    QString publicPem() const;
    // The 64-byte detached signature over the bytes.
    QByteArray sign(const QByteArray& data) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// The public half of a fresh RSA key, base64 of its DER SubjectPublicKeyInfo.
QString rsaPublicBase64();

} // namespace testsupport

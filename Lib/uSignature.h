// Checks a detached Ed25519 signature over a file's exact bytes against a public key from a setting.
#pragma once

#include <QByteArray>
#include <QString>

enum class tSignatureStatus {
    Valid,
    NoKey,         // no public key configured
    UnreadableKey, // the setting holds no public key
    WrongKeyType,  // a public key, but not Ed25519
    BadSignature,  // the signature is not 64 bytes
    Mismatch       // the signature does not belong to these bytes with this key
};

struct tSignatureCheck {
    tSignatureStatus status = tSignatureStatus::NoKey;
    bool ok() const { return status == tSignatureStatus::Valid; }
    // Why the check failed, in words for the user; empty when valid.
    QString reason() const;
};

// Whether the key as a setting holds it can check signatures (Valid), or why not (NoKey, UnreadableKey,
// WrongKeyType), before anything is downloaded.
tSignatureCheck CheckPublicKey(const QString& publicKey);

// publicKey: the key as a setting holds it, base64 of its DER SubjectPublicKeyInfo (what
// "openssl pkey -pubout -outform DER | base64" prints) or the same in PEM form.
tSignatureCheck VerifyDetachedSignature(const QByteArray& data, const QByteArray& signature,
                                        const QString& publicKey);

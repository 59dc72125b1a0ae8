// Ed25519 signature checks over OpenSSL's libcrypto.
#include "uSignature.h"

#include <QRegularExpression>
#include <memory>
#include <openssl/evp.h>
#include <openssl/x509.h>

namespace {

// Checks an Ed25519 signature that is kept apart from its data, with the public key given as text.
// Both entry points begin in loadKey, which decodes the text through keyDer, parses it and records
// the first problem as the status. CheckPublicKey stops there, while VerifyDetachedSignature goes
// on to the signature's length and the check itself. reason() then puts the status into words,
// with an empty text for Valid.
constexpr int kEd25519SignatureSize = 64;

// Lets unique_ptr free the OpenSSL object on every return path.
struct PkeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdCtxFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

// The DER bytes of the key: PEM armour ("-----BEGIN PUBLIC KEY-----" and its end) and white space are
// dropped, the rest is base64.
QByteArray keyDer(QString text) {
    // Text without armour passes unchanged, so a bare base64 line works as well as a whole PEM
    // block.
    text.remove(QRegularExpression(QStringLiteral("-----[^-]*-----")));
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    const auto decoded =
        QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Bad base64 gives an empty array, which loadKey reports as UnreadableKey.
    return decoded ? *decoded : QByteArray();
}

} // namespace

QString tSignatureCheck::reason() const {
    switch (status) {
    case tSignatureStatus::Valid:
        return {};
    case tSignatureStatus::NoKey:
        return QStringLiteral("No public key is configured to check the installer's signature.");
    case tSignatureStatus::UnreadableKey:
        return QStringLiteral("The configured public key cannot be read.");
    case tSignatureStatus::WrongKeyType:
        return QStringLiteral("The configured public key is not an Ed25519 key.");
    case tSignatureStatus::BadSignature:
        return QStringLiteral("The installer's signature is damaged.");
    case tSignatureStatus::Mismatch:
        return QStringLiteral(
            "The installer's signature does not match the file: it was changed or signed by someone else.");
    }
    return {};
}

namespace {

// The Ed25519 key of the setting; none, with the status saying why, when there is no usable one.
std::unique_ptr<EVP_PKEY, PkeyFree> loadKey(const QString& publicKey, tSignatureCheck& result) {
    // Set first, so the return for a blank setting already carries the right status.
    result.status = tSignatureStatus::NoKey;
    if (publicKey.trimmed().isEmpty()) return nullptr;
    const QByteArray der = keyDer(publicKey);
    const auto* p = reinterpret_cast<const unsigned char*>(der.constData());
    std::unique_ptr<EVP_PKEY, PkeyFree> key(der.isEmpty() ? nullptr : d2i_PUBKEY(nullptr, &p, der.size()));
    // d2i_PUBKEY moves p past what it has read; stopping short of the end means extra bytes follow
    // the key, and that is refused.
    if (!key || p != reinterpret_cast<const unsigned char*>(der.constData()) + der.size()) {
        result.status = tSignatureStatus::UnreadableKey;
        return nullptr;
    }
    // The parser also accepts other kinds, such as RSA keys, so the type needs its own test.
    if (EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_ED25519) {
        result.status = tSignatureStatus::WrongKeyType;
        return nullptr;
    }
    // Says only that the key is usable; VerifyDetachedSignature replaces it with its own result.
    result.status = tSignatureStatus::Valid;
    return key;
}

} // namespace

tSignatureCheck CheckPublicKey(const QString& publicKey) {
    tSignatureCheck result;
    loadKey(publicKey, result);
    return result;
}

tSignatureCheck VerifyDetachedSignature(const QByteArray& data, const QByteArray& signature,
                                        const QString& publicKey) {
    tSignatureCheck result;
    const auto key = loadKey(publicKey, result);
    if (!key) return result;
    // Tested apart from the check so that a cut-off or empty signature is told from one that does
    // not match.
    if (signature.size() != kEd25519SignatureSize) {
        result.status = tSignatureStatus::BadSignature;
        return result;
    }
    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    // No digest is named because Ed25519 does its own hashing, and the data must be passed whole
    // in one call. Only 1 means a match: 0, a negative error code or a failed allocation all end
    // as Mismatch.
    const bool valid =
        ctx && EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
        EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                         static_cast<size_t>(signature.size()),
                         reinterpret_cast<const unsigned char*>(data.constData()),
                         static_cast<size_t>(data.size())) == 1;
    result.status = valid ? tSignatureStatus::Valid : tSignatureStatus::Mismatch;
    return result;
}

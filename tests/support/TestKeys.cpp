// Test key pairs over OpenSSL's libcrypto.
#include "TestKeys.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

namespace testsupport {
namespace {

// With a null pointer passed in, i2d_PUBKEY allocates the buffer itself, so it is copied and then
// released with OPENSSL_free. A negative length means failure and gives an empty array.
QByteArray publicDer(EVP_PKEY* key) {
    unsigned char* out = nullptr;
    const int n = i2d_PUBKEY(key, &out);
    QByteArray der(reinterpret_cast<const char*>(out), n > 0 ? n : 0);
    OPENSSL_free(out);
    return der;
}

} // namespace

struct TestKey::Impl {
    EVP_PKEY* key = nullptr;
};

TestKey::TestKey() : m(std::make_unique<Impl>()) {
    m->key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
}

TestKey::~TestKey() {
    EVP_PKEY_free(m->key);
}

QString TestKey::publicBase64() const {
    return QString::fromLatin1(publicDer(m->key).toBase64());
}

QString TestKey::publicPem() const {
    const QByteArray b64 = publicDer(m->key).toBase64();
    QString pem = QStringLiteral("-----BEGIN PUBLIC KEY-----\n");
    // PEM breaks its base64 at 64 characters. An Ed25519 key is 44 bytes of DER, or 60 characters,
    // and so fits on one line.
    for (qsizetype i = 0; i < b64.size(); i += 64)
        pem += QString::fromLatin1(b64.mid(i, 64)) + '\n';
    return pem + QStringLiteral("-----END PUBLIC KEY-----\n");
}

QByteArray TestKey::sign(const QByteArray& data) const {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    QByteArray sig(64, '\0');
    size_t len = static_cast<size_t>(sig.size());
    // Ed25519 takes no separate digest, hence the null type and the one-shot call. The length goes
    // in as the buffer's size and comes back as the signature's.
    if (EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, m->key) != 1 ||
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &len,
                       reinterpret_cast<const unsigned char*>(data.constData()),
                       static_cast<size_t>(data.size())) != 1)
        sig.clear();
    EVP_MD_CTX_free(ctx);
    // Truncating never lengthens the array, so a signature cleared after a failure stays empty.
    sig.truncate(static_cast<qsizetype>(len));
    return sig;
}

QString rsaPublicBase64() {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    const QString b64 = QString::fromLatin1(publicDer(key).toBase64());
    EVP_PKEY_free(key);
    return b64;
}

} // namespace testsupport

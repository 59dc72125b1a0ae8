// Detached Ed25519 signatures: only the signer's key over the exact bytes passes.
#include "TestKeys.h"
#include "uSignature.h"

#include <gtest/gtest.h>

namespace {

// Signs a block of bytes with a fresh key and passes it to VerifyDetachedSignature through a table
// in which the failing rows each spoil one input: data, signature or key. The status has to name
// the input at fault, and the reason text has to be empty just for Valid.
TEST(Signature, OnlyTheRightKeyOverTheExactBytesPasses) {
    testsupport::TestKey key;
    testsupport::TestKey other;
    // The length is given because the text holds a zero byte; 19 also takes in the literal's
    // terminator. Repeated, that makes 1900 bytes, so index 1000 below is inside.
    const QByteArray data = QByteArray("installer bytes\0\x01\xff", 19).repeated(100);
    const QByteArray sig = key.sign(data);
    ASSERT_EQ(sig.size(), 64);
    QByteArray changed = data;
    changed[1000] = static_cast<char>(changed[1000] ^ 0x01);

    struct Case {
        const char* what;
        QByteArray data;
        QByteArray signature;
        QString key;
        tSignatureStatus expected;
    };
    // A signature of the wrong length is BadSignature, while a full-length one by another key is
    // Mismatch. A key of blanks counts as NoKey. The trailing bytes are added to the decoded key
    // and encoded again, so the text stays valid base64.
    const QList<Case> cases = {
        {"valid", data, sig, key.publicBase64(), tSignatureStatus::Valid},
        {"valid, PEM key", data, sig, key.publicPem(), tSignatureStatus::Valid},
        {"changed byte", changed, sig, key.publicBase64(), tSignatureStatus::Mismatch},
        {"truncated", data.left(data.size() - 1), sig, key.publicBase64(), tSignatureStatus::Mismatch},
        {"63-byte signature", data, sig.left(63), key.publicBase64(), tSignatureStatus::BadSignature},
        {"no signature", data, {}, key.publicBase64(), tSignatureStatus::BadSignature},
        {"another key's signature", data, other.sign(data), key.publicBase64(), tSignatureStatus::Mismatch},
        {"no key", data, sig, "  ", tSignatureStatus::NoKey},
        {"RSA key", data, sig, testsupport::rsaPublicBase64(), tSignatureStatus::WrongKeyType},
        {"not a key", data, sig, "bm90IGEga2V5", tSignatureStatus::UnreadableKey},
        {"not base64", data, sig, "#!*", tSignatureStatus::UnreadableKey},
        {"key with trailing bytes", data, sig,
         QString::fromLatin1((QByteArray::fromBase64(key.publicBase64().toLatin1()) + "xx").toBase64()),
         tSignatureStatus::UnreadableKey},
    };
    for (const Case& c : cases) {
        const tSignatureCheck check = VerifyDetachedSignature(c.data, c.signature, c.key);
        EXPECT_EQ(check.status, c.expected) << c.what;
        EXPECT_EQ(check.reason().isEmpty(), c.expected == tSignatureStatus::Valid) << c.what;
    }
}

} // namespace

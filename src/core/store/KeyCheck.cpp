#include "KeyCheck.h"

#include "DerivedKeys.h"

#include <QFile>
#include <QLoggingCategory>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

Q_LOGGING_CATEGORY(lcKeyCheck, "lexivane.store.keycheck", QtInfoMsg)

namespace lexivane {

namespace {

// The fixed cipher settings of every dictionary: 4096-byte pages, each ending in
// a reserve of an IV (16 bytes) and an HMAC-SHA1 (20 bytes) padded to 48; the key
// is derived from the password and the file's salt (its first 16 bytes) as
// DerivedKeys.h says, the HMAC key from the key and the salt masked with 0x3a in 2
// rounds.
constexpr int kPageSize = 4096;
constexpr int kReserve = 48;
constexpr int kIvSize = 16;
constexpr int kHmacSize = 20;
constexpr int kSaltSize = int(kSaltBytes);
constexpr int kKeySize = 32;
constexpr int kHmacKeyRounds = 2;
constexpr unsigned char kHmacSaltMask = 0x3a;

bool derive(QByteArrayView secret, const unsigned char* salt, int rounds, unsigned char* key)
{
    return PKCS5_PBKDF2_HMAC_SHA1(secret.data(), int(secret.size()), salt, kSaltSize, rounds,
                                  kKeySize, key) == 1;
}

} // namespace

bool keyFitsSecondPage(const QString& path, QByteArrayView password)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(2 * kPageSize);
    if (head.size() < 2 * kPageSize)
        return false;
    const auto* salt = reinterpret_cast<const unsigned char*>(head.constData());
    const auto* page = salt + kPageSize;

    const QByteArray key = derivedKey(password, QByteArrayView(head.constData(), kSaltSize));
    unsigned char hmacSalt[kSaltSize];
    unsigned char hmacKey[kKeySize];
    for (int i = 0; i < kSaltSize; ++i)
        hmacSalt[i] = salt[i] ^ kHmacSaltMask;
    if (key.size() != kKeySize || !derive(key, hmacSalt, kHmacKeyRounds, hmacKey))
        return false;

    // The code covers the page's data and IV, then its number (little-endian).
    const int covered = kPageSize - kReserve + kIvSize;
    QByteArray sealed(reinterpret_cast<const char*>(page), covered);
    sealed.append("\x02\x00\x00\x00", 4);
    unsigned char code[EVP_MAX_MD_SIZE];
    unsigned int codeSize = 0;
    const bool computed = HMAC(EVP_sha1(), hmacKey, kKeySize,
                               reinterpret_cast<const unsigned char*>(sealed.constData()),
                               std::size_t(sealed.size()), code, &codeSize) != nullptr;
    OPENSSL_cleanse(hmacKey, sizeof hmacKey);
    const bool fits =
        computed && codeSize == kHmacSize && CRYPTO_memcmp(code, page + covered, kHmacSize) == 0;
    qCDebug(lcKeyCheck) << path << (fits ? "has a page of this key" : "has no page of this key");
    return fits;
}

} // namespace lexivane

#include "DerivedKeys.h"

#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <openssl/evp.h>

namespace lexivane {

namespace {

// What SQLCipher 3 derives with: its defaults, which every dictionary is made with.
constexpr int kKdfIterations = 64000;
constexpr int kKeyBytes = 32;
// Files with salts of their own come and go (every update makes one); a few are
// plenty to keep.
constexpr qsizetype kMostKeysKept = 64;

// Looked up by comparing, not by hashing: on processors with 256-bit AES
// instructions this Qt's qHash of bytes returns with the upper halves of the
// vector registers still in use, and every SSE instruction the thread runs after
// it pays for that until something clears them, which on such processors the C
// library's string functions do not. The thread that derives a key goes on to
// scan the file with SQLite, which then took a third longer over a million keys.
struct KeysBySalt
{
    QMutex mutex;
    QByteArray passphrase;
    QMap<QByteArray, QByteArray> keys;
};

KeysBySalt& keysBySalt()
{
    static KeysBySalt kept;
    return kept;
}

QByteArray derive(QByteArrayView passphrase, QByteArrayView salt)
{
    QByteArray key(kKeyBytes, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC_SHA1(passphrase.data(), int(passphrase.size()),
                               reinterpret_cast<const unsigned char*>(salt.data()),
                               int(salt.size()), kKdfIterations, kKeyBytes,
                               reinterpret_cast<unsigned char*>(key.data())) != 1)
        return {};
    return key;
}

} // namespace

QByteArray derivedKey(QByteArrayView passphrase, QByteArrayView salt)
{
    if (salt.size() != kSaltBytes)
        return {};
    KeysBySalt& kept = keysBySalt();
    const QByteArray saltBytes = salt.toByteArray();
    QByteArray key;
    {
        QMutexLocker lock(&kept.mutex);
        if (kept.passphrase != passphrase) {
            kept.keys.clear();
            kept.passphrase = passphrase.toByteArray();
        }
        key = kept.keys.value(saltBytes);
    }
    if (key.isEmpty()) {
        // Derived outside the lock: two threads opening one new file may both
        // derive, rather than one wait 45 ms for the other's.
        key = derive(passphrase, salt);
        if (key.isEmpty())
            return {};
        QMutexLocker lock(&kept.mutex);
        if (kept.passphrase == passphrase) {
            if (kept.keys.size() >= kMostKeysKept)
                kept.keys.clear();
            kept.keys.insert(saltBytes, key);
        }
    }
    return key;
}

QByteArray rawKeyWithSalt(QByteArrayView passphrase, QByteArrayView salt)
{
    const QByteArray key = derivedKey(passphrase, salt);
    if (key.isEmpty())
        return {};
    return "x'" + key.toHex().toUpper() + salt.toByteArray().toHex().toUpper() + '\'';
}

} // namespace lexivane

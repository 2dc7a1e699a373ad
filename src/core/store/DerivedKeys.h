#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace lexivane {

// The key a dictionary file is sealed with comes from its passphrase and the salt
// in its first 16 bytes, through 64,000 rounds of PBKDF2-HMAC-SHA1: some 45 ms a
// connection, and ten times that under the sanitizers, for every open of a file
// the program opens again and again (the key scan's parts, each update, the
// reads of links). Keys are remembered by salt, so each file pays it once.
inline constexpr qsizetype kSaltBytes = 16;

// The file's key for its salt (32 bytes), remembered; empty when the salt is not
// 16 bytes long.
QByteArray derivedKey(QByteArrayView passphrase, QByteArrayView salt);

// The raw key with its salt in the form SQLCipher takes for sqlite3_key()
// ("x'<key><salt>'" in hex): no derivation happens on the connection.
QByteArray rawKeyWithSalt(QByteArrayView passphrase, QByteArrayView salt);

} // namespace lexivane

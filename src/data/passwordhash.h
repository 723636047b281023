#pragma once

#include <QByteArray>
#include <QString>

// Teachers' passwords as Argon2id hashes (libsodium's crypto_pwhash_str): the text stored holds
// the algorithm, its costs and a random salt, so the clear password is never kept anywhere.
namespace PasswordHash {

// The encoded hash of the password's UTF-8 bytes; empty for an empty password or when
// libsodium fails (out of memory).
QByteArray hash(const QString &password);

// Whether password matches an encoded hash made by hash(); false for an empty or damaged hash.
bool verify(const QByteArray &encoded, const QString &password);

} // namespace PasswordHash

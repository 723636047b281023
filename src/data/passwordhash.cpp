#include "passwordhash.h"

#include <sodium.h>

namespace PasswordHash {

namespace {

bool ready()
{
    // Safe to call again; -1 only when the library cannot start at all.
    static const bool started = sodium_init() >= 0;
    return started;
}

// The clear bytes are wiped as soon as libsodium is done with them.
class ClearBytes
{
public:
    explicit ClearBytes(const QString &text) : m_bytes(text.toUtf8()) { }
    ~ClearBytes() { sodium_memzero(m_bytes.data(), size_t(m_bytes.size())); }
    ClearBytes(const ClearBytes &) = delete;
    ClearBytes &operator=(const ClearBytes &) = delete;
    const char *data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

} // namespace

QByteArray hash(const QString &password)
{
    if (password.isEmpty() || !ready())
        return QByteArray();
    const ClearBytes clear(password);
    char encoded[crypto_pwhash_STRBYTES];
    // Argon2id, libsodium's default; the interactive costs (64 MiB, two passes) keep a login
    // well under a second on a classroom PC.
    if (crypto_pwhash_str(encoded, clear.data(), clear.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return QByteArray();
    return QByteArray(encoded);
}

bool verify(const QByteArray &encoded, const QString &password)
{
    if (encoded.isEmpty() || encoded.size() >= crypto_pwhash_STRBYTES || !ready())
        return false;
    // Only our own algorithm: a stored text naming another one is not trusted.
    if (!encoded.startsWith(crypto_pwhash_argon2id_STRPREFIX))
        return false;
    const ClearBytes clear(password);
    return crypto_pwhash_str_verify(encoded.constData(), clear.data(), clear.size()) == 0;
}

} // namespace PasswordHash

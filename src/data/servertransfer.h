#pragma once

#include "backup.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

class SafeDir;

// A school's data between a SQLite database (a data folder, a backup copy) and the school's
// server, every id kept: a local folder moved onto an empty server, and the server's side of
// "Copia de seguridad" and "Restaurar copia". Everything on the server is one transaction, so
// a failure or a cancel leaves it as it was.
//
// The words' files that teachers added live on a server in media_file (content by SHA-256)
// and word_file (a word's image, sign or lips); the package's own files stay files.
namespace ServerTransfer {

struct Summary
{
    bool ok = false;
    bool cancelled = false;
    QString error; // Spanish
    QList<QPair<QString, qint64>> rows; // each table and its rows, in the order copied
    int files = 0; // word files copied (into the server, or out of it into a copy)
    qint64 bytes = 0;
    int shippedFiles = 0; // the same as the package's own: left as files
    int missingFiles = 0; // named by a word, not in the source's media tree
    QStringList skipped; // links, mount points and the like, not followed; relative names
    qint64 milliseconds = 0;
};

// Where one of a word's files goes on a server. A file the source does not have goes
// nowhere; one identical to the file the package installs at the same place stays a file
// (every PC has it); anything else, a teacher's, goes into the server.
enum class Place { Nowhere, Shipped, Server };
Place placeOf(bool inSource, const QByteArray &sha256, qint64 size,
              const QByteArray &shippedContent, bool inShipped);

// Whether the server has the media tables.
bool hasMediaTables(QSqlDatabase server);

// Copies a data folder (data/bd and media/) or a backup copy (bd, media/, manifiesto) into
// the server, which must hold no row. The database is ours at any schema version or only
// the seven plain tables: it is brought to the current schema on a temporary copy, never in
// place. shippedMedia is the package's media folder (with "languages/"). Nothing is followed
// through a link or into a mount point; such entries are skipped and named.
Summary importFolder(QSqlDatabase server, const QString &folder, const QString &shippedMedia,
                     const Backup::Progress &progress = {});

// Replaces everything the server holds by the content of a backup copy, already checked.
// When the copy has no teacher (it is older than teachers' accounts), the server's stay.
Summary replaceFromCopy(QSqlDatabase server, const QString &copyDir, const QString &shippedMedia,
                        const Backup::Progress &progress = {});

// Writes everything the server holds, as one snapshot, into a new SQLite database at path,
// built by the program's migrations: the same file a single PC's backup holds.
Summary dumpDatabase(QSqlDatabase server, const QString &path,
                     const Backup::Progress &progress = {});

// Writes the server's files of the words of that language into a language folder of a copy
// ("Letras/<letter>/<word>/<file>"), replacing a file of the same name; `written` gets each
// file's path relative to languageDir, size and SHA-256.
using Written = std::function<void(const QString &relative, qint64 size, const QByteArray &sha)>;
Summary dumpMedia(QSqlDatabase server, const QString &language, const SafeDir &languageDir,
                  const Written &written, const Backup::Progress &progress = {});

// A connection of its own to a libpq service, for a worker thread; removed with it.
class Connection
{
public:
    explicit Connection(const QString &service);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool isOpen() const { return m_db.isOpen(); }
    QString error() const { return m_error; }
    QSqlDatabase &database() { return m_db; }

private:
    QString m_name;
    QString m_error;
    QSqlDatabase m_db;
};

} // namespace ServerTransfer

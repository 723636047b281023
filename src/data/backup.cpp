/*
 * Makes and restores self-checking copies of the program's data: a folder holding the database as
 * the file "bd", the language's media tree under "media/<language>", and a JSON manifest listing
 * each file's size and SHA-256. create writes everything into a folder with a partial suffix,
 * saves the manifest last and only then renames the folder to its final name. checkCopy checks the
 * files on disk against the manifest, then the database's integrity, foreign keys, version and
 * schema, and can hand back a seal (the manifest's hash) so a later check of the same copy skips
 * the database checks. restore runs that check, saves the current state through create, copies the
 * media beside the live folder, writes the database through SQLite's backup API, upgrades it and
 * swaps the media folders. When the program's default Qt connection uses the QPSQL driver, create
 * dumps from the server and restore goes through ServerTransfer instead.
 */
#include "backup.h"

#include "database.h"
#include "datalocation.h"
#include "medialock.h"
#include "migrations.h"
#include "safedir.h"
#include "servertransfer.h"
#include "wordsave.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>
#include <memory>
#include <sqlite3.h>

namespace Backup {

namespace {

// Name of the manifest file at the copy's top level; every file listing drops it, since its own
// hash cannot be inside it.
const QString manifestName = QStringLiteral("manifiesto");
// Added to anything still being written: create's folder and saveManifest's file carry it until
// complete, so a name without it is finished.
const QString partSuffix = QStringLiteral(".qv-parcial");

// All messages of this file share the "Backup" translation context.
QString tr(const char *text)
{
    return QCoreApplication::translate("Backup", text);
}

// Trailing slashes are dropped so QFileInfo::fileName gives the last folder: "/d/media/es/"
// becomes "/d/media/es". A lone "/" is kept.
QString withoutSlash(QString path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

// The language is the media folder's own name: "/d/media/es/" gives "es".
QString languageNameOf(const QString &mediaDir)
{
    return QFileInfo(withoutSlash(mediaDir)).fileName();
}

// A raw sqlite3 connection owned by the object, closed in the destructor. When the open fails,
// handle stays null, exec returns false and rows returns an empty list.
struct Connection
{
    explicit Connection(const QString &path, bool readOnly, bool create = false)
    {
        // A read-only open never creates the file; a read-write open creates it only when create
        // is set.
        const int flags = readOnly ? SQLITE_OPEN_READONLY
                                   : SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, flags, nullptr)
            != SQLITE_OK) {
            // sqlite3_open_v2 can hand back a handle even when it fails, and it must still be
            // closed; nulling it marks the connection as failed for the members and the
            // destructor.
            sqlite3_close(handle);
            handle = nullptr;
        } else {
            // Waits for other writers as long as the program's own connections do, instead of
            // failing at once on a lock.
            sqlite3_busy_timeout(handle, Database::busyTimeout());
        }
    }
    ~Connection() { sqlite3_close(handle); }
    bool exec(const QString &statement) const
    {
        // Runs the whole text, which may hold several statements; false on a missing handle or on
        // any error.
        return handle
            && sqlite3_exec(handle, statement.toUtf8().constData(), nullptr, nullptr, nullptr)
            == SQLITE_OK;
    }
    // Every row of a statement, each column as text.
    QList<QStringList> rows(const QString &statement) const
    {
        QList<QStringList> result;
        sqlite3_stmt *query = nullptr;
        // A statement that cannot be prepared gives an empty list, the same as a query with no
        // rows.
        if (!handle
            || sqlite3_prepare_v2(handle, statement.toUtf8().constData(), -1, &query, nullptr)
                != SQLITE_OK) {
            sqlite3_finalize(query);
            return result;
        }
        while (sqlite3_step(query) == SQLITE_ROW) {
            QStringList row;
            // A NULL column comes back from sqlite3_column_text as a null pointer and so reads as
            // empty text; shippedEntriesOf relies on this for letters without words.
            for (int column = 0; column < sqlite3_column_count(query); ++column)
                row << QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(query, column)));
            result << row;
        }
        sqlite3_finalize(query);
        return result;
    }
    sqlite3 *handle = nullptr;
};

// Lowercases and strips all whitespace so that layout does not matter when SQL is compared:
// "CREATE INDEX i ON t (a)" becomes "createindexiont(a)".
QString normalised(const QString &sql)
{
    QString text = sql.toLower();
    text.remove(QRegularExpression(QStringLiteral("\\s+")));
    return text;
}

// What a schema is made of: the columns of each table, and the SQL of every index, trigger
// and view; sqlite's own objects and unnamed automatic indexes aside.
struct Schema
{
    // Table name to column names in table_info order; the comparison of QStringLists also checks
    // the order.
    QMap<QString, QStringList> columns;
    QMap<QString, QString> objects; // "type name" -> normalised SQL
};

// Required tables are compared only by their columns; every other object, including any other
// table, is also compared by its normalised SQL under a "type name" key such as "trigger x".
Schema schemaOf(const Connection &db)
{
    Schema schema;
    for (const QStringList &row :
         db.rows("SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'")) {
        if (row.at(0) == "table") {
            QStringList columns;
            for (const QStringList &column :
                 db.rows(QStringLiteral("SELECT name FROM pragma_table_info('%1')")
                             .arg(QString(row.at(1)).replace('\'', "''"))))
                columns << column.first();
            schema.columns.insert(row.at(1), columns);
        }
        if (row.at(0) != "table" || !Database::requiredTables().contains(row.at(1)))
            schema.objects.insert(row.at(0) + " " + row.at(1), normalised(row.at(2)));
    }
    return schema;
}

// Compares a copy's schema with the one this program makes at that version, from the plain
// seven tables: a foreign trigger, table or view is refused.
QString schemaProblem(const Connection &copy, int version)
{
    // The reference is built in memory from the migration statements up to the copy's own version,
    // so an older copy is compared with what this program wrote at that version, not with the
    // current schema.
    Connection reference(QStringLiteral(":memory:"), false);
    for (const QString &statement : Migrations::schema(Migrations::baseTables(), version)) {
        if (!reference.exec(statement))
            return tr("El programa no puede comprobar el esquema de la copia.");
    }
    const Schema expected = schemaOf(reference);
    const Schema found = schemaOf(copy);
    // Each expected table must exist in the copy with the same columns in the same order.
    for (auto table = expected.columns.cbegin(); table != expected.columns.cend(); ++table) {
        if (!found.columns.contains(table.key()))
            return tr("A la copia de la base de datos le falta la tabla %1.").arg(table.key());
        if (found.columns.value(table.key()) != table.value())
            return tr("La tabla %1 de la copia no tiene las columnas que este programa "
                      "escribe.")
                .arg(table.key());
    }
    for (auto object = found.objects.cbegin(); object != found.objects.cend(); ++object) {
        // An index of its own cannot run anything nor change a result: tolerated.
        if (object.key().startsWith("index ") && !expected.objects.contains(object.key()))
            continue;
        // For an object the reference lacks, value() gives empty text, which never equals the
        // object's SQL, so any unknown trigger, view or table is refused.
        if (expected.objects.value(object.key()) != object.value())
            return tr("La copia de la base de datos contiene un objeto que este programa no "
                      "escribe (%1).")
                .arg(object.key());
    }
    // The other way round: every index, trigger, view or extra table of the reference must be in
    // the copy.
    for (auto object = expected.objects.cbegin(); object != expected.objects.cend(); ++object) {
        if (!found.objects.contains(object.key()))
            return tr("A la copia de la base de datos le falta %1.").arg(object.key());
    }
    // Empty text means the schema matches.
    return QString();
}

// The whole database is copied in one step (-1 means all pages); both the step and the finish must
// succeed. Missing handles or a failed init give false with nothing done.
bool copyDatabase(const Connection &source, const Connection &target)
{
    bool copied = false;
    if (source.handle && target.handle) {
        if (sqlite3_backup *backup
            = sqlite3_backup_init(target.handle, "main", source.handle, "main")) {
            copied = sqlite3_backup_step(backup, -1) == SQLITE_DONE;
            copied = sqlite3_backup_finish(backup) == SQLITE_OK && copied;
        }
    }
    return copied;
}

// Streams the file through the hash without holding it in memory. On an open failure it returns an
// empty array and leaves *size as the caller set it; every caller treats an empty hash as a
// failure.
QByteArray sha256Of(const QString &path, qint64 *size)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    *size = file.size();
    hash.addData(&file);
    return hash.result();
}

struct Manifest
{
    // -1 until a version is read; checkCopy rejects a negative version.
    int version = -1;
    // Paths are relative to the copy folder with '/' separators, such as "bd" or
    // "media/es/Letras/A/...".
    QMap<QString, QPair<qint64, QByteArray>> files; // relative path -> size, SHA-256
};

// Writes to the partial name with NewOnly and a flush, then renames it to the manifest name. A
// leftover partial is removed first; if anything still sits under that name, nothing is written
// and false is returned.
bool saveManifest(const SafeDir &folder, const Manifest &manifest)
{
    QJsonArray files;
    for (auto entry = manifest.files.cbegin(); entry != manifest.files.cend(); ++entry)
        files.append(QJsonObject {{"path", entry.key()},
                                  {"size", entry.value().first},
                                  {"sha256", QString::fromLatin1(entry.value().second.toHex())}});
    // checkCopy reads back the same keys: schemaVersion, and for each entry path, size and sha256
    // as hex.
    const QByteArray text = QJsonDocument(QJsonObject {{"program", "Quelvanto"},
                                                       {"schemaVersion", manifest.version},
                                                       {"files", files}})
                                .toJson();
    const QString part = manifestName + partSuffix;
    folder.removeFile(part);
    QFile file(folder.path() + "/" + part);
    if (folder.typeOf(part) != SafeDir::Type::Missing || !file.open(QIODevice::NewOnly)
        || file.write(text) != text.size() || !file.flush())
        return false;
    file.close();
    return folder.rename(part, manifestName, true);
}

int schemaVersion(const Connection &db)
{
    const QList<QStringList> rows = db.rows("PRAGMA user_version");
    return rows.isEmpty() ? -1 : rows.first().first().toInt();
}

// Every regular file below a folder, relative; links and the like in `others`.
void listFiles(const SafeDir &dir, const QString &prefix, QStringList &files, QStringList &others)
{
    // Entries that vanish between listing and typeOf are ignored. Mount points fail the second
    // test and end up in others, as do links and special files.
    for (const QString &name : dir.entries()) {
        const SafeDir::Type type = dir.typeOf(name);
        if (type == SafeDir::Type::File)
            files << prefix + name;
        else if (type == SafeDir::Type::Dir && !dir.isMountPoint(name))
            listFiles(dir.child(name), prefix + name + "/", files, others);
        else if (type != SafeDir::Type::Missing)
            others << prefix + name;
    }
}

// A copy from before teachers had accounts would let anyone create the first one: the
// teachers of the school it replaces stay.
void keepTeachers(QSqlDatabase &db, const QList<QStringList> &teachers)
{
    // Only acts when the old database had teachers and the restored one has none; if the count
    // cannot be read, nothing is inserted.
    QSqlQuery query(db);
    if (teachers.isEmpty() || !query.exec("SELECT COUNT(*) FROM teacher") || !query.next()
        || query.value(0).toInt() != 0)
        return;
    // Releases the SELECT before the same query object is prepared for the inserts.
    query.finish();
    db.transaction();
    query.prepare("INSERT INTO teacher (name, password_hash, created_at) VALUES (:name, :hash, "
                  ":created)");
    // Columns are read in restore's SELECT order: name, password_hash, created_at. New ids are
    // assigned, and one failed insert rolls back all of them.
    for (const QStringList &teacher : teachers) {
        query.bindValue(":name", teacher.value(0));
        query.bindValue(":hash", teacher.value(1));
        query.bindValue(":created", teacher.value(2));
        if (!query.exec()) {
            db.rollback();
            return;
        }
    }
    db.commit();
}

// Which entries of the shipped language tree a copy takes: everything but the letters and
// words no record names any more, and of a word's folder only the files its record names.
// The copy is then whole on its own, wherever it is restored.
std::function<bool(const QString &)> shippedEntriesOf(const Connection &db, const QString &language)
{
    // Example: language "es", letter "a", word "casa" with image "casa.png" gives the letter
    // "Letras/A", the word "Letras/A/casa" and the file "Letras/A/casa/casa.png". The predicate,
    // given "Letras/a/casa/casa.png", splits it into four parts and finds that file, because only
    // the letter segment is uppercased.
    QSet<QString> letters;
    QSet<QString> words;
    QSet<QString> files;
    for (const QStringList &row :
         db.rows("SELECT g.name, l.name, w.fullName, w.image, w.sign, w.lips FROM letter l JOIN "
                 "language g ON g.id = l.id_language LEFT JOIN word w ON w.id_letter = l.id")) {
        // The query reads every language; rows of other languages are dropped here.
        if (row.at(0) != language)
            continue;
        const QString letter = "Letras/" + row.at(1).toUpper();
        letters << letter;
        // A letter with no word still keeps its folder: the LEFT JOIN gives NULL, which reads as
        // empty text.
        if (row.at(2).isEmpty())
            continue;
        const QString word = letter + "/" + row.at(2);
        words << word;
        // Columns 3 to 5 are image, sign and lips. An empty one adds "word/", which no file path
        // matches.
        for (int column = 3; column < 6; ++column)
            files << word + "/" + row.at(column);
    }
    return [letters, words, files](const QString &relative) {
        const QStringList parts = relative.split('/');
        // Anything outside "Letras", and the "Letras" folder itself, is always taken.
        if (parts.first() != QLatin1String("Letras") || parts.size() == 1)
            return true;
        if (parts.size() == 2)
            return letters.contains("Letras/" + parts.at(1).toUpper());
        const QString letterDir = "Letras/" + parts.at(1).toUpper() + "/";
        const QString rest = parts.mid(2).join('/');
        return parts.size() == 3 ? words.contains(letterDir + rest)
                                 : files.contains(letterDir + rest);
    };
}

// The program's connection belongs to the thread that opened it, and a copy runs on a worker:
// a clone (which Qt allows from any thread) tells which store the program uses.
bool programUsesServer()
{
    // The thread id in the name keeps two threads probing at once from sharing a connection name.
    const QString name
        = QStringLiteral("qv-backup-probe-%1").arg(quintptr(QThread::currentThreadId()));
    bool server = false;
    {
        // The clone lives in its own scope so it is gone before removeDatabase drops the name.
        const QSqlDatabase clone
            = QSqlDatabase::cloneDatabase(QLatin1String(QSqlDatabase::defaultConnection), name);
        server = clone.driverName() == QLatin1String("QPSQL");
    }
    QSqlDatabase::removeDatabase(name);
    return server;
}

// Part of a long task: its percent turned into percent of the whole.
Progress stage(const Progress &progress, int from, int to)
{
    // Maps a sub-task's percent into [from, to]: stage(p, 30, 60) reporting 50 sends 30 + 50 * 30
    // / 100 = 45. Values are clamped to 0..100, and cancel is shared with the whole task.
    Progress part;
    part.cancel = progress.cancel;
    if (progress.report)
        part.report = [report = progress.report, from, to](int percent) {
            report(from + qBound(0, percent, 100) * (to - from) / 100);
        };
    return part;
}

// On a server the copy's rows and its words' files replace the server's in one transaction;
// this PC's media folder stays as it is (the package's files and the server's cache).
Result restoreOnServer(const QString &copyDir, const QString &languageMediaDir,
                       const QString &keepDir, const Progress &progress, const QByteArray &seal)
{
    // Checks the copy (0 to 30 %), saves the current state through create, which dumps from the
    // server (30 to 60 %), then replaces the server's content (60 to 100 %). Any failure before
    // the replacement changes nothing on the server.
    Result result;
    const QString media = withoutSlash(languageMediaDir);
    QByteArray checked = seal;
    // The seal is updated in a local copy, which is then dropped; only its incoming value counts
    // here.
    result.error = checkCopy(copyDir, languageNameOf(media), stage(progress, 0, 30), &checked);
    if (!result.error.isEmpty() || progress.cancelled()) {
        result.cancelled = progress.cancelled();
        return result;
    }
    // Refused on a read-only store only after the copy has passed its check.
    if (Database::isReadOnly()) {
        result.error = Database::readOnlyText();
        return result;
    }
    const Result kept = create(keepDir, QString(), media, QStringLiteral("quelvanto-anterior"),
                               QDate::currentDate(), stage(progress, 30, 60));
    if (!kept.ok) {
        result.cancelled = kept.cancelled;
        result.error = tr("No se pudo guardar el estado actual: %1").arg(kept.error);
        return result;
    }
    ServerTransfer::Connection connection(Database::serverService());
    if (!connection.isOpen()) {
        result.error = tr("No se pudo conectar con el servidor: %1").arg(connection.error());
        return result;
    }
    const ServerTransfer::Summary replaced = ServerTransfer::replaceFromCopy(
        connection.database(), copyDir,
        DataLocation::current().shippedDir() + QStringLiteral("/media"), stage(progress, 60, 100));
    result.skipped = replaced.skipped;
    result.cancelled = replaced.cancelled;
    if (!replaced.ok) {
        // A cancel gives an empty error; the caller reads the cancelled flag instead.
        result.error = replaced.cancelled
            ? QString()
            : tr("No se pudo restaurar la copia en el servidor; no se ha cambiado nada. %1")
                  .arg(replaced.error);
        return result;
    }
    result.ok = true;
    // The folder returned is the saved previous state, not the restored copy.
    result.folder = kept.folder;
    return result;
}

} // namespace

// Creates a copy named prefix-yyyy-MM-dd inside parentDir and returns its full path in
// result.folder; on failure or cancel the partial folder is removed. databasePath is only read on
// a single PC.
Result create(const QString &parentDir, const QString &databasePath,
              const QString &languageMediaDir, const QString &prefix, const QDate &date,
              const Progress &progress)
{
    Result result;
    // On a server, the database is the server's and the words' files are partly there: the
    // copy is the same as a single PC's, so it restores anywhere.
    const bool server = programUsesServer();
    // Kept open until return, because the snapshot transaction begun below must last through both
    // dumps.
    std::unique_ptr<ServerTransfer::Connection> connection;
    if (server) {
        connection = std::make_unique<ServerTransfer::Connection>(Database::serverService());
        if (!connection->isOpen()) {
            result.error = tr("No se pudo conectar con el servidor: %1").arg(connection->error());
            return result;
        }
    }
    const QString media = withoutSlash(languageMediaDir);
    const QString language = languageNameOf(media);
    const SafeDir mediaParent = SafeDir::openRoot(QFileInfo(media).absolutePath());
    // own: the writable media tree holds the language folder. fromShipped: the installed tree
    // does. At least one must be true.
    const bool own = mediaParent.isValid() && mediaParent.typeOf(language) == SafeDir::Type::Dir;
    // Installed, the shipped media the words use are read in place: the copy takes them too.
    const QString shipped = DataLocation::current().shippedPath(media);
    const SafeDir shippedParent
        = shipped.isEmpty() ? SafeDir() : SafeDir::openRoot(QFileInfo(shipped).absolutePath());
    const bool fromShipped
        = shippedParent.isValid() && shippedParent.typeOf(language) == SafeDir::Type::Dir;
    if (!own && !fromShipped) {
        result.error = tr("No existe la carpeta de medios %1.").arg(media);
        return result;
    }
    // The folder the teacher chose is taken as it is; below it, nothing is followed.
    const QString chosen = QFileInfo(withoutSlash(parentDir)).canonicalFilePath();
    // Only the chosen folder's own path is resolved to its canonical form; everything below it
    // goes through SafeDir.
    const SafeDir parent = SafeDir::openRoot(chosen);
    const QString base = prefix + "-" + date.toString("yyyy-MM-dd");
    QString name = base;
    // The first name free under both its final and its partial form: "x-D", then "x-D-2", "x-D-3"
    // and so on. An invalid parent ends the loop and fails just below.
    for (int n = 2; parent.isValid()
         && (parent.typeOf(name) != SafeDir::Type::Missing
             || parent.typeOf(name + partSuffix) != SafeDir::Type::Missing);
         ++n)
        name = base + "-" + QString::number(n);
    const QString part = name + partSuffix;
    // Mode 0700 keeps the folder to its owner while it is partial; it becomes 0755 only once
    // complete.
    if (!parent.isValid() || !parent.makeDir(part, 0700)) {
        result.error = tr("No se pudo crear la carpeta %1.").arg(chosen + "/" + name);
        return result;
    }
    const SafeDir folder = parent.child(part);
    // Returns a copy of result made at the time of the call, so the cancel paths call fail and
    // then set cancelled on result itself.
    auto fail = [&](const QString &error) {
        parent.removeTree(part);
        result.error = error;
        return result;
    };
    // Sums both trees so the percent has a base; at least 1, to avoid dividing by zero.
    const qint64 total = qMax<qint64>(
        1, mediaParent.treeSize(language) + (fromShipped ? shippedParent.treeSize(language) : 0));
    if (progress.report)
        progress.report(0);
    const auto share = [&progress](int from, int to) { return stage(progress, from, to); };
    Manifest manifest;
    {
        // Word saves wait while the media are copied, so the copy never holds one half-way;
        // a child's record goes on being written meanwhile.
        MediaLock lock(media);
        // A save holds it for moments; a process that dies lets it go.
        if (!lock.lock(60000, [&progress] { return progress.cancelled(); })) {
            // A timeout and a cancel both end the wait; only a cancel ends as a cancel without an
            // error.
            if (progress.cancelled()) {
                fail(QString());
                result.cancelled = true;
                return result;
            }
            return fail(tr("Se está guardando una palabra; inténtelo de nuevo en un momento."));
        }
        // The database copy is written to "bd" inside the partial folder.
        const QString target = folder.path() + "/bd";
        if (server) {
            // One snapshot for the rows and the files, however long the copy takes.
            QSqlQuery snapshot(connection->database());
            if (!snapshot.exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"))
                return fail(tr("No se pudo leer la base de datos del servidor."));
            // Writes the server's rows to the "bd" file, for 0 to 30 % of the progress.
            const ServerTransfer::Summary dumped
                = ServerTransfer::dumpDatabase(connection->database(), target, share(0, 30));
            if (dumped.cancelled) {
                fail(QString());
                result.cancelled = true;
                return result;
            }
            if (!dumped.ok)
                return fail(dumped.error);
        } else {
            // Opened read-only: VACUUM INTO writes a compacted copy to target without changing the
            // source.
            Connection source(databasePath, true);
            if (!source.handle)
                return fail(tr("No se pudo abrir la base de datos."));
            // One read transaction: a consistent snapshot, writers only wait for its end.
            if (!source.exec(
                    QStringLiteral("VACUUM INTO '%1'").arg(QString(target).replace('\'', "''"))))
                return fail(tr("No se pudo copiar la base de datos."));
        }
        // Read back from the written copy, so the manifest states the version actually written; -1
        // if it cannot be read.
        manifest.version = schemaVersion(Connection(target, true));
        if (!folder.makeDir("media", 0700))
            return fail(tr("No se pudieron copiar los medios."));
        SafeDir::CopyOptions options;
        options.dirMode = 0755;
        options.fileMode = 0644;
        options.cancel = progress.cancel;
        // Each file's size and hash are recorded as it is copied, so the media are not read a
        // second time for the manifest.
        options.copied = [&](const QString &relative, qint64 size, const QByteArray &sha256) {
            manifest.files.insert("media/" + language + "/" + relative, {size, sha256});
        };
        // On a server the files take 30 to 80 % and dumpMedia 80 to 99 %; on a PC the files take 0
        // to 99 %. 100 is reported only once the copy is complete.
        const Progress filesPart = server ? share(30, 80) : share(0, 99);
        options.progress = [&](qint64 bytes) {
            if (filesPart.report)
                filesPart.report(int(qMin<qint64>(100, bytes * 100 / total)));
        };
        SafeDir::CopyResult copied;
        if (own) {
            copied = mediaParent.copyTree(language, folder.child("media"), language, options);
        } else {
            copied.ok = folder.child("media").makeDir(language, options.dirMode);
            if (!copied.ok)
                copied.failed = language;
        }
        if (copied.ok && fromShipped) {
            // What the writable tree has hides the shipped file of the same name.
            options.merge = true;
            // The predicate is built from the database just written into the copy, so only entries
            // its rows name are taken from the installed tree.
            options.include = shippedEntriesOf(Connection(folder.path() + "/bd", true), language);
            const SafeDir::CopyResult filled
                = shippedParent.copyTree(language, folder.child("media"), language, options);
            copied.ok = filled.ok;
            copied.cancelled = filled.cancelled;
            copied.failed = filled.failed;
            // The fill's outcome replaces the first copy's result, while the skipped entries of
            // both are kept.
            copied.skipped << filled.skipped;
        }
        result.skipped = copied.skipped;
        // Checked even when the copy itself reports no cancel, in case cancel came at its very
        // end.
        if (copied.cancelled || progress.cancelled()) {
            fail(QString());
            result.cancelled = true;
            return result;
        }
        if (!copied.ok)
            return fail(tr("No se pudieron copiar los medios (%1).").arg(copied.failed));
        if (server) {
            // The words' files the server holds take the place of this PC's.
            const ServerTransfer::Summary written = ServerTransfer::dumpMedia(
                connection->database(), language, folder.child("media").child(language),
                [&](const QString &relative, qint64 size, const QByteArray &sha256) {
                    manifest.files.insert("media/" + language + "/" + relative, {size, sha256});
                },
                share(80, 99));
            result.skipped << written.skipped;
            if (written.cancelled) {
                fail(QString());
                result.cancelled = true;
                return result;
            }
            if (!written.ok)
                return fail(written.error);
            // Ends the read-only snapshot begun before the database dump.
            QSqlQuery(connection->database()).exec("COMMIT");
        }
    }
    qint64 size = 0;
    // The database is hashed once the whole copy is written; "bd" joins the manifest with its size
    // and hash.
    const QByteArray hash = sha256Of(folder.path() + "/bd", &size);
    if (hash.isEmpty())
        return fail(tr("No se pudo copiar la base de datos."));
    manifest.files.insert("bd", {size, hash});
    // In order: manifest, then mode 0755, then the rename from the partial name to the final one.
    // A failure in any step removes the whole partial folder.
    if (!saveManifest(folder, manifest) || !parent.setMode(part, 0755)
        || !parent.rename(part, name, false))
        return fail(tr("No se pudo completar la copia en %1.").arg(chosen));
    if (progress.report)
        progress.report(100);
    result.ok = true;
    result.folder = chosen + "/" + name;
    return result;
}

// Rebuilds a folder's manifest from what is on disk: every regular file except the manifest is
// hashed, and links or special entries are left out. A file that cannot be read is entered with an
// empty hash. The version is read from the folder's "bd".
bool writeManifest(const QString &copyDir)
{
    const SafeDir folder = SafeDir::openRoot(withoutSlash(copyDir));
    if (!folder.isValid())
        return false;
    QStringList files;
    QStringList others;
    listFiles(folder, QString(), files, others);
    Manifest manifest;
    manifest.version = schemaVersion(Connection(folder.path() + "/bd", true));
    for (const QString &file : files) {
        if (file == manifestName)
            continue;
        qint64 size = 0;
        const QByteArray hash = sha256Of(folder.path() + "/" + file, &size);
        manifest.files.insert(file, {size, hash});
    }
    return saveManifest(folder, manifest);
}

// Checks in order: the folder, "bd" and media/<language>/Letras exist, the manifest is readable
// and matches the seal, files and manifest agree both ways, and then, unless sealed, the
// database's integrity, foreign keys, version and schema. Returns empty text when the copy passes;
// any failure returns its message at once.
QString checkCopy(const QString &copyDir, const QString &languageName, const Progress &progress,
                  QByteArray *seal)
{
    const QString dir = withoutSlash(copyDir);
    // Resolved to its canonical path before opening, as create does with the chosen folder.
    const SafeDir folder = SafeDir::openRoot(QFileInfo(dir).canonicalFilePath());
    if (!folder.isValid())
        return tr("No se puede abrir la carpeta %1.").arg(dir);
    if (folder.typeOf("bd") != SafeDir::Type::File)
        return tr("La carpeta %1 no contiene una copia de la base de datos (bd).").arg(dir);
    if (!folder.child("media").child(languageName).child("Letras").isValid())
        return tr("La copia %1 no contiene los medios del idioma %2.").arg(dir, languageName);
    if (folder.typeOf(manifestName) != SafeDir::Type::File)
        return tr("La copia no tiene manifiesto: está incompleta o no la hizo este programa.");
    QFile file(folder.path() + "/" + manifestName);
    // Larger manifests are refused before readAll would load them into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 256 * 1024 * 1024)
        return tr("No se puede leer el manifiesto de la copia.");
    const QByteArray manifestText = file.readAll();
    file.close();
    // Taken over the exact bytes read, so any change to the manifest changes the seal.
    const QByteArray manifestHash
        = QCryptographicHash::hash(manifestText, QCryptographicHash::Sha256);
    // Checked whole a moment ago: the same manifest and the same files are the same copy.
    const bool sealed = seal && !seal->isEmpty();
    // A seal that does not match the manifest now on disk means the copy changed since it was
    // checked.
    if (sealed && *seal != manifestHash)
        return tr("La copia cambió después de revisarla.");
    // Text that is not valid JSON gives an empty object, so the version is -1 and the manifest is
    // reported incomplete.
    const QJsonObject object = QJsonDocument::fromJson(manifestText).object();
    Manifest manifest;
    manifest.version = object.value("schemaVersion").toInt(-1);
    qint64 total = 0;
    for (const QJsonValue &value : object.value("files").toArray()) {
        // A missing or non-numeric size reads as -1, which matches no real file.
        const qint64 size = qint64(value["size"].toDouble(-1));
        manifest.files.insert(value["path"].toString(),
                              {size, QByteArray::fromHex(value["sha256"].toString().toLatin1())});
        // Total bytes for the progress; negative sizes count as 0.
        total += qMax<qint64>(0, size);
    }
    if (manifest.version < 0 || !manifest.files.contains("bd"))
        return tr("El manifiesto de la copia está incompleto.");
    QStringList files;
    QStringList others;
    listFiles(folder, QString(), files, others);
    // The manifest is not listed inside itself.
    files.removeAll(manifestName);
    // This program never writes them into a copy: someone else put them there.
    if (!others.isEmpty())
        return tr("La copia contiene enlaces, tuberías u otras entradas que no son archivos ni "
                  "carpetas: %1.")
            .arg(others.mid(0, 10).join(", "));
    // A set: a copy of 100 000 words holds some 300 000 files.
    const QSet<QString> present(files.cbegin(), files.cend());
    qint64 checked = 0;
    for (const QString &path : files) {
        if (progress.cancelled())
            return tr("Cancelado.");
        // Every regular file on disk must appear in the manifest.
        if (!manifest.files.contains(path))
            return tr("La copia contiene un archivo que no figura en su manifiesto: %1.").arg(path);
    }
    for (auto entry = manifest.files.cbegin(); entry != manifest.files.cend(); ++entry) {
        if (progress.cancelled())
            return tr("Cancelado.");
        qint64 size = -1;
        // Only paths that listFiles found are opened; a manifest path outside the folder, or one
        // that does not exist, is never read and fails as missing.
        const QByteArray hash = present.contains(entry.key())
            ? sha256Of(folder.path() + "/" + entry.key(), &size)
            : QByteArray();
        // A missing file, a different size, bad hex or a different hash all fail the same way.
        if (hash.isEmpty() || size != entry.value().first || hash != entry.value().second)
            return tr("El archivo %1 de la copia falta o no coincide con el manifiesto.")
                .arg(entry.key());
        checked += qMax<qint64>(0, size);
        if (progress.report)
            progress.report(int(checked * 100 / qMax<qint64>(1, total)));
    }

    // Sealed: the same manifest passed a full check earlier and every file still matches it, so
    // the database checks are not repeated.
    if (sealed)
        return QString();
    const Connection copy(folder.path() + "/bd", true);
    if (!copy.handle)
        return tr("La copia de la base de datos no se puede abrir.");
    const QList<QStringList> integrity = copy.rows("PRAGMA integrity_check");
    // An intact database gives exactly one row, "ok".
    if (integrity.size() != 1 || integrity.first().first() != "ok")
        return tr("La copia de la base de datos está dañada.");
    // Any row returned is a broken reference.
    if (!copy.rows("PRAGMA foreign_key_check").isEmpty())
        return tr("La copia de la base de datos tiene referencias rotas.");
    const int version = schemaVersion(copy);
    if (version != manifest.version)
        return tr("La base de datos de la copia no es la que describe su manifiesto.");
    // A copy newer than the highest version this program knows is refused, since its schema cannot
    // be compared.
    if (version > Migrations::currentVersion)
        return tr("La copia la hizo una versión más nueva del programa (esquema %1); esta "
                  "versión solo conoce hasta el %2.")
            .arg(version)
            .arg(Migrations::currentVersion);
    const QString problem = schemaProblem(copy, version);
    // The seal is set only when every check passed and the caller supplied the pointer.
    if (problem.isEmpty() && seal)
        *seal = manifestHash;
    return problem;
}

// On a single PC: checks the copy (0 to 30 %), probes that the live file is writable, saves the
// current state (30 to 60 %), copies the media beside the live folder (60 to 95 %), then writes
// the database, upgrades it, keeps the teachers and swaps the media folders.
Result restore(const QString &copyDir, const QString &databasePath, const QString &languageMediaDir,
               const QString &keepDir, const Progress &progress, const QByteArray &seal)
{
    if (programUsesServer())
        return restoreOnServer(copyDir, languageMediaDir, keepDir, progress, seal);
    Result result;
    const QString media = withoutSlash(languageMediaDir);
    const QString language = languageNameOf(media);
    const auto stage = [&progress](int from, int to) { return Backup::stage(progress, from, to); };
    // The updated seal is dropped; a valid incoming seal only lets this check skip the database
    // checks.
    QByteArray checked = seal;
    result.error = checkCopy(copyDir, language, stage(0, 30), &checked);
    if (!result.error.isEmpty() || progress.cancelled()) {
        result.cancelled = progress.cancelled();
        return result;
    }
    {
        // SQLite grants the lock on a read-only file too: a write that changes nothing tells.
        Connection live(databasePath, false);
        // BEGIN IMMEDIATE takes the write lock; setting user_version to its current value changes
        // nothing, but it fails on a file that cannot be written. Both are rolled back.
        const bool writable = live.exec("BEGIN IMMEDIATE")
            && live.exec(QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion(live)));
        live.exec("ROLLBACK");
        if (!writable) {
            result.error = Database::readOnlyText();
            return result;
        }
    }
    // The current state is saved before anything changes; if that fails, nothing is restored.
    const Result kept = create(keepDir, databasePath, media, QStringLiteral("quelvanto-anterior"),
                               QDate::currentDate(), stage(30, 60));
    if (!kept.ok) {
        result.cancelled = kept.cancelled;
        result.error = tr("No se pudo guardar el estado actual: %1").arg(kept.error);
        return result;
    }
    // Installed, the writable tree may not hold the language yet: the restored media go there.
    if (!DataLocation::current().shippedPath(media).isEmpty()) {
        SafeDir dir = SafeDir::openRoot(DataLocation::current().root());
        // The media parent's path below the data root: with root "/d" and media "/d/media/es" it
        // is "media". Each missing folder on that path is made in turn.
        const QString relative
            = QFileInfo(media).absolutePath().mid(DataLocation::current().root().size() + 1);
        for (const QString &name : relative.split('/', Qt::SkipEmptyParts)) {
            if (dir.typeOf(name) == SafeDir::Type::Missing)
                dir.makeDir(name, WordSave::dirMode());
            dir = dir.child(name);
        }
    }
    const SafeDir mediaParent = SafeDir::openRoot(QFileInfo(media).absolutePath());
    const SafeDir copy
        = SafeDir::openRoot(QFileInfo(withoutSlash(copyDir)).canonicalFilePath()).child("media");
    // Names beside the live folder; leftovers from an earlier interrupted restore are removed
    // first.
    const QString incoming = language + ".qv-restaurando";
    const QString outgoing = language + ".qv-anterior";
    mediaParent.removeTree(incoming);
    mediaParent.removeTree(outgoing);
    SafeDir::CopyOptions options;
    options.dirMode = WordSave::dirMode();
    options.fileMode = WordSave::fileMode();
    options.cancel = progress.cancel;
    // At least 1, to avoid dividing by zero.
    const qint64 total = qMax<qint64>(1, copy.treeSize(language));
    options.progress = [&](qint64 bytes) {
        if (progress.report)
            progress.report(60 + int(qMin<qint64>(100, bytes * 100 / total)) * 35 / 100);
    };
    // The copy goes into the same parent as the live folder, so the final swap is a rename inside
    // one folder.
    const SafeDir::CopyResult copied = copy.copyTree(language, mediaParent, incoming, options);
    result.skipped = copied.skipped;
    // Only the incoming tree is removed: the database and the live media are still untouched.
    if (!copied.ok || progress.cancelled()) {
        mediaParent.removeTree(incoming);
        result.cancelled = copied.cancelled || progress.cancelled();
        result.error
            = result.cancelled ? QString() : tr("No se pudieron copiar los medios de la copia.");
        return result;
    }
    if (progress.report)
        progress.report(95);
    // Read before the copy replaces them: see below.
    const QList<QStringList> teachers
        = Connection(databasePath, true)
              .rows("SELECT name, password_hash, created_at FROM teacher ORDER BY id");
    // The backup API writes the copy into the live file under its locks, so this program
    // and any other copy running see the restored content at their next statement.
    const bool copiedDatabase = copyDatabase(Connection(withoutSlash(copyDir) + "/bd", true),
                                             Connection(databasePath, false));
    // Without the database written, the incoming media are dropped and the live state stays as it
    // was.
    if (!copiedDatabase) {
        mediaParent.removeTree(incoming);
        result.error = tr("No se pudo restaurar la base de datos; no se ha cambiado nada.");
        return result;
    }
    // A copy made by an older version has an older schema: bring it up to ours, as a start
    // would, so that the record and the draws work on at once.
    {
        // A named connection in an inner scope, so the QSqlDatabase is destroyed before
        // removeDatabase.
        const QString name = QStringLiteral("qv-restore");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(databasePath);
            db.setConnectOptions(
                QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(Database::busyTimeout()));
            if (db.open()) {
                // The upgrade runs first, so keepTeachers inserts into the current schema's
                // teacher table.
                Migrations::upgrade(db, databasePath);
                keepTeachers(db, teachers);
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    // The live folder is moved aside, the incoming one takes its name, and on failure the old one
    // is moved back. By then the database is already restored, so the error points to the saved
    // state.
    const bool hadOwn = mediaParent.typeOf(language) != SafeDir::Type::Missing;
    const bool movedAside = hadOwn && mediaParent.rename(language, outgoing, false);
    if ((hadOwn && !movedAside) || !mediaParent.rename(incoming, language, false)) {
        // The language folder is never left missing.
        if (movedAside)
            mediaParent.rename(outgoing, language, false);
        mediaParent.removeTree(incoming);
        result.error = tr("La base de datos se restauró, pero no los medios. El estado anterior "
                          "está en %1.")
                           .arg(kept.folder);
        return result;
    }
    // The old media are removed only once the new folder is in place.
    mediaParent.removeTree(outgoing);
    if (progress.report)
        progress.report(100);
    result.ok = true;
    result.folder = kept.folder;
    return result;
}

} // namespace Backup

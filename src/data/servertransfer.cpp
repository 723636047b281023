/*
 * Moves a store between SQLite and a PostgreSQL server. An import or a replacement first makes a
 * read-only snapshot of the source database in a temporary folder and brings that copy to the
 * current schema. Transfer::run then works inside one server transaction: it switches triggers off
 * where it is allowed to, locks the tables and either checks that they are empty or empties them,
 * sends rows in multi-row INSERTs, and sends word files deduplicated by SHA-256, leaving out those
 * the shipped media already holds. It checks counts, id sums and server-side hashes, sets the
 * sequences and commits, and rolls back on any failure or cancel. dumpDatabase and dumpMedia work
 * the other way, writing a new SQLite file and a media folder.
 */
#include "servertransfer.h"

#include "database.h"
#include "migrations.h"
#include "safedir.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <memory>

namespace ServerTransfer {

namespace {

// Uses the same translation context that Q_DECLARE_TR_FUNCTIONS(ServerTransfer) gives Tree and
// Transfer, so every text of the file is in one context.
QString tr(const char *text)
{
    return QCoreApplication::translate("ServerTransfer", text);
}

// Larger files are skipped and named: the server takes a file's content in one statement.
const qint64 maxFileSize = qint64(256) << 20;
// A batch is sent as soon as it reaches 500 rows or, for files, 8 MiB (8 << 20 = 8 388 608 bytes),
// whichever comes first. The byte check runs after a file has been added, so one batch can exceed
// 8 MiB by up to one file of at most 256 MiB.
const int rowsPerStatement = 500;
const qint64 bytesPerStatement = qint64(8) << 20;

// In the order rows go in: letters before their words (the server's triggers look up a
// word's letter), words before their links, the record after the words it names.
const QStringList copiedTables = {"language", "letter", "category", "word",       "word_x_category",
                                  "user",     "config", "teacher",  "change_log", "attempt"};
// Kept by the triggers of the tables above; then made the source's, row for row.
const QStringList keptTables = {"word_slot", "link_slot", "review_box"};
// Kept by the triggers too, always with the same rows: only counted.
const QStringList derivedTables = {"letter_x_category"};
// A save in progress names one PC's media tree: never carried from one store to another.
const QString journalTable = QStringLiteral("save_journal");
// Neither table is part of allTables: both are locked and cleared together with the others, but
// only copyMedia writes them, and they are checked by their own counts.
const QStringList mediaTables = {"word_file", "media_file"};
// The index matches WordRow::names and the order of the image, sign and lips columns; these texts
// are also the kind values stored in word_file.
const QStringList kinds = {"image", "sign", "lips"};

// Double quotes make the name an identifier on both servers, so a table called user, a reserved
// word in PostgreSQL, can be named.
QString quoted(const QString &name)
{
    return '"' + name + '"';
}

// Insertion order first, then the journal, which is locked, cleared and checked for emptiness but
// never copied.
QStringList allTables()
{
    return copiedTables + keptTables + derivedTables + QStringList {journalTable};
}

struct Column
{
    QString name;
    // True only for PostgreSQL's integer, bigint and smallint; literal() then writes the value as
    // a number.
    bool integer = false;
};

QString columnList(const QList<Column> &columns)
{
    QStringList names;
    for (const Column &column : columns)
        names << quoted(column.name);
    return names.join(", ");
}

// Reads the columns from the server's current schema in ordinal order, and the same list is used
// to select from the SQLite source, so the source must have every server column. An empty list
// means a failed query or a missing table, and callers report it as missing.
QList<Column> serverColumns(QSqlDatabase &server, const QString &table)
{
    QList<Column> columns;
    QSqlQuery query(server);
    query.prepare("SELECT column_name, data_type FROM information_schema.columns WHERE "
                  "table_schema = current_schema() AND table_name = :table ORDER BY "
                  "ordinal_position");
    query.bindValue(":table", table);
    if (!query.exec())
        return columns;
    while (query.next()) {
        const QString type = query.value(1).toString();
        columns.append({query.value(0).toString(),
                        type == "integer" || type == "bigint" || type == "smallint"});
    }
    return columns;
}

bool hasColumn(const QList<Column> &columns, const QString &name)
{
    for (const Column &column : columns) {
        if (column.name == name)
            return true;
    }
    return false;
}

// A SQLite file of its own for this thread, closed and removed with it.
class LocalDatabase
{
public:
    // A UUID makes each connection name unique, so several of these can be open at once. A failed
    // open is not reported here: callers check db().isOpen(). The busy timeout makes a locked file
    // wait rather than fail at once.
    LocalDatabase(const QString &path, bool readOnly)
        : m_name("qv-transfer-" + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(path);
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(Database::busyTimeout());
        if (readOnly)
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        m_db.setConnectOptions(options);
        m_db.open();
    }
    ~LocalDatabase()
    {
        // The handle is reset before removeDatabase so no copy of it is left alive at removal.
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    LocalDatabase(const LocalDatabase &) = delete;
    LocalDatabase &operator=(const LocalDatabase &) = delete;

    QSqlDatabase &db() { return m_db; }

private:
    QString m_name;
    QSqlDatabase m_db;
};

// One number from a statement; -1 when it fails.
qint64 number(QSqlDatabase &db, const QString &statement)
{
    QSqlQuery query(db);
    if (!query.exec(statement) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

// simplified() folds the server's multi-line message into one line for the error texts it ends up
// in.
bool execute(QSqlDatabase &db, const QString &statement, QString *error = nullptr)
{
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    if (error)
        *error = query.lastError().databaseText().simplified();
    return false;
}

// Part of a whole: percent of this stage turned into percent of the whole.
Backup::Progress stage(const Backup::Progress &progress, int from, int to)
{
    Backup::Progress part;
    part.cancel = progress.cancel;
    if (progress.report)
        part.report = [report = progress.report, from, to](int percent) {
            report(from + qBound(0, percent, 100) * (to - from) / 100);
        };
    return part;
}

void report(const Backup::Progress &progress, qint64 done, qint64 total)
{
    // For example, 250 of 1000 gives 25. A total of 0 divides by 1, and the result never exceeds
    // 100.
    if (progress.report)
        progress.report(int(qMin<qint64>(100, done * 100 / qMax<qint64>(1, total))));
}

// A folder of a tree reached one plain name at a time; the folders above it are kept for the
// next word of the same letter (not the word's own: 100 000 open folders would exhaust the
// process's descriptors). A link, a mount point or anything else on the way is named once,
// never entered.
class Tree
{
    // The context of the file's other texts, for lupdate as at run time.
    Q_DECLARE_TR_FUNCTIONS(ServerTransfer)

public:
    Tree(const QString &root, const QString &shownAs)
        : m_root(SafeDir::openRoot(root)), m_shownAs(shownAs)
    { }

    // Walks from the root one name at a time, keyed by the path so far: "/A", "/A/Letras", and so
    // on. A prefix found in the cache is reused without touching the disk. The last name, the
    // word's own folder, is cached only when it could not be entered, so a bad word folder is
    // named once. Once a step fails, dir stays invalid for the rest of the path and nothing more
    // is reported, because the failing step was already named.
    SafeDir folder(const QStringList &names, QStringList *skipped)
    {
        SafeDir dir = m_root;
        QString key;
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString &name = names.at(i);
            const QString parent = key;
            key += '/' + name;
            const bool last = i == names.size() - 1;
            const auto known = m_folders.constFind(key);
            if (known != m_folders.cend()) {
                dir = *known;
                continue;
            }
            SafeDir next;
            if (dir.isValid()) {
                const SafeDir::Type type = dir.typeOf(name);
                if (type == SafeDir::Type::Dir && !dir.isMountPoint(name))
                    next = dir.child(name);
                // Something that exists but could not be entered is named. A real folder that
                // still failed to open gets the "no se puede abrir" note; links, mount points and
                // files get the bare name. A missing entry is not named here.
                if (type != SafeDir::Type::Missing && !next.isValid() && skipped)
                    *skipped << relative(parent.mid(1), name)
                            + (type == SafeDir::Type::Dir && !dir.isMountPoint(name)
                                   ? tr(" (no se puede abrir)")
                                   : QString());
            }
            // A word's folder that is not one is named once, however many files it has.
            if (!last || !next.isValid())
                m_folders.insert(key, next);
            dir = next;
        }
        return dir;
    }

    // For example, shownAs "media/languages/", folder "A/Letras/B/casa" and name "a.png" give
    // "media/languages/A/Letras/B/casa/a.png". Callers pass the key without its leading '/'.
    QString relative(const QString &folder, const QString &name) const
    {
        return m_shownAs + (folder.isEmpty() ? QString() : folder + '/') + name;
    }

private:
    SafeDir m_root;
    QString m_shownAs;
    QHash<QString, SafeDir> m_folders;
};

// The source database, brought to the current schema on a copy of its own.
struct Source
{
    // The snapshot lives in here and is deleted with this Source, since QTemporaryDir removes its
    // folder when it goes out of scope.
    QTemporaryDir temp;
    QString database;
    QString mediaRoot; // holds one folder per language
    QString mediaShownAs; // how the summary names it, from the source folder
};

bool requiredTablesPresent(QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec("SELECT name FROM sqlite_master WHERE type = 'table'"))
        return false;
    QStringList found;
    while (query.next())
        found << query.value(0).toString();
    // Every name from Database::requiredTables() must be present; extra tables are allowed.
    for (const QString &table : Database::requiredTables()) {
        if (!found.contains(table))
            return false;
    }
    return true;
}

// Accepts two layouts: a data folder with data/bd and media/languages, or a backup copy with bd,
// manifiesto and media. In both, media must be a real folder. The database is read through a
// snapshot that is checked, optionally verified as a copy, and upgraded, while the original file
// is never opened for writing. Returns an empty text on success and otherwise the message to show.
QString prepareSource(const QString &folder, bool checkCopy, Source &source,
                      const Backup::Progress &progress)
{
    const QString dir = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const SafeDir root = SafeDir::openRoot(dir);
    if (!root.isValid())
        return tr("No se puede abrir la carpeta %1: no existe, no es una carpeta o es un "
                  "enlace.")
            .arg(dir);
    QString database;
    bool isCopy = false;
    // data must be a plain folder on the same mount before its bd is looked at, so a link cannot
    // redirect the source.
    if (root.typeOf("data") == SafeDir::Type::Dir && !root.isMountPoint("data")
        && root.child("data").typeOf("bd") == SafeDir::Type::File) {
        database = dir + "/data/bd";
        source.mediaRoot = dir + "/media/languages";
        source.mediaShownAs = "media/languages/";
    } else if (root.typeOf("bd") == SafeDir::Type::File
               && root.typeOf("manifiesto") == SafeDir::Type::File) {
        isCopy = true;
        database = dir + "/bd";
        source.mediaRoot = dir + "/media";
        source.mediaShownAs = "media/";
    } else {
        return tr("La carpeta %1 no es una carpeta de datos de Quelvanto (con data/bd y media/) "
                  "ni una copia de seguridad suya.")
            .arg(dir);
    }
    if (root.typeOf("media") != SafeDir::Type::Dir || root.isMountPoint("media"))
        return tr("En la carpeta %1, media no es una carpeta (falta, o es un enlace o un punto de "
                  "montaje).")
            .arg(dir);
    if (!source.temp.isValid())
        return tr("No se pudo crear una carpeta temporal.");
    source.database = source.temp.path() + "/bd";
    {
        // A snapshot, read-only: the source is never changed, even while a program uses it.
        LocalDatabase original(database, true);
        QSqlQuery query(original.db());
        if (!original.db().isOpen()
            || !query.exec(QStringLiteral("VACUUM INTO '%1'")
                               .arg(QString(source.database).replace('\'', "''"))))
            return tr("%1 no es una base de datos que este programa pueda leer.").arg(database);
    }
    LocalDatabase copy(source.database, false);
    if (!copy.db().isOpen() || !requiredTablesPresent(copy.db()))
        return tr("A la base de datos %1 le faltan tablas de Quelvanto.").arg(database);
    const int version = Migrations::version(copy.db());
    // A negative version means it could not be read; both that and a newer schema are refused
    // before anything is changed.
    if (version < 0 || version > Migrations::currentVersion)
        return tr("La base de datos %1 es de una versión más nueva de Quelvanto (esquema %2); "
                  "este programa solo conoce hasta el %3.")
            .arg(database)
            .arg(version)
            .arg(Migrations::currentVersion);
    if (isCopy && checkCopy) {
        // The copy's own check first: its files must be the ones its manifest names.
        QString language;
        QSqlQuery query(copy.db());
        // The first language, by id, that has a folder under media is the one checkCopy looks at.
        // If no language has one, the text stays empty.
        query.exec("SELECT name FROM language ORDER BY id");
        while (language.isEmpty() && query.next()) {
            if (root.child("media").typeOf(query.value(0).toString()) == SafeDir::Type::Dir)
                language = query.value(0).toString();
        }
        // Finished before checkCopy runs, so this query holds nothing open on the copy meanwhile.
        query.finish();
        const QString problem = Backup::checkCopy(dir, language, progress);
        if (!problem.isEmpty())
            return tr("La copia %1 no sirve: %2").arg(dir, problem);
    }
    // The upgrade runs on the temporary copy; the source folder's database keeps its own version.
    if (version < Migrations::currentVersion
        && Migrations::upgrade(copy.db(), source.database) != Migrations::Result::Upgraded)
        return tr("La base de datos %1 no se pudo llevar al esquema de esta versión.")
            .arg(database);
    return QString();
}

// A value of a SQLite row as the server's literal for that column. Refuses a text in a
// number column, which the server would refuse with a less helpful message.
bool literal(QSqlDriver *driver, const Column &column, const QVariant &value, QString *out)
{
    // formatValue lets the server's driver write the quoting and escaping, and a null value
    // becomes NULL. For example, "12" in an integer column gives 12, while "abc" makes toLongLong
    // fail and the row is refused.
    QSqlField field(QString(),
                    QMetaType(column.integer ? QMetaType::LongLong : QMetaType::QString));
    if (value.isNull()) {
        field.setValue(QVariant());
    } else if (column.integer) {
        bool ok = false;
        const qlonglong integer = value.toLongLong(&ok);
        if (!ok)
            return false;
        field.setValue(integer);
    } else {
        field.setValue(value.toString());
    }
    *out = driver->formatValue(field);
    return true;
}

// Performs one import or replacement. Its fields carry state between the steps of run(): the
// source row counts for verify(), the word_file rows and the SHA-256s already sent, and the tables
// whose triggers were switched off.
class Transfer
{
    Q_DECLARE_TR_FUNCTIONS(ServerTransfer)

public:
    Transfer(const QSqlDatabase &server, const Backup::Progress &progress)
        : m_server(server), m_progress(progress)
    { }

    Summary run(const QString &folder, const QString &shippedMedia, bool replacing, bool checkCopy);

private:
    bool fail(const QString &error);
    bool cancelled();
    bool switchTriggersOff();
    bool switchTriggersOn();
    bool lockAndClear(bool replacing, bool keepTeachers);
    bool copyRows(const QString &table, const QList<Column> &columns, qint64 &done, qint64 total);
    bool copyMedia(const QString &shippedMedia);
    bool flushMedia(QStringList &contents, qint64 &bytes);
    bool verify(bool keepTeachers);
    bool setSequences();

    QSqlDatabase m_server;
    Backup::Progress m_progress;
    Source m_source;
    std::unique_ptr<LocalDatabase> m_local;
    Summary m_summary;
    QHash<QString, qint64> m_sourceRows;
    // Held until every media_file row has been sent, then inserted in batches of rowsPerStatement.
    QStringList m_wordFiles; // literal rows of word_file
    QSet<QByteArray> m_contents; // SHA-256s sent
    QStringList m_triggersOff;
};

// Keeps only the first error, and returns false so callers can write ok = fail(...).
bool Transfer::fail(const QString &error)
{
    if (m_summary.error.isEmpty())
        m_summary.error = error;
    return false;
}

// Records the cancel so that run() can clear the error and report a cancel instead.
bool Transfer::cancelled()
{
    if (!m_progress.cancelled())
        return false;
    m_summary.cancelled = true;
    return true;
}

// The triggers keep the derived tables as rows come and go, one call per row; an import
// brings those tables whole. The tables' owner switches them off until the commit (ALTER TABLE
// is part of the transaction); another role takes the slower way, with the triggers.
bool Transfer::switchTriggersOff()
{
    QStringList tables;
    {
        // Only user triggers on this store's own tables in the current schema are listed; internal
        // ones, such as those behind foreign keys, are left alone.
        QSqlQuery query(m_server);
        if (!query.exec("SELECT DISTINCT c.relname FROM pg_trigger t JOIN pg_class c ON c.oid = "
                        "t.tgrelid WHERE NOT t.tgisinternal AND c.relnamespace = "
                        "current_schema()::regnamespace"))
            return false;
        while (query.next()) {
            if (allTables().contains(query.value(0).toString()))
                tables << query.value(0).toString();
        }
    }
    // The savepoint lets a refused ALTER TABLE, for example by a role that does not own the table,
    // undo just these changes so the transaction can go on with triggers active; false then
    // selects that slower path.
    if (!execute(m_server, "SAVEPOINT qv_triggers"))
        return false;
    for (const QString &table : tables) {
        if (!execute(m_server, "ALTER TABLE " + quoted(table) + " DISABLE TRIGGER USER")) {
            execute(m_server, "ROLLBACK TO SAVEPOINT qv_triggers");
            return false;
        }
    }
    // Set only after every table was switched off, so switchTriggersOn never touches a table that
    // was left on.
    m_triggersOff = tables;
    return execute(m_server, "RELEASE SAVEPOINT qv_triggers");
}

// Runs before COMMIT; when triggers were never switched off, the list is empty and nothing is
// done.
bool Transfer::switchTriggersOn()
{
    QString error;
    for (const QString &table : m_triggersOff) {
        if (!execute(m_server, "ALTER TABLE " + quoted(table) + " ENABLE TRIGGER USER", &error))
            return fail(tr("No se pudieron reactivar los disparadores de la tabla %1: %2")
                            .arg(table, error));
    }
    return true;
}

bool Transfer::lockAndClear(bool replacing, bool keepTeachers)
{
    QStringList tables;
    for (const QString &table : allTables() + mediaTables)
        tables << quoted(table);
    // Other PCs go on reading; a write of theirs waits for the end, then finds our rows.
    QString error;
    // EXCLUSIVE mode still allows plain reads but blocks writes until the transaction ends.
    if (!execute(m_server, "LOCK TABLE " + tables.join(", ") + " IN EXCLUSIVE MODE", &error))
        return fail(tr("El servidor no dejó bloquear sus tablas: %1").arg(error));
    if (!replacing) {
        for (const QString &table : allTables() + mediaTables) {
            // LIMIT 1 makes the count 0 or 1 without scanning a large table. Any row in any table,
            // the media tables included, refuses the import.
            if (number(m_server,
                       "SELECT count(*) FROM (SELECT 1 FROM " + quoted(table)
                           + " LIMIT 1) AS anyrow")
                != 0)
                return fail(tr("La base de datos del servidor no está vacía (la tabla %1 tiene "
                               "filas): la importación solo se hace en una base de datos "
                               "vacía.")
                                .arg(table));
        }
        return true;
    }
    // The derived rows first, so that the triggers of the others find nothing to do.
    static const QStringList order
        = {"word_file",  "media_file",        "save_journal",    "review_box", "attempt",
           "change_log", "teacher",           "config",          "user",       "link_slot",
           "word_slot",  "letter_x_category", "word_x_category", "word",       "category",
           "letter",     "language"};
    // The order deletes rows that refer to others before the rows they refer to, ending with
    // language. When the server's teachers are kept, that table is not touched.
    for (const QString &table : order) {
        if (table == "teacher" && keepTeachers)
            continue;
        if (!execute(m_server, "DELETE FROM " + quoted(table), &error))
            return fail(tr("No se pudo vaciar la tabla %1 del servidor: %2").arg(table, error));
    }
    return true;
}

bool Transfer::copyRows(const QString &table, const QList<Column> &columns, qint64 &done,
                        qint64 total)
{
    // Forward-only, so SQLite rows are streamed rather than all held by the query.
    QSqlQuery read(m_local->db());
    read.setForwardOnly(true);
    if (!read.exec("SELECT " + columnList(columns) + " FROM " + quoted(table)))
        return fail(tr("No se pudo leer la tabla %1 de la base de datos de origen: %2")
                        .arg(table, read.lastError().databaseText()));
    const QString head = "INSERT INTO " + quoted(table) + " (" + columnList(columns) + ") VALUES ";
    QSqlDriver *driver = m_server.driver();
    QStringList rows;
    // Sends the rows gathered so far as one INSERT. done grows across all tables against the
    // single total, so progress covers the whole row stage; a cancel is noticed after each batch.
    const auto flush = [&]() {
        if (rows.isEmpty())
            return true;
        QString error;
        if (!execute(m_server, head + rows.join(", "), &error))
            return fail(tr("El servidor no aceptó filas de la tabla %1: %2").arg(table, error));
        done += rows.size();
        rows.clear();
        report(m_progress, done, total);
        return !cancelled();
    };
    QStringList values;
    while (read.next()) {
        values.clear();
        for (int i = 0; i < columns.size(); ++i) {
            QString value;
            if (!literal(driver, columns.at(i), read.value(i), &value))
                return fail(tr("La tabla %1 tiene en la columna %2 un valor que no es un número "
                               "(%3).")
                                .arg(table, columns.at(i).name, read.value(i).toString()));
            values << value;
        }
        rows << '(' + values.join(", ") + ')';
        // For example, 1 234 rows go as 500, 500 and, in the final flush, 234.
        if (rows.size() >= rowsPerStatement && !flush())
            return false;
    }
    return flush();
}

bool Transfer::flushMedia(QStringList &contents, qint64 &bytes)
{
    if (contents.isEmpty())
        return true;
    QString error;
    // ON CONFLICT DO NOTHING makes a content already on the server a no-op rather than an error.
    // Sending is also deduplicated by m_contents within the run.
    if (!execute(m_server,
                 "INSERT INTO media_file (sha256, size, content) VALUES " + contents.join(", ")
                     + " ON CONFLICT (sha256) DO NOTHING",
                 &error))
        return fail(tr("El servidor no aceptó los archivos de las palabras: %1").arg(error));
    contents.clear();
    bytes = 0;
    return !cancelled();
}

bool Transfer::copyMedia(const QString &shippedMedia)
{
    struct WordRow
    {
        QString id, language, letter, fullName;
        QString names[3];
    };
    QList<WordRow> words;
    {
        QSqlQuery query(m_local->db());
        query.setForwardOnly(true);
        // Ordered by language, letter and id so consecutive words share the folders Tree keeps
        // open.
        if (!query.exec("SELECT w.id, g.name, l.name, w.fullName, w.image, w.sign, w.lips FROM "
                        "word w JOIN letter l ON l.id = w.id_letter JOIN language g ON g.id = "
                        "l.id_language ORDER BY g.name, l.name, w.id"))
            return fail(tr("No se pudieron leer las palabras de la base de datos de origen."));
        while (query.next())
            words.append({query.value(0).toString(),
                          query.value(1).toString(),
                          query.value(2).toString(),
                          query.value(3).toString(),
                          {query.value(4).toString(), query.value(5).toString(),
                           query.value(6).toString()}});
    }
    Tree source(m_source.mediaRoot, m_source.mediaShownAs);
    Tree shipped(shippedMedia + "/languages", QString());
    QSqlDriver *driver = m_server.driver();
    QStringList contents;
    qint64 pending = 0;
    int done = 0;
    for (const WordRow &word : words) {
        const QStringList path = {word.language, "Letras", word.letter, word.fullName};
        bool plain = true;
        for (const QString &name : path)
            plain = plain && SafeDir::isPlainName(name);
        // A path with an empty name, ".", ".." or a "/" cannot be reached safely, so the whole
        // word folder is named as skipped.
        if (!plain) {
            m_summary.skipped << source.relative(path.join('/'), QString());
            continue;
        }
        const SafeDir from = source.folder(path, &m_summary.skipped);
        const SafeDir packaged = shipped.folder(path, nullptr);
        for (int kind = 0; kind < 3; ++kind) {
            const QString &name = word.names[kind];
            if (name.isEmpty())
                continue;
            const QString relative = source.relative(path.join('/'), name);
            const SafeDir::Type type
                = SafeDir::isPlainName(name) ? from.typeOf(name) : SafeDir::Type::Other;
            // A file the row names but the disk lacks is only counted, not named.
            if (type == SafeDir::Type::Missing) {
                ++m_summary.missingFiles;
                continue;
            }
            QByteArray content;
            if (type != SafeDir::Type::File) {
                m_summary.skipped << relative;
                continue;
            }
            // readFile refuses anything that is not a regular file and anything over 256 MiB; such
            // a file is named with a note and the import goes on.
            if (!from.readFile(name, &content, maxFileSize)) {
                m_summary.skipped << relative + tr(" (no se puede leer o pasa de 256 MB)");
                continue;
            }
            const QByteArray sha256 = QCryptographicHash::hash(content, QCryptographicHash::Sha256);
            QByteArray theirs;
            // Reading at most the source's size means a larger shipped file fails to read, so it
            // cannot count as the same content.
            const bool inShipped = packaged.readFile(name, &theirs, content.size());
            switch (placeOf(true, sha256, content.size(), theirs, inShipped)) {
            case Place::Nowhere:
                continue;
            case Place::Shipped:
                ++m_summary.shippedFiles;
                continue;
            case Place::Server:
                break;
            }
            const QString hex = QString::fromLatin1(sha256.toHex());
            // A content shared by several words is sent once; each word still gets its own
            // word_file row that names it.
            if (!m_contents.contains(sha256)) {
                m_contents.insert(sha256);
                QSqlField field(QString(), QMetaType(QMetaType::QByteArray));
                field.setValue(content);
                contents << QStringLiteral("('%1', %2, %3)")
                                .arg(hex)
                                .arg(content.size())
                                .arg(driver->formatValue(field));
                pending += content.size();
            }
            m_wordFiles << QStringLiteral("(%1, '%2', '%3')")
                               .arg(word.id.toLongLong())
                               .arg(kinds.at(kind), hex);
            ++m_summary.files;
            m_summary.bytes += content.size();
            // After the file just added, the batch is sent once it reaches 8 MiB or 500 files.
            if ((pending >= bytesPerStatement || contents.size() >= rowsPerStatement)
                && !flushMedia(contents, pending))
                return false;
        }
        // Progress here counts words, not bytes.
        report(m_progress, ++done, words.size());
    }
    if (!flushMedia(contents, pending))
        return false;
    // The word_file rows go in only after the last media_file batch, so each one names content
    // already on the server.
    for (qsizetype from = 0; from < m_wordFiles.size(); from += rowsPerStatement) {
        QString error;
        if (!execute(m_server,
                     "INSERT INTO word_file (id_word, kind, sha256) VALUES "
                         + m_wordFiles.mid(from, rowsPerStatement).join(", "),
                     &error))
            return fail(tr("El servidor no aceptó los archivos de las palabras: %1").arg(error));
    }
    return true;
}

bool Transfer::verify(bool keepTeachers)
{
    m_summary.rows.clear();
    for (const QString &table : copiedTables + keptTables + derivedTables) {
        const qint64 rows = number(m_server, "SELECT count(*) FROM " + quoted(table));
        // Recorded before the comparison, so a failing summary still shows the counts gathered so
        // far.
        m_summary.rows.append({table, rows});
        if (table == "teacher" && keepTeachers)
            continue;
        // A source count of 0 from value() is also what a table missing from m_sourceRows gives,
        // but every table here was counted in run().
        if (rows != m_sourceRows.value(table))
            return fail(tr("El número de filas de la tabla %1 no coincide: %2 en el servidor y %3 "
                           "en el origen.")
                            .arg(table)
                            .arg(rows)
                            .arg(m_sourceRows.value(table)));
        if (copiedTables.contains(table)) {
            // Equal counts with equal sums of id show the rows kept their ids; for example, ids 1,
            // 2, 3 against 1, 2, 4 give 6 against 7.
            const QString sum = "SELECT coalesce(sum(id), 0) FROM " + quoted(table);
            if (number(m_server, sum) != number(m_local->db(), sum))
                return fail(
                    tr("Los identificadores de la tabla %1 no son los del origen.").arg(table));
        }
    }
    // Each file as the server holds it, hashed by the server.
    if (number(m_server, "SELECT count(*) FROM word_file") != m_wordFiles.size()
        || number(m_server, "SELECT count(*) FROM media_file") != m_contents.size()
        || number(m_server,
                  "SELECT count(*) FROM media_file WHERE encode(sha256(content), 'hex') <> sha256 "
                  "OR octet_length(content) <> size")
            != 0)
        return fail(tr("Los archivos guardados en el servidor no coinciden con los del origen."));
    return true;
}

bool Transfer::setSequences()
{
    for (const QString &table : copiedTables) {
        // The next row a PC adds gets an id past every imported one.
        QString error;
        // is_called false makes the next nextval return exactly the value set. For example, a max
        // id of 41 gives 42 for the next row, and an empty table gives 1.
        if (!execute(m_server,
                     QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', "
                                    "'id'), coalesce(max(id), 0) + 1, false) FROM %1")
                         .arg(quoted(table)),
                     &error))
            return fail(
                tr("No se pudo ajustar la numeración de la tabla %1: %2").arg(table, error));
    }
    return true;
}

Summary Transfer::run(const QString &folder, const QString &shippedMedia, bool replacing,
                      bool checkCopy)
{
    QElapsedTimer clock;
    clock.start();
    const auto finish = [&]() {
        m_summary.milliseconds = clock.elapsed();
        return m_summary;
    };
    // Progress goes from 0 to 30 when the copy is checked (its files are hashed), otherwise from 0
    // to 5; then to 60 for rows, 95 for media and 100 at the end.
    const QString problem
        = prepareSource(folder, checkCopy, m_source, stage(m_progress, 0, checkCopy ? 30 : 5));
    if (!problem.isEmpty()) {
        fail(problem);
        return finish();
    }
    if (cancelled())
        return finish();
    // Checked before BEGIN: the server must already have exactly this program's schema, since
    // nothing here changes it.
    if (Migrations::version(m_server) != Migrations::currentVersion) {
        fail(tr("La base de datos del servidor no tiene el esquema de esta versión del "
                "programa (%1).")
                 .arg(Migrations::currentVersion));
        return finish();
    }
    m_local = std::make_unique<LocalDatabase>(m_source.database, true);
    qint64 total = 0;
    for (const QString &table : copiedTables + keptTables + derivedTables) {
        const qint64 rows = number(m_local->db(), "SELECT count(*) FROM " + quoted(table));
        if (rows < 0) {
            fail(tr("No se pudo leer la tabla %1 de la base de datos de origen.").arg(table));
            return finish();
        }
        m_sourceRows.insert(table, rows);
        total += rows;
    }
    // A copy with no teachers leaves the server's teachers in place when replacing; an import into
    // an empty server has none to keep.
    const bool keepTeachers = replacing && m_sourceRows.value("teacher") == 0;
    QString error;
    if (!execute(m_server, "BEGIN", &error)) {
        fail(tr("El servidor no empezó la transacción: %1").arg(error));
        return finish();
    }
    const Backup::Progress overall = m_progress;
    m_progress = stage(overall, checkCopy ? 30 : 5, 60);
    const bool whole = switchTriggersOff();
    bool ok = lockAndClear(replacing, keepTeachers);
    qint64 done = 0;
    // Derived tables are copied only with triggers off; with triggers on, the triggers have
    // already filled them, and verify() checks their counts.
    for (const QString &table :
         copiedTables + keptTables + (whole ? derivedTables : QStringList())) {
        if (!ok)
            break;
        const QList<Column> columns = serverColumns(m_server, table);
        if (columns.isEmpty()) {
            ok = fail(tr("Al servidor le falta la tabla %1.").arg(table));
            break;
        }
        if (table == "teacher" && keepTeachers)
            continue;
        // The triggers filled them from the rows above: the source's take their place.
        if (!whole && keptTables.contains(table))
            ok = execute(m_server, "DELETE FROM " + quoted(table), &error) || fail(error);
        ok = ok && copyRows(table, columns, done, total);
    }
    m_progress = stage(overall, 60, 95);
    ok = ok && copyMedia(shippedMedia);
    // Each step runs only if every earlier one succeeded; triggers are switched back on inside the
    // transaction, before COMMIT.
    ok = ok && verify(keepTeachers) && setSequences() && switchTriggersOn();
    if (ok && !execute(m_server, "COMMIT", &error))
        ok = fail(tr("El servidor no guardó la importación: %1").arg(error));
    if (!ok) {
        // The rollback also undoes the ALTER TABLE statements, so the triggers come back even when
        // switchTriggersOn never ran.
        execute(m_server, "ROLLBACK");
        if (m_summary.cancelled)
            m_summary.error.clear();
        return finish();
    }
    if (overall.report)
        overall.report(100);
    m_summary.ok = true;
    return finish();
}

} // namespace

// Where a file of a word should live. Nowhere when the source lacks it; Shipped only when the
// shipped copy was read and matches in size and SHA-256; Server in every other case. For example,
// a shipped file that differs by one byte gives Server.
Place placeOf(bool inSource, const QByteArray &sha256, qint64 size,
              const QByteArray &shippedContent, bool inShipped)
{
    if (!inSource)
        return Place::Nowhere;
    if (inShipped && shippedContent.size() == size
        && QCryptographicHash::hash(shippedContent, QCryptographicHash::Sha256) == sha256)
        return Place::Shipped;
    return Place::Server;
}

bool hasMediaTables(QSqlDatabase server)
{
    // Both tables must exist in the current schema; with only one of them the answer is false.
    return number(server,
                  "SELECT count(*) FROM information_schema.tables WHERE table_schema = "
                  "current_schema() AND table_name IN ('media_file', 'word_file')")
        == 2;
}

Summary importFolder(QSqlDatabase server, const QString &folder, const QString &shippedMedia,
                     const Backup::Progress &progress)
{
    // An import into an empty server: the server's tables must have no rows, and a backup copy is
    // checked against its manifest first.
    return Transfer(server, progress).run(folder, shippedMedia, false, true);
}

Summary replaceFromCopy(QSqlDatabase server, const QString &copyDir, const QString &shippedMedia,
                        const Backup::Progress &progress)
{
    // A replacement: the server's rows are deleted first, and the copy is not re-checked.
    return Transfer(server, progress).run(copyDir, shippedMedia, true, false);
}

// Writes the server's rows into a new SQLite file with the same schema a single PC's file has.
// Triggers are dropped while rows go in whole and recreated from their own statements before
// COMMIT; the row counts are compared afterwards. The journal and media tables are not part of
// this file.
Summary dumpDatabase(QSqlDatabase server, const QString &path, const Backup::Progress &progress)
{
    QElapsedTimer clock;
    clock.start();
    Summary summary;
    const auto finish = [&](const QString &error) {
        summary.error = error;
        // A cancel ends with an empty error but ok false.
        summary.ok = error.isEmpty() && !summary.cancelled;
        summary.milliseconds = clock.elapsed();
        return summary;
    };
    // Opened read-write, so SQLite creates the file at path.
    LocalDatabase target(path, false);
    QSqlDatabase &local = target.db();
    if (!local.isOpen())
        return finish(tr("No se pudo crear la base de datos de la copia."));
    // The same schema a single PC's file has, made by the same steps.
    for (const QString &statement : Migrations::schema(Migrations::baseTables())) {
        if (!execute(local, statement))
            return finish(tr("No se pudo crear la base de datos de la copia."));
    }
    QHash<QString, qint64> serverRows;
    qint64 total = 0;
    for (const QString &table : copiedTables + keptTables + derivedTables) {
        const qint64 rows = number(server, "SELECT count(*) FROM " + quoted(table));
        if (rows < 0)
            return finish(tr("No se pudo leer la tabla %1 del servidor.").arg(table));
        serverRows.insert(table, rows);
        total += rows;
    }
    if (!execute(local, "BEGIN"))
        return finish(tr("No se pudo escribir la base de datos de la copia."));
    // The triggers would rebuild the derived tables row by row: they go while every table is
    // copied whole, and come back, the same statements, before the commit.
    QList<QPair<QString, QString>> triggers;
    {
        QSqlQuery query(local);
        // Ordered by rowid so the triggers are recreated in the order they were created.
        query.exec("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' ORDER BY rowid");
        while (query.next())
            triggers.append({query.value(0).toString(), query.value(1).toString()});
    }
    for (const auto &trigger : triggers) {
        if (!execute(local, "DROP TRIGGER " + quoted(trigger.first)))
            return finish(tr("No se pudo escribir la base de datos de la copia."));
    }
    qint64 done = 0;
    for (const QString &table : copiedTables + keptTables + derivedTables) {
        const QList<Column> columns = serverColumns(server, table);
        QSqlQuery read(server);
        read.setForwardOnly(true);
        // Sorted by id where the table has one, so the file's rows come out in id order.
        if (columns.isEmpty()
            || !read.exec("SELECT " + columnList(columns) + " FROM " + quoted(table)
                          + (hasColumn(columns, "id") ? " ORDER BY id" : QString())))
            return finish(tr("No se pudo leer la tabla %1 del servidor.").arg(table));
        QSqlQuery write(local);
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        if (!write.prepare("INSERT INTO " + quoted(table) + " (" + columnList(columns)
                           + ") VALUES (" + marks.join(", ") + ")"))
            return finish(tr("No se pudo escribir la base de datos de la copia."));
        while (read.next()) {
            // Values are bound rather than written as literals, so SQLite gets each value with its
            // own type.
            for (int i = 0; i < columns.size(); ++i)
                write.bindValue(i, read.value(i));
            if (!write.exec())
                return finish(tr("No se pudo escribir la tabla %1 en la copia: %2")
                                  .arg(table, write.lastError().databaseText()));
            // Progress and the cancel are checked every 1000 rows; a cancel rolls back everything
            // written so far.
            if (++done % 1000 == 0) {
                report(progress, done, total);
                if (progress.cancelled()) {
                    summary.cancelled = true;
                    execute(local, "ROLLBACK");
                    return finish(QString());
                }
            }
        }
    }
    for (const auto &trigger : triggers) {
        if (!execute(local, trigger.second))
            return finish(tr("No se pudo escribir la base de datos de la copia."));
    }
    if (!execute(local, "COMMIT"))
        return finish(tr("No se pudo escribir la base de datos de la copia."));
    for (const QString &table : copiedTables + keptTables + derivedTables) {
        const qint64 rows = number(local, "SELECT count(*) FROM " + quoted(table));
        summary.rows.append({table, rows});
        if (rows != serverRows.value(table))
            return finish(tr("El número de filas de la tabla %1 no coincide: %2 en la copia y %3 "
                             "en el servidor.")
                              .arg(table)
                              .arg(rows)
                              .arg(serverRows.value(table)));
    }
    report(progress, total, total);
    return finish(QString());
}

Summary dumpMedia(QSqlDatabase server, const QString &language, const SafeDir &languageDir,
                  const Written &written, const Backup::Progress &progress)
{
    QElapsedTimer clock;
    clock.start();
    Summary summary;
    const auto finish = [&](const QString &error) {
        summary.error = error;
        summary.ok = error.isEmpty() && !summary.cancelled;
        summary.milliseconds = clock.elapsed();
        return summary;
    };
    if (!hasMediaTables(server))
        return finish(QString());
    struct FileRow
    {
        QString letter, fullName, name, sha256;
        qint64 size = 0;
    };
    QList<FileRow> files;
    {
        QSqlQuery query(server);
        query.setForwardOnly(true);
        // The CASE picks the word's file name for the kind of each word_file row: image, sign, or
        // lips for any other kind.
        query.prepare("SELECT l.name, w.fullName, CASE f.kind WHEN 'image' THEN w.image WHEN "
                      "'sign' THEN w.sign ELSE w.lips END, f.sha256, m.size FROM word_file f "
                      "JOIN media_file m ON m.sha256 = f.sha256 JOIN word w ON w.id = f.id_word "
                      "JOIN letter l ON l.id = w.id_letter JOIN language g ON g.id = "
                      "l.id_language WHERE g.name = :language ORDER BY l.name, w.fullName");
        query.bindValue(":language", language);
        if (!query.exec())
            return finish(tr("No se pudieron leer los archivos de las palabras del servidor."));
        while (query.next())
            files.append({query.value(0).toString(), query.value(1).toString(),
                          query.value(2).toString(), query.value(3).toString(),
                          query.value(4).toLongLong()});
    }
    qint64 total = 0;
    for (const FileRow &file : files)
        total += file.size;
    qint64 done = 0;
    QSqlQuery content(server);
    content.prepare("SELECT content FROM media_file WHERE sha256 = :sha256");
    // Contents are fetched one at a time, so only one file's bytes are held at once; a content
    // shared by several words is fetched again for each of them.
    for (const FileRow &file : files) {
        if (progress.cancelled()) {
            summary.cancelled = true;
            return finish(QString());
        }
        const QStringList path = {"Letras", file.letter, file.fullName};
        const QString relative = path.join('/') + '/' + file.name;
        SafeDir dir = languageDir;
        for (const QString &name : path) {
            // Only a missing plain name is created; anything else falls to child(), which gives an
            // invalid folder for a link, a file or a mount point, and the file is then skipped.
            if (dir.isValid() && SafeDir::isPlainName(name)
                && dir.typeOf(name) == SafeDir::Type::Missing)
                dir.makeDir(name, 0755);
            dir = dir.child(name);
        }
        // A name no folder can hold, or a folder that is not one: the file cannot go there.
        if (!dir.isValid() || !SafeDir::isPlainName(file.name)
            || (dir.typeOf(file.name) != SafeDir::Type::Missing
                && dir.typeOf(file.name) != SafeDir::Type::File)) {
            summary.skipped << relative;
            continue;
        }
        content.bindValue(":sha256", file.sha256);
        if (!content.exec() || !content.next())
            return finish(tr("No se pudo leer del servidor el archivo %1.").arg(relative));
        const QByteArray bytes = content.value(0).toByteArray();
        content.finish();
        const QByteArray sha256 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
        if (QString::fromLatin1(sha256.toHex()) != file.sha256 || bytes.size() != file.size)
            return finish(
                tr("El archivo %1 del servidor no coincide con su SHA-256.").arg(relative));
        // writeFile refuses an existing entry, so an earlier file of the same name is removed
        // first; the check above guarantees it is a file.
        dir.removeFile(file.name);
        if (!dir.writeFile(file.name, bytes, 0644))
            return finish(tr("No se pudo escribir el archivo %1 en la copia.").arg(relative));
        if (written)
            written(relative, bytes.size(), sha256);
        ++summary.files;
        summary.bytes += bytes.size();
        done += bytes.size();
        // Progress counts bytes against the total size of all this language's files.
        report(progress, done, total);
    }
    return finish(QString());
}

Connection::Connection(const QString &service)
    : m_name("qv-server-" + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    // The name goes into libpq's connection string: nothing that could add an option.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    if (!m_db.isValid()) {
        m_error = QStringLiteral("QPSQL driver not available");
        return;
    }
    if (!plainName.match(service).hasMatch()) {
        m_error = QStringLiteral("invalid service name");
        return;
    }
    // connect_timeout=5 bounds a try at an unreachable server to five seconds. After the
    // constructor, an empty m_error means the connection is open.
    m_db.setConnectOptions(QStringLiteral("service=%1;connect_timeout=5").arg(service));
    if (!m_db.open())
        m_error = m_db.lastError().databaseText().simplified();
}

Connection::~Connection()
{
    m_db.close();
    // The handle is reset before removeDatabase so no copy of it is alive at removal.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

} // namespace ServerTransfer

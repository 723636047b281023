#pragma once

#include <QString>
#include <QStringList>

class QSqlDatabase;

// Brings a database up to the schema this program writes: numbered steps, all pending ones in
// one transaction. A SQLite file records its version in PRAGMA user_version and is copied
// beside itself first ("bd.bak-v<old version>"); a server records its versions in a table and
// is migrated by one PC at a time, from an empty database on.
class Migrations
{
public:
    static constexpr int currentVersion = 9;

    // Newer: the server's schema is of a later program, which this one must not write into.
    enum class Result { UpToDate, Upgraded, Failed, Newer };

    // Runs the pending steps on an open, writable connection to the file at path.
    static Result upgrade(QSqlDatabase &db, const QString &path);

    // Runs the pending steps on an open connection to a server, under an advisory lock that
    // makes another PC starting at the same moment wait and then find the work done. On a
    // server with the school's roles only a login of the owner role migrates (and then gives
    // the classroom and teacher roles their rights); any other login fails on an older schema.
    static Result upgradeServer(QSqlDatabase &db, QString *error = nullptr);

    // -1 when it cannot be read; on a server without our tables yet, -1 too.
    static int version(const QSqlDatabase &db);
    // Makes an empty SQLite database ours at the current version: newTables(), then every
    // step, in one transaction. False (and nothing written) when the file holds anything.
    static bool create(QSqlDatabase &db);

    // The seven tables in their plainest shape, which every step builds on.
    static const QStringList &baseTables();
    // The seven tables as a new database of ours gets them: the same columns, with ids that
    // are never handed out twice and no missing values.
    static const QStringList &newTables();
    // What makes an empty SQLite file ours at that version: the given tables (baseTables() or
    // newTables()), every step up to it, and the version recorded.
    static QStringList schema(const QStringList &tables, int version = currentVersion);
    // The statements (SQLite) of the step that brings version - 1 to version.
    static const QStringList &statements(int version);
    static QString backupPath(const QString &path, int version);
};

#pragma once

#include <QString>
#include <QStringList>

class QSqlDatabase;

// Brings a database file up to the schema this program writes: numbered steps recorded in
// PRAGMA user_version, all pending ones in one transaction, after a copy of the file is kept
// beside it ("bd.bak-v<old version>").
class Migrations
{
public:
    static constexpr int currentVersion = 7;

    enum class Result { UpToDate, Upgraded, Failed };

    // Runs the pending steps on an open, writable connection to the file at path.
    static Result upgrade(QSqlDatabase &db, const QString &path);

    static int version(const QSqlDatabase &db);
    // The seven tables in their plainest shape, which every step builds on.
    static const QStringList &baseTables();
    // The statements of the step that brings version - 1 to version.
    static const QStringList &statements(int version);
    static QString backupPath(const QString &path, int version);
};

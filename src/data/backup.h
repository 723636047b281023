#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

// A school's users, settings and teacher-made words in one folder, and back again.
// A copy holds "bd" (a consistent snapshot of the whole database), "media/<language>" (the
// language's media tree) and "manifiesto" (every file with its size and SHA-256, and the
// database's schema version). A copy is written under a temporary name and takes its final
// name last, so a copy cut short is never taken for a whole one.
//
// Both run in a worker thread: they use connections of their own, never the program's.
namespace Backup {

struct Result
{
    bool ok = false;
    bool cancelled = false;
    QString folder; // the copy written (create) or the previous state kept (restore)
    QString error; // Spanish, for the teacher
    QStringList skipped; // links, pipes and the like that were not copied
};

// How far a long copy is (0-100), and a way to stop it.
struct Progress
{
    std::function<void(int percent)> report;
    const std::atomic_bool *cancel = nullptr;
    bool cancelled() const { return cancel && cancel->load(); }
};

// Writes "quelvanto-copia-<date>" (with "-2", "-3", ... when taken) into parentDir from the
// database at databasePath and the language media folder. Safe while the program runs: no
// lock is held over the media copy that would stop a child's record. A cancelled or failed
// copy leaves nothing behind. On a server (the default connection's), databasePath is not
// used: "bd" is a SQLite file of the same schema holding one snapshot of the server's rows,
// and the words' files the server holds are written into the copy's media folder.
Result create(const QString &parentDir, const QString &databasePath,
              const QString &languageMediaDir,
              const QString &prefix = QStringLiteral("quelvanto-copia"),
              const QDate &date = QDate::currentDate(), const Progress &progress = {});

// Why a folder is not a usable copy for that language, or empty when it is. With `seal`, a
// usable copy's seal is written there; given a seal from a check a moment ago, only the files
// are checked against the same manifest again, not the database's health and schema.
QString checkCopy(const QString &copyDir, const QString &languageName,
                  const Progress &progress = {}, QByteArray *seal = nullptr);

// Checks the copy, keeps the current state as a copy in keepDir ("quelvanto-anterior-..."),
// then replaces the database's content and the language media folder. A refused, cancelled or
// failed restore changes nothing. The caller then runs the word-save recovery on its own
// connection. On a server, the server's rows and words' files are replaced in one transaction
// and this PC's media folder stays as it is.
Result restore(const QString &copyDir, const QString &databasePath, const QString &languageMediaDir,
               const QString &keepDir, const Progress &progress = {},
               const QByteArray &seal = QByteArray());

// Writes the manifest of a copy folder from what it holds now.
bool writeManifest(const QString &copyDir);

} // namespace Backup

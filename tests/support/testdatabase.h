#pragma once

#include <QString>

// A fresh database of the current schema (the program's migrations on an empty file) opened
// as the default connection.
// With no path it lives in a temporary folder; MainWindow tests pass
// applicationDirPath() + "/data/bd" so the window finds it where it looks.
// With QV_TEST_STORE=server and no path, it is instead an empty database of a throwaway
// PostgreSQL cluster (one per test process), migrated by the program as a school's would be.
class TestDatabase
{
public:
    explicit TestDatabase(const QString &path = QString());
    ~TestDatabase();

    bool isOpen() const { return m_open; }
    // Why a server database could not be made (the suite then skips); empty otherwise.
    static QString skipReason();
    static bool onServer();
    QString path() const { return m_path; }

    // Runs one statement (no result rows wanted); false on failure.
    static bool exec(const QString &statement);
    // The first column of the first row of a query, or an invalid variant.
    static QVariant scalar(const QString &statement);

    // Small builders for fixtures; each returns the new row's id.
    static int addLanguage(const QString &name);
    static int addLetter(const QString &name, int languageId = 1);
    static int addCategory(const QString &name, int languageId = 1);
    static int addWord(const QString &name, int letterId, const QString &fullName = QString());
    static void link(int wordId, int categoryId);
    static void setSwitch(const QString &key, int data, int userId = 0, int languageId = 1);

private:
    QString m_dir;
    QString m_path;
    bool m_open = false;
};

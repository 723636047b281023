#pragma once

#include <QList>
#include <QString>

class QSqlDatabase;
class QSqlQuery;
struct ItemResult;

// The child's record: one attempt row per finished item.
class AttemptStore
{
public:
    // Writes the row of one item of a question or presentation activity. Items of the
    // presentation activities asked nothing: their wrong_answers and revealed stay NULL. The
    // outcome decides the review box: a right answer to a due word moves it up, a wrong one or
    // a reveal puts it back in box 1, an item left without an answer moves nothing.
    // False when the item is of no such activity or the write fails (a read-only or older
    // file); nothing is thrown and nothing else changes.
    static bool record(int userId, const ItemResult &result);
    // The same row, written through db (a connection of another thread) and marked with the
    // item's unique id: an item already there under that id is left as it is, and true.
    static bool deliver(const QSqlDatabase &db, int userId, const ItemResult &result,
                        const QString &uid);
    // Whether the item is of an activity the record keeps, for a known child.
    static bool isRecordable(int userId, const ItemResult &result);

    // Removes every row of the user's record and the boxes of its missed words, in one
    // transaction.
    static bool deleteForUser(int userId);
    // The same statements inside a transaction the caller holds.
    static bool deleteRowsForUser(int userId);

    // How many items the user's record holds; 0 also when the file keeps no record.
    static int countForUser(int userId);
    // Users deleted with their record kept: ids that have rows but no user any more.
    static QList<int> formerUsers();

    // Whether the file can keep a record at all.
    static bool isAvailable();

private:
    static bool insert(QSqlQuery &query, int userId, const ItemResult &result, const QString &uid);
};

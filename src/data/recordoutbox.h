#pragma once

#include "data/itemresult.h"

#include <QList>
#include <QString>

// Finished items on their way to the school's server: a small SQLite file in the account's
// data folder. Each item gets a unique id as it goes in and leaves only once the server has
// it, so a network that fails loses nothing, and the id keeps a resent item from counting
// twice. Items name the store they are meant for; a PC moved to another server never sends
// one there. Each thread opens the file under a connection name of its own.
class RecordOutbox
{
public:
    struct Item
    {
        qint64 seq = 0;
        QString uid;
        int userId = 0;
        ItemResult result;
    };

    RecordOutbox(const QString &path, const QString &connection);
    ~RecordOutbox();
    RecordOutbox(const RecordOutbox &) = delete;
    RecordOutbox &operator=(const RecordOutbox &) = delete;

    // Creates the file and its table when missing.
    bool open();
    bool isOpen() const { return m_open; }
    QString path() const { return m_path; }

    // Queues an item for store; uid, when given, gets the id it was given.
    bool add(const QString &store, int userId, const ItemResult &result, QString *uid = nullptr);
    // The items for store in the order they were finished, at most limit of them.
    QList<Item> oldest(const QString &store, int limit);
    bool remove(qint64 seq);
    // Items waiting for store; for every store when it is empty.
    int count(const QString &store = QString());

    // "salida.db" in the account's data folder.
    static QString defaultPath();

private:
    QString m_path;
    QString m_connection;
    bool m_open = false;
};

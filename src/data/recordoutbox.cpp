/*
 * Keeps finished items in an SQLite table until they are sent. add stores each ItemResult as
 * compact JSON together with a fresh UUID, the store name, the user and the time it was queued.
 * oldest reads a store's items back in the order they were added, remove drops one by its seq once
 * it is delivered, and count reports what is waiting. open must succeed first, because every other
 * call returns false, an empty list or zero while the outbox is closed. The connection is
 * registered under the name given to the constructor and is dropped again by the destructor.
 */
#include "recordoutbox.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>

namespace {

// An invalid time becomes an empty string, which QDateTime::fromString reads back as an invalid
// time, so a time that was never set stays unset after a round trip.
QString isoTime(const QDateTime &time)
{
    return time.isValid() ? time.toString(Qt::ISODateWithMs) : QString();
}

// Writes every field under a fixed key that fromJson reads by the same name. Hints go into a JSON
// array one integer at a time, and elapsedMs is converted to double because JSON numbers are
// doubles, which keeps it exact up to 2^53 ms.
QByteArray toJson(const ItemResult &result)
{
    QJsonArray hints;
    for (int hint : result.hints)
        hints.append(hint);
    const QJsonObject object {
        {"activity", result.activity},
        {"letterId", result.letterId},
        {"letter", result.letter},
        {"wordId", result.wordId},
        {"word", result.word},
        {"answered", result.answered},
        {"wrongAnswers", result.wrongAnswers},
        {"revealed", result.revealed},
        {"media", QJsonArray::fromStringList(result.media)},
        {"hints", hints},
        {"signSpeed", result.signSpeed},
        {"lipsSpeed", result.lipsSpeed},
        {"handsPace", result.handsPace},
        {"startedAt", isoTime(result.startedAt)},
        {"finishedAt", isoTime(result.finishedAt)},
        {"elapsedMs", double(result.elapsedMs)},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Missing or mistyped keys fall back to defaults: activity to -1, other integers to 0, booleans to
// false, strings and lists to empty, and times to invalid. A text that is not a JSON object gives
// all of these defaults.
ItemResult fromJson(const QByteArray &json)
{
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    ItemResult result;
    result.activity = object.value("activity").toInt(-1);
    result.letterId = object.value("letterId").toInt();
    result.letter = object.value("letter").toString();
    result.wordId = object.value("wordId").toInt();
    result.word = object.value("word").toString();
    result.answered = object.value("answered").toBool();
    result.wrongAnswers = object.value("wrongAnswers").toInt();
    result.revealed = object.value("revealed").toBool();
    for (const QJsonValue &media : object.value("media").toArray())
        result.media << media.toString();
    for (const QJsonValue &hint : object.value("hints").toArray())
        result.hints << hint.toInt();
    result.signSpeed = object.value("signSpeed").toInt();
    result.lipsSpeed = object.value("lipsSpeed").toInt();
    result.handsPace = object.value("handsPace").toInt();
    result.startedAt = QDateTime::fromString(object.value("startedAt").toString(), Qt::ISODate);
    result.finishedAt = QDateTime::fromString(object.value("finishedAt").toString(), Qt::ISODate);
    result.elapsedMs = qint64(object.value("elapsedMs").toDouble());
    return result;
}

} // namespace

RecordOutbox::RecordOutbox(const QString &path, const QString &connection)
    : m_path(path), m_connection(connection)
{ }

// Closes and unregisters the connection, so a later RecordOutbox may use the same name. The handle
// is fetched with open set to false, so nothing is reopened just to be closed.
RecordOutbox::~RecordOutbox()
{
    if (QSqlDatabase::contains(m_connection)) {
        QSqlDatabase::database(m_connection, false).close();
        QSqlDatabase::removeDatabase(m_connection);
    }
}

bool RecordOutbox::open()
{
    if (m_open)
        return true;
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath()))
        return false;
    // A connection left registered by an earlier failed open is reused rather than added again
    // under the same name.
    QSqlDatabase db = QSqlDatabase::contains(m_connection)
        ? QSqlDatabase::database(m_connection, false)
        : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_path);
    // The sender's connection deletes while this one adds: they wait for each other briefly.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    if (!db.open())
        return false;
    QSqlQuery query(db);
    // WAL: an add never waits for a reader, and a commit needs no sync of the whole file;
    // what is committed survives the program ending, which is what the outbox is for.
    m_open = query.exec(QStringLiteral("PRAGMA journal_mode = WAL"))
        && query.exec(QStringLiteral("PRAGMA synchronous = NORMAL"))
        && query.exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS item (seq INTEGER PRIMARY KEY AUTOINCREMENT, uid TEXT "
            "NOT NULL UNIQUE, store TEXT NOT NULL, id_user INTEGER NOT NULL, result TEXT NOT "
            "NULL, queued_at TEXT NOT NULL)"));
    // On failure the file is closed but the connection stays registered, so a later call to open
    // starts over with it.
    if (!m_open)
        db.close();
    return m_open;
}

// Returns false and leaves *uid untouched when the outbox is closed or the insert fails.
bool RecordOutbox::add(const QString &store, int userId, const ItemResult &result, QString *uid)
{
    if (!m_open)
        return false;
    // The id is made before the insert, so the caller receives exactly the id that is stored.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("INSERT INTO item (uid, store, id_user, result, queued_at) "
                                 "VALUES (:uid, :store, :id_user, :result, :queued_at)"));
    query.bindValue(QStringLiteral(":uid"), id);
    query.bindValue(QStringLiteral(":store"), store);
    query.bindValue(QStringLiteral(":id_user"), userId);
    query.bindValue(QStringLiteral(":result"), QString::fromUtf8(toJson(result)));
    query.bindValue(QStringLiteral(":queued_at"), isoTime(QDateTime::currentDateTime()));
    if (!query.exec())
        return false;
    if (uid)
        *uid = id;
    return true;
}

// seq is AUTOINCREMENT, so it only grows, and ordering by it gives the order of the add calls.
QList<RecordOutbox::Item> RecordOutbox::oldest(const QString &store, int limit)
{
    QList<Item> items;
    if (!m_open)
        return items;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("SELECT seq, uid, id_user, result FROM item WHERE store = "
                                 ":store ORDER BY seq LIMIT :limit"));
    query.bindValue(QStringLiteral(":store"), store);
    query.bindValue(QStringLiteral(":limit"), limit);
    // A failed query gives an empty list, the same result as an empty queue.
    if (!query.exec())
        return items;
    while (query.next()) {
        Item item;
        item.seq = query.value(0).toLongLong();
        item.uid = query.value(1).toString();
        item.userId = query.value(2).toInt();
        item.result = fromJson(query.value(3).toString().toUtf8());
        items << item;
    }
    return items;
}

// Removing a seq that is not there still returns true, because a DELETE that matches no row is not
// an error.
bool RecordOutbox::remove(qint64 seq)
{
    if (!m_open)
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    query.prepare(QStringLiteral("DELETE FROM item WHERE seq = :seq"));
    query.bindValue(QStringLiteral(":seq"), seq);
    return query.exec();
}

int RecordOutbox::count(const QString &store)
{
    if (!m_open)
        return 0;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    if (store.isEmpty()) {
        query.prepare(QStringLiteral("SELECT count(*) FROM item"));
    } else {
        query.prepare(QStringLiteral("SELECT count(*) FROM item WHERE store = :store"));
        query.bindValue(QStringLiteral(":store"), store);
    }
    // A failed query counts as 0, the same as an empty outbox.
    return query.exec() && query.next() ? query.value(0).toInt() : 0;
}

QString RecordOutbox::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/salida.db");
}

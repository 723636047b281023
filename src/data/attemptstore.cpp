/*
 * Writes and reads attempt rows for children's work on items. record inserts on the default
 * connection with no uid. deliver inserts on a given connection with a uid, and the database skips
 * a repeated uid. Both go through isRecordable, which keeps only a positive user and word id with
 * a question or presentation activity. Deletion removes a child's attempts and review boxes in one
 * transaction. The reads give 0 or an empty list when the attempt table is missing or a statement
 * fails.
 */
#include "attemptstore.h"

#include "activitycodes.h"
#include "itemresult.h"
#include "sql.h"

namespace {

QVariant isoTime(const QDateTime &time)
{
    // An invalid time binds a typed null string, so the column gets NULL instead of empty text.
    if (!time.isValid())
        return QVariant(QMetaType(QMetaType::QString));
    return time.toLocalTime().toString(Qt::ISODate);
}

} // namespace

bool AttemptStore::record(int userId, const ItemResult &result)
{
    QSqlQuery query;
    return insert(query, userId, result, QString());
}

bool AttemptStore::deliver(const QSqlDatabase &db, int userId, const ItemResult &result,
                           const QString &uid)
{
    QSqlQuery query(db);
    // An empty uid is refused before any SQL runs, so each delivered row carries an id the
    // conflict clause can match.
    return !uid.isEmpty() && insert(query, userId, result, uid);
}

bool AttemptStore::isRecordable(int userId, const ItemResult &result)
{
    return userId > 0 && result.wordId > 0
        && (ActivityCode::isQuestion(result.activity)
            || ActivityCode::isPresentation(result.activity));
}

bool AttemptStore::insert(QSqlQuery &query, int userId, const ItemResult &result,
                          const QString &uid)
{
    if (!isRecordable(userId, result))
        return false;
    const bool question = ActivityCode::isQuestion(result.activity);
    // Fields that don't apply bind a typed NULL rather than 0. used maps zero or negative values
    // to it: signSpeed 0 gives NULL, 3 gives 3.
    const QVariant none(QMetaType(QMetaType::Int));
    const auto used = [&none](int value) { return value > 0 ? QVariant(value) : none; };
    QStringList hints;
    for (int hint : result.hints)
        hints << QString::number(hint);
    // An item that carries an id may come twice (its first answer was lost): the second is
    // ignored, and so are its review boxes, which the insert trigger alone moves.
    const QString conflict
        = uid.isEmpty() ? QString() : QStringLiteral(" ON CONFLICT (uid) DO NOTHING");
    // finished_at falls back to the time of insertion. For presentations, wrong_answers and
    // revealed are NULL and outcome is asked with true.
    return Sql::exec(
        query,
        "INSERT INTO attempt (id_user, id_word, id_letter, activity, started_at, finished_at, "
        "wrong_answers, revealed, media, outcome, hints, sign_speed, lips_speed, hands_pace, uid) "
        "VALUES (:id_user, :id_word, :id_letter, :activity, :started_at, :finished_at, "
        ":wrong_answers, :revealed, :media, :outcome, :hints, :sign_speed, :lips_speed, "
        ":hands_pace, :uid)"
            + conflict,
        {{":id_user", userId},
         {":id_word", result.wordId},
         {":id_letter", result.letterId},
         {":activity", result.activity},
         {":started_at", isoTime(result.startedAt)},
         {":finished_at",
          isoTime(result.finishedAt.isValid() ? result.finishedAt : QDateTime::currentDateTime())},
         {":wrong_answers", question ? QVariant(result.wrongAnswers) : none},
         {":revealed", question ? QVariant(result.revealed ? 1 : 0) : none},
         {":media", Sql::text(result.media.join(','))},
         {":outcome", result.outcome(!question)},
         {":hints", Sql::text(hints.join(','))},
         {":sign_speed", used(result.signSpeed)},
         {":lips_speed", used(result.lipsSpeed)},
         {":hands_pace", used(result.handsPace)},
         {":uid", uid.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(uid)}});
}

bool AttemptStore::deleteForUser(int userId)
{
    Sql::Transaction transaction;
    // Commits only when both deletes succeed. If the transaction can't begin, nothing is deleted.
    return transaction.isActive() && deleteRowsForUser(userId) && transaction.commit();
}

bool AttemptStore::deleteRowsForUser(int userId)
{
    // The review-box delete runs only after the attempts were deleted.
    return Sql::write("DELETE FROM attempt WHERE id_user = :id_user", {{":id_user", userId}})
        && Sql::write("DELETE FROM review_box WHERE id_user = :id_user", {{":id_user", userId}});
}

int AttemptStore::countForUser(int userId)
{
    QSqlQuery query;
    // 0 stands alike for a missing table, a failed statement and a user with no attempts.
    if (!isAvailable()
        || !Sql::exec(query, "SELECT count(*) FROM attempt WHERE id_user = :id_user",
                      {{":id_user", userId}})
        || !Sql::first(query))
        return 0;
    return query.value(0).toInt();
}

QList<int> AttemptStore::formerUsers()
{
    // Holds the ids of users who still have attempts but are gone from "user", ascending; empty on
    // a missing table or failure.
    QList<int> ids;
    QSqlQuery query;
    if (!isAvailable()
        || !Sql::exec(query,
                      // One index probe per child who has a record, from one id to the
                      // next, instead of reading every attempt row.
                      "WITH RECURSIVE recorded(id) AS (SELECT min(id_user) FROM attempt "
                      "UNION ALL SELECT (SELECT min(id_user) FROM attempt WHERE id_user > "
                      "recorded.id) FROM recorded WHERE recorded.id IS NOT NULL) "
                      "SELECT id FROM recorded WHERE id IS NOT NULL AND id NOT IN "
                      "(SELECT id FROM \"user\") ORDER BY id",
                      {}))
        return ids;
    while (query.next())
        ids << query.value(0).toInt();
    return ids;
}

bool AttemptStore::isAvailable()
{
    return Sql::hasTable(QStringLiteral("attempt"));
}

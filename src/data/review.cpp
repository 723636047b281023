/*
 * Chooses the word to practise for a letter, sometimes taking a word whose review date has come
 * (from review_box) instead of a plain random one. Review is on by default for a user:
 * setOn(false) stores a config row under key, and isOn treats that row's presence as off. When
 * review is on, drawWordId takes a due word in about one draw of three, getting it from dueWordId,
 * which picks its query by how large the category filter is. loadWord hands the chosen id to a
 * WordList. Every random choice goes through RandomDraw::position, so an empty set gives -1
 * instead of a draw.
 */
#include "review.h"

#include "config.h"
#include "language.h"
#include "letter.h"
#include "randomdraw.h"
#include "sql.h"
#include "word.h"

#include <QRandomGenerator>

const QString Review::key = QStringLiteral("review-missed");

namespace {

// Builds the FROM/WHERE tail shared by counting and picking due words; callers bind :id_user,
// :id_letter and :today. The category ids are parsed and joined again before being spliced into
// the text, and an empty result leaves the filter off.
QString dueWords(Config::Config *config, bool useCategoryFilter)
{
    QString statement = "FROM review_box rb WHERE rb.id_user = :id_user AND rb.id_letter = "
                        ":id_letter AND rb.due_on <= :today";
    const QString categories = config && useCategoryFilter
        ? Config::Config::joinIds(Config::Config::parseIds(config->categoryIds))
        : QString();
    if (!categories.isEmpty())
        statement += " AND EXISTS (SELECT 1 FROM letter_x_category lc WHERE lc.id_letter = "
                     ":id_letter AND lc.id_word = rb.id_word AND lc.id_category IN ("
            + categories + "))";
    return statement;
}

// Links of the letter in the categories, from the dense positions; -1 on a file without them.
qint64 linkCount(const QString &categories, int letterId)
{
    // Each chosen id becomes a row of a VALUES table. For each row, max(slot) + 1 gives the
    // letter's link count in that category, and sum adds these counts. For ids 3 and 7, with slots
    // 0 to 4 under 3 and none under 7, the sum is 5 + NULL, which sum turns into 5; coalesce turns
    // a sum that is all NULL into 0.
    QStringList values;
    for (int id : Config::Config::parseIds(categories))
        values << "(" + QString::number(id) + ")";
    QSqlQuery query(Sql::connection());
    // The derived table is named: the server wants it.
    if (values.isEmpty()
        || !Sql::exec(query,
                      "SELECT coalesce(sum((SELECT max(slot) + 1 FROM link_slot WHERE id_letter = "
                      ":id_letter AND id_category = column1)), 0) FROM (VALUES "
                          + values.join(',') + ") AS chosen",
                      {{":id_letter", letterId}})
        || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

// Below this many links the due words are read from the links' side at once.
constexpr qint64 fewLinks = 128;

} // namespace

// Off for a missing config, a missing language, or a user id of 0 or less. Otherwise review is on
// unless the key is stored for this user.
bool Review::isOn(Config::Config *config, int userId)
{
    if (!config || !config->language || userId <= 0)
        return false;
    return !config->exists(key, 0, userId);
}

// Off is stored as a row with data 0 and on as the absence of that row. The old row is always
// deleted first, and only turning review off inserts a new one. A failed delete ends the call with
// false in both cases.
bool Review::setOn(Config::Config *config, int userId, bool on)
{
    Config::Config::touch();
    if (!config || !config->language)
        return false;
    const bool removed
        = Sql::write("DELETE FROM config WHERE key = :key AND id_user = :id_user AND "
                     "id_language = :id_language",
                     {{":key", key}, {":id_user", userId}, {":id_language", config->language->id}});
    if (on || !removed)
        return removed;
    return Sql::write(
        "INSERT INTO config (key, data, id_user, id_language) "
        "VALUES (:key, 0, :id_user, :id_language)",
        {{":key", key}, {":id_user", userId}, {":id_language", config->language->id}});
}

// A failed query reads as no due words.
int Review::dueCount(Config::Config *config, int userId, int letterId, bool useCategoryFilter,
                     const QDate &today)
{
    QSqlQuery query(Sql::connection());
    if (!Sql::exec(query, "SELECT count(*) " + dueWords(config, useCategoryFilter),
                   {{":id_user", userId},
                    {":id_letter", letterId},
                    {":today", today.toString(Qt::ISODate)}})
        || !query.next())
        return 0;
    return query.value(0).toInt();
}

// Returns 0 when no due word is found or a query fails. The category ids below are built the same
// way as in dueWords.
int Review::dueWordId(Config::Config *config, int userId, int letterId, bool useCategoryFilter,
                      QRandomGenerator &random, const QDate &today)
{
    const QString day = today.toString(Qt::ISODate);
    const QString categories = config && useCategoryFilter
        ? Config::Config::joinIds(Config::Config::parseIds(config->categoryIds))
        : QString();
    QSqlQuery query(Sql::connection());
    if (!categories.isEmpty()) {
        // A due word of the letter drawn first, kept when it passes the filter: each try is
        // one index step, where testing every due word against the categories costs many.
        const int all = dueCount(config, userId, letterId, false, today);
        if (all <= 0)
            return 0;
        // A small selection (a category of five words) holds few due words, if any: drawing
        // among all due words of the letter and testing each would mostly miss.
        const qint64 links = linkCount(categories, letterId);
        // links is -1 when the ids are empty or the count fails, and then this short path is
        // skipped.
        if (links >= 0 && links <= fewLinks) {
            // DISTINCT stops a word linked under several chosen categories from being drawn more
            // often than the others.
            if (!Sql::exec(query,
                           "SELECT DISTINCT lc.id_word FROM letter_x_category lc JOIN "
                           "review_box rb ON rb.id_user = :id_user AND rb.id_word = lc.id_word "
                           "WHERE lc.id_letter = :id_letter AND lc.id_category IN ("
                               + categories + ") AND rb.due_on <= :today",
                           {{":id_user", userId}, {":id_letter", letterId}, {":today", day}}))
                return 0;
            QList<int> due;
            while (query.next())
                due << query.value(0).toInt();
            const qint64 position = RandomDraw::position(random, due.size());
            return position < 0 ? 0 : due.at(int(position));
        }
        // With 40 due words of which 10 pass the filter, each try succeeds with chance 1/4. All
        // eight tries miss with chance 0.75^8, about 0.10, and only then is the filtered count
        // below used.
        for (int tries = 0; tries < 8; ++tries) {
            if (!Sql::exec(query,
                           "SELECT rb.id_word, EXISTS (SELECT 1 FROM letter_x_category lc WHERE "
                           "lc.id_letter = :id_letter AND lc.id_word = rb.id_word AND "
                           "lc.id_category IN ("
                               + categories + ")) " + dueWords(nullptr, false)
                               + " LIMIT 1 OFFSET :offset",
                           {{":id_user", userId},
                            {":id_letter", letterId},
                            {":today", day},
                            {":offset", RandomDraw::position(random, all)}})
                || !query.next())
                return 0;
            // Column 1 is the EXISTS test applied to the word drawn at that offset.
            if (query.value(1).toBool())
                return query.value(0).toInt();
        }
        // Few of them pass the filter: count those and pick one of them.
    }
    // Reached when there is no filter or after the tries missed. The offset is drawn among the
    // words that pass, so a count of 0 gives -1 and a return of 0.
    const int count = dueCount(config, userId, letterId, useCategoryFilter, today);
    const qint64 offset = RandomDraw::position(random, count);
    if (offset < 0)
        return 0;
    if (!Sql::exec(
            query,
            "SELECT rb.id_word " + dueWords(config, useCategoryFilter) + " LIMIT 1 OFFSET :offset",
            {{":id_user", userId}, {":id_letter", letterId}, {":today", day}, {":offset", offset}})
        || !query.next())
        return 0;
    return query.value(0).toInt();
}

// bounded(3) == 0 takes the review path in about one draw of three. A due word of 0, review being
// off, or a user id of 0 or less all lead to an ordinary random word.
int Review::drawWordId(Config::Config *config, int userId, int letterId, bool useCategoryFilter,
                       QRandomGenerator &random, const QDate &today)
{
    if (userId > 0 && isOn(config, userId) && random.bounded(3) == 0) {
        const int due = dueWordId(config, userId, letterId, useCategoryFilter, random, today);
        if (due > 0)
            return due;
    }
    return Word::WordList::randomId(config, letterId, useCategoryFilter, random);
}

// Without a letter, the list is loaded with id 0 and no letter.
void Review::loadWord(Word::WordList &list, Config::Config *config, int userId,
                      Letter::Letter *letter, bool useCategoryFilter, QRandomGenerator &random,
                      const QDate &today)
{
    if (!letter) {
        list.loadId(0, nullptr);
        return;
    }
    list.loadId(drawWordId(config, userId, letter->id, useCategoryFilter, random, today), letter);
}

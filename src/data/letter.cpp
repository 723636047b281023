/*
 * Reads, lists and deletes the letters of a language. fillFrom() fills a Letter from a query row
 * and shares its language through Language::resolve(). LetterList runs a statement bound to
 * :id_language, keeps the rows and hands them out one at a time through next(). The query builders
 * add the config's category and letter filters and check which link tables the database has.
 * removeWithWords() deletes a letter and its dependent rows in one transaction, then removes media
 * no row uses any more.
 */
#include "letter.h"

#include "config.h"
#include "language.h"
#include "spanishorder.h"
#include "sql.h"
#include "wordsave.h"

#include <QStringList>

#include <algorithm>

namespace Letter {

namespace {

// Ends with a space so that a WHERE clause can be appended directly.
const QString selectLetter = QStringLiteral("SELECT id, name, id_language FROM letter ");

} // namespace

void Letter::fillFrom(const QSqlQuery &query)
{
    id = query.value(0).toInt();
    name = query.value(1).toString();
    // Reuses the letter's current language when its id matches; otherwise it loads the language
    // and keeps it in m_ownLanguage.
    Language::resolve(query.value(2).toInt(), language, m_ownLanguage);
}

bool Letter::loadById(int letterId)
{
    QSqlQuery query(Sql::connection());
    Sql::exec(query, selectLetter + "WHERE id = :id", {{":id", letterId}});
    if (!Sql::first(query))
        return false;
    fillFrom(query);
    return true;
}

bool Letter::findByName(const QString &letterName, Language::Language *inLanguage)
{
    if (!inLanguage)
        return false;
    // The language is set before the query, so even when no row matches the letter points at
    // inLanguage.
    language = inLanguage;
    QSqlQuery query(Sql::connection());
    // The name is compared in upper case.
    Sql::exec(query, selectLetter + "WHERE name = :name AND id_language = :id_language",
              {{":name", letterName.toUpper()}, {":id_language", inLanguage->id}});
    if (!Sql::first(query))
        return false;
    fillFrom(query);
    return true;
}

bool Letter::remove()
{
    return Sql::write("DELETE FROM letter WHERE id = :id", {{":id", id}});
}

bool Letter::removeWithWords()
{
    Sql::Transaction transaction;
    // Without an open transaction nothing is deleted.
    if (!transaction.isActive())
        return false;
    // The letter's rows of the tables the triggers keep go first, each in one statement by
    // the letter: the triggers that then fire for each word find nothing left to follow.
    QStringList statements;
    // Each table is tested first, since a database may lack it.
    for (const char *table : {"link_slot", "letter_x_category", "word_slot"}) {
        if (Sql::hasTable(QString::fromLatin1(table)))
            statements << QStringLiteral("DELETE FROM %1 WHERE id_letter = :id").arg(table);
    }
    if (Sql::hasTable(QStringLiteral("review_box")))
        statements << QStringLiteral("DELETE FROM review_box WHERE id_word IN "
                                     "(SELECT id FROM word WHERE id_letter = :id)");
    // Rows that refer to words go before the words, and the words before the letter, so no
    // statement leaves a row pointing at a deleted one.
    statements << QStringLiteral("DELETE FROM word_x_category WHERE id_word IN "
                                 "(SELECT id FROM word WHERE id_letter = :id)")
               << QStringLiteral("DELETE FROM word WHERE id_letter = :id")
               << QStringLiteral("DELETE FROM letter WHERE id = :id");
    for (const QString &statement : statements) {
        // The first failing statement returns false before commit() is reached.
        if (!Sql::write(statement, {{":id", id}}))
            return false;
    }
    if (!transaction.commit())
        return false;
    // Media are cleaned only after the commit, so files are not removed for rows that a failed
    // transaction keeps.
    WordSave::removeUnusedMedia();
    return true;
}

int Letter::wordCount() const
{
    QSqlQuery query(Sql::connection());
    Sql::exec(query, "SELECT COUNT(*) FROM word WHERE id_letter = :id", {{":id", id}});
    // Returns zero when the query fails or gives no row.
    return Sql::first(query) ? query.value(0).toInt() : 0;
}

QString Letter::mediaPath() const
{
    // Without a language there is no media folder, and the empty string says so.
    if (!language)
        return QString();
    return language->mediaPath() + "Letras" + "/" + name + "/";
}

void LetterList::loadFrom(const QString &statement, Language::Language *language)
{
    // Cleared first, so a null language or a failed statement leaves an empty list and next()
    // returns nullptr at once.
    m_letters.clear();
    m_cursor = 0;
    if (!language)
        return;
    QSqlQuery query(Sql::connection());
    // Only columns 0 and 1 are read, so any statement given must select id, then name.
    if (!Sql::exec(query, statement, {{":id_language", language->id}}) || !query.isSelect())
        return;
    while (query.next()) {
        Letter letter;
        letter.id = query.value(0).toInt();
        letter.name = query.value(1).toString().toUpper();
        letter.language = language;
        m_letters.append(letter);
    }
}

// The stable sort keeps the database's order among names that SpanishOrder treats as equal.
void LetterList::loadAll(Language::Language *language)
{
    loadFrom("SELECT id, name FROM letter WHERE id_language = :id_language ORDER BY name ASC",
             language);
    // SQLite orders by bytes, which puts Ñ after Z; a Spanish reader expects it after N.
    std::stable_sort(m_letters.begin(), m_letters.end(), [](const Letter &a, const Letter &b) {
        return SpanishOrder::lessThan(a.name, b.name);
    });
}

namespace {

struct Filters
{
    QString categoryIds;
    QString letterIds;
};

// The id lists go through integers again, so nothing but numbers reaches the text.
Filters filtersOf(Config::Config *config, bool useFilters)
{
    // With no config, or with filters off, both lists are empty and the builders add no condition.
    if (!config || !useFilters)
        return {};
    return {Config::Config::joinIds(Config::Config::parseIds(config->categoryIds)),
            Config::Config::joinIds(Config::Config::parseIds(config->letterIds))};
}

} // namespace

QString LetterList::candidatesQuery(Config::Config *config, bool useFilters)
{
    // With categories, a letter needs a word linked to one of them: a few probes of the
    // letter's links in letter_x_category, which the schema's triggers keep.
    const Filters filters = filtersOf(config, useFilters);
    QString statement = "SELECT l.id, l.name FROM letter l WHERE l.id_language = :id_language";
    // A letter list L gives "AND l.id IN (L)"; with no categories the statement ends there.
    if (!filters.letterIds.isEmpty())
        statement += " AND l.id IN (" + filters.letterIds + ")";
    if (filters.categoryIds.isEmpty())
        return statement;
    // Which form is used depends only on whether letter_x_category exists.
    if (Sql::hasTable(QStringLiteral("letter_x_category")))
        return statement
            + " AND EXISTS (SELECT 1 FROM letter_x_category lc WHERE lc.id_letter ="
              " l.id AND lc.id_category IN ("
            + filters.categoryIds + "))";
    // A database made before that table: the letters of the selected categories' links.
    return statement
        + " AND l.id IN (SELECT w.id_letter FROM word_x_category wc CROSS JOIN word w"
          " ON w.id = wc.id_word WHERE wc.id_category IN ("
        + filters.categoryIds + "))";
}

QString LetterList::joinedCandidatesQuery(Config::Config *config, bool useFilters)
{
    const Filters filters = filtersOf(config, useFilters);
    QStringList conditions;
    QString column = "id";
    // With categories, the letter filter moves into the subquery and applies to w.id_letter,
    // joined to the category test by AND.
    if (!filters.categoryIds.isEmpty()) {
        conditions << "wc.id_category IN (" + filters.categoryIds + ")";
        column = "w.id_letter";
    }
    if (!filters.letterIds.isEmpty())
        conditions << column + " IN (" + filters.letterIds + ")";
    if (conditions.isEmpty())
        return "SELECT id, name FROM letter WHERE id_language = :id_language";
    if (!filters.categoryIds.isEmpty())
        return "SELECT DISTINCT l.id, l.name FROM letter l WHERE l.id_language = :id_language AND "
               "l.id IN (SELECT DISTINCT w.id_letter FROM word w JOIN word_x_category wc ON "
               "wc.id_word = w.id WHERE "
            + conditions.join(" AND ") + ")";
    return "SELECT id, name FROM letter WHERE id_language = :id_language AND "
        + conditions.join(" AND ");
}

QString LetterList::randomQuery(Config::Config *config, bool useFilters)
{
    // The random order with LIMIT 1 gives at most one row, so loadRandom() lists zero or one
    // letter.
    return candidatesQuery(config, useFilters) + " ORDER BY RANDOM() LIMIT 1";
}

void LetterList::loadRandom(Config::Config *config, Language::Language *language, bool useFilters)
{
    loadFrom(randomQuery(config, useFilters), language);
}

bool LetterList::hasAvailable(Config::Config *config, Language::Language *language)
{
    if (!language)
        return false;
    QSqlQuery query(Sql::connection());
    // Always filtered; true when at least one candidate letter exists.
    Sql::exec(query, randomQuery(config, true), {{":id_language", language->id}});
    return Sql::first(query);
}

Letter *LetterList::next()
{
    if (m_cursor >= m_letters.size())
        return nullptr;
    // The pointer points into m_letters and holds only until the list is loaded again.
    return &m_letters[m_cursor++];
}

} // namespace Letter

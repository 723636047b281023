/*
 * Reads and writes per-user, per-language settings as (key, data) rows in the config table, and
 * keeps the chosen letters and categories as comma-joined id strings. saveUser replaces a user's
 * rows by running clear and then insert in one transaction, and then calls load. A process-wide
 * counter goes up on every load, clear and insert so that older copies can tell they are out of
 * date.
 */
#include "config.h"

#include "language.h"
#include "sql.h"

#include <QAtomicInt>
#include <QStringList>

namespace Config {

namespace {

// Column 2 is data. value() appends LIMIT 1 to this query, and load() reads every matching row.
const QString selectRows
    = QStringLiteral("SELECT id, key, data FROM config WHERE key = :key AND id_user = :id_user AND "
                     "id_language = :id_language");

// With no language the id is 0. clear, insert and exists still run their statements, matching or
// writing rows with id_language 0.
int languageId(const Language::Language *language)
{
    return language ? language->id : 0;
}

} // namespace

// For example, "3, x,7,,9" gives [3, 7, 9]: the empty part is skipped, " 7" is trimmed, and "x"
// fails toInt and is dropped.
QList<int> Config::parseIds(const QString &ids)
{
    QList<int> result;
    for (const QString &part : ids.split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (ok)
            result << id;
    }
    return result;
}

// For example, [3, 7] gives "3,7". An empty list gives an empty string, which isLetterShown reads
// as no selection.
QString Config::joinIds(const QList<int> &ids)
{
    QStringList parts;
    for (int id : ids)
        parts << QString::number(id);
    return parts.join(',');
}

// The counter goes up and both lists are emptied before the language check. A null language
// therefore still leaves no stale selection behind.
void Config::load(int userId)
{
    touch();
    letterIds.clear();
    categoryIds.clear();
    if (!language)
        return;
    // Each matching row's data becomes one id. A failed query yields an empty string.
    auto collect = [&](const QString &key) {
        QList<int> ids;
        QSqlQuery query(Sql::connection());
        if (Sql::exec(
                query, selectRows,
                {{":key", Sql::text(key)}, {":id_user", userId}, {":id_language", language->id}})) {
            while (query.next())
                ids << query.value(2).toInt();
        }
        return joinIds(ids);
    };
    letterIds = collect(QStringLiteral("letter"));
    categoryIds = collect(QStringLiteral("category"));
}

namespace {

// One atomic counter is shared by every Config object. Relaxed ordering is enough because only the
// count is compared.
QAtomicInt changes;

} // namespace

int Config::generation()
{
    return changes.loadRelaxed();
}

void Config::touch()
{
    changes.fetchAndAddRelaxed(1);
}

bool Config::clear(int userId)
{
    touch();
    letterIds.clear();
    categoryIds.clear();
    // Only these five keys are removed. Rows with any other key, such as strict-filter-show, are
    // kept.
    return Sql::write("DELETE FROM config WHERE key IN ('category', 'letter', 'show-order', "
                      "'first-caps', 'stop-motion') AND id_user = :id_user AND "
                      "id_language = :id_language",
                      {{":id_user", userId}, {":id_language", languageId(language)}});
}

bool Config::insert(const QString &key, int data, int userId)
{
    touch();
    return Sql::write("INSERT INTO config (key, data, id_user, id_language) "
                      "VALUES (:key, :data, :id_user, :id_language)",
                      {{":key", Sql::text(key)},
                       {":data", data},
                       {":id_user", userId},
                       {":id_language", languageId(language)}});
}

bool Config::saveUser(int userId, const QList<QPair<QString, int>> &rows,
                      const std::function<bool()> &more)
{
    bool saved = false;
    // With no language or a userId of 0, nothing is written and the result is false. Otherwise
    // each step runs only if every earlier one succeeded, and any failure skips the commit.
    if (language && userId != 0) {
        Sql::Transaction transaction;
        saved = transaction.isActive() && clear(userId);
        for (const auto &row : rows)
            saved = saved && insert(row.first, row.second, userId);
        saved = saved && (!more || more());
        saved = saved && transaction.commit();
    }
    // The reload runs on success and on failure alike, so letterIds and categoryIds always reflect
    // what is stored.
    load(userId);
    return saved;
}

bool Config::exists(const QString &key, int data, int userId)
{
    QSqlQuery query(Sql::connection());
    Sql::exec(query,
              "SELECT id, key, data FROM config WHERE key = :key AND data = :data AND "
              "id_user = :id_user AND id_language = :id_language LIMIT 1",
              {{":key", Sql::text(key)},
               {":data", data},
               {":id_user", userId},
               {":id_language", languageId(language)}});
    return Sql::first(query);
}

// A missing language and a missing row both give 0, so 0 is also the value of any unset key.
int Config::value(const QString &key, int userId)
{
    if (!language)
        return 0;
    QSqlQuery query(Sql::connection());
    Sql::exec(query, selectRows + " LIMIT 1",
              {{":key", Sql::text(key)}, {":id_user", userId}, {":id_language", language->id}});
    if (!Sql::first(query))
        return 0;
    return query.value(2).toInt();
}

// For example, index 2 gives "iwv", while -1 or 5 gives "viw". An unset show-order reads as 0 and
// so gives "wiv".
QString Config::showOrderCode(int index)
{
    static const QStringList codes = {"wiv", "wvi", "iwv", "ivw", "vwi"};
    if (index >= 0 && index < codes.size())
        return codes.at(index);
    return QStringLiteral("viw");
}

QString Config::showOrder(int userId)
{
    return showOrderCode(value(QStringLiteral("show-order"), userId));
}

// strict-filter-show is read for user 0. When that setting is absent or 0, every letter is shown.
// Otherwise the match is on whole ids: with "3,12", letter 1 is hidden because "1" is not "12".
bool Config::isLetterShown(int letterId)
{
    if (letterIds.isEmpty())
        return true;
    if (value(QStringLiteral("strict-filter-show"), 0) == 0)
        return true;
    return letterIds.split(',').contains(QString::number(letterId));
}

} // namespace Config

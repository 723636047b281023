/*
 * Turns a child's help settings into config rows and back. set() reads one (key, integer) row into
 * its field and corrects bad data, and rows() lists every field as a key and value pair in one
 * fixed order. keys(), operator== and save() all build on that order. load() reads the child's
 * rows for the configuration's language and applies them over the defaults. save() deletes each
 * key and then inserts again only the values that differ from a default-built Supports.
 */
#include "supports.h"

#include "config.h"
#include "language.h"
#include "sql.h"

#include <QtGlobal>

namespace {

const QString triesKey = QStringLiteral("tries-before-reveal");
const QString signSpeedKey = QStringLiteral("sign-speed");
const QString lipsSpeedKey = QStringLiteral("lips-speed");
const QString repeatsKey = QStringLiteral("video-repeats");
const QString mirrorKey = QStringLiteral("mirror-sign");
const QString handsKey = QStringLiteral("hands-pace");
const QString holdKey = QStringLiteral("reveal-hold");

// The index is 0-based and the key 1-based: index 0 gives "hint-1", index 4 gives "hint-5".
QString hintKey(int index)
{
    return QStringLiteral("hint-%1").arg(index + 1);
}

// Snaps any percent to 50, 75 or 100, with cut points near the halfway marks: 62 gives 50, 63
// gives 75, 87 gives 75, 88 gives 100, negatives give 50 and anything above 100 gives 100.
int speedOf(int percent)
{
    if (percent <= 62)
        return 50;
    return percent <= 87 ? 75 : 100;
}

} // namespace

int Supports::hintAfter(int wrongTry) const
{
    // Zero or a negative try number brings no hint.
    if (wrongTry < 1)
        return NoHint;
    // qMin makes every try past hintCount read the last slot: try 1 reads hints[0], and try 7
    // reads hints[4].
    return hints[size_t(qMin(wrongTry, hintCount) - 1)];
}

void Supports::set(const QString &key, int data)
{
    // Keys must match exactly. A key that is neither a known setting nor a hint key changes
    // nothing.
    if (key == triesKey) {
        triesBeforeReveal = qBound(1, data, 5);
    } else if (key == signSpeedKey) {
        signSpeed = speedOf(data);
    } else if (key == lipsSpeedKey) {
        lipsSpeed = speedOf(data);
    } else if (key == repeatsKey) {
        videoRepeats = qBound(1, data, 3);
    } else if (key == mirrorKey) {
        mirrorSign = data != 0;
    } else if (key == handsKey) {
        handsPace = qBound(400, data, 2000);
    } else if (key == holdKey) {
        revealHold = qBound(0, data, 10000);
    } else {
        for (int i = 0; i < hintCount; ++i) {
            // A hint value outside NoHint..FirstLetter becomes Arrow rather than the nearest
            // value, so 9 gives Arrow.
            if (key == hintKey(i))
                hints[size_t(i)] = data >= NoHint && data <= FirstLetter ? data : Arrow;
        }
    }
}

QList<QPair<QString, int>> Supports::rows() const
{
    // Twelve rows in a fixed order: tries, the five hints, both speeds, repeats, mirror, pace and
    // hold. save() pairs two Supports' rows by index, so the order must not depend on the values.
    QList<QPair<QString, int>> result = {{triesKey, triesBeforeReveal}};
    for (int i = 0; i < hintCount; ++i)
        result.append({hintKey(i), hints[size_t(i)]});
    result << QPair<QString, int>(signSpeedKey, signSpeed)
           << QPair<QString, int>(lipsSpeedKey, lipsSpeed)
           << QPair<QString, int>(repeatsKey, videoRepeats)
           << QPair<QString, int>(mirrorKey, mirrorSign ? 1 : 0)
           << QPair<QString, int>(handsKey, handsPace) << QPair<QString, int>(holdKey, revealHold);
    return result;
}

QStringList Supports::keys()
{
    QStringList result;
    // Taken from a default-built Supports, so the list is the same whatever the values are.
    for (const auto &row : Supports().rows())
        result << row.first;
    return result;
}

bool Supports::operator==(const Supports &other) const
{
    // Compares every field through its row value, so mirrorSign is compared as 1 or 0.
    return rows() == other.rows();
}

Supports Supports::load(Config::Config *config, int userId)
{
    Supports supports;
    // Without a language or a positive user id, the defaults come back and no query runs.
    if (!config || !config->language || userId <= 0)
        return supports;
    QSqlQuery query;
    // The key list is spliced in as SQL literals from keys(), while the user and language are
    // bound. ORDER BY id lets a later row of a key override an earlier one in set().
    if (!Sql::exec(query,
                   "SELECT key, data FROM config WHERE id_user = :id_user AND id_language = "
                   ":id_language AND key IN ('"
                       + keys().join(QStringLiteral("', '")) + "') ORDER BY id",
                   {{":id_user", userId}, {":id_language", config->language->id}}))
        return supports;
    // If the query fails, the defaults come back unchanged.
    while (query.next())
        supports.set(query.value(0).toString(), query.value(1).toInt());
    return supports;
}

bool Supports::save(Config::Config *config, int userId) const
{
    // Runs before the checks, so even a refused save calls touch().
    Config::Config::touch();
    if (!config || !config->language || userId <= 0)
        return false;
    const int language = config->language->id;
    const QList<QPair<QString, int>> plain = Supports().rows();
    const QList<QPair<QString, int>> mine = rows();
    for (int i = 0; i < mine.size(); ++i) {
        const auto &row = mine.at(i);
        // Every key's old row is deleted first, so a value set back to its default loses its row.
        if (!Sql::write("DELETE FROM config WHERE key = :key AND id_user = :id_user AND "
                        "id_language = :id_language",
                        {{":key", row.first}, {":id_user", userId}, {":id_language", language}}))
            return false;
        // A value equal to the default gets no row, which keeps "missing row means plain
        // behaviour".
        if (row == plain.at(i))
            continue;
        // A failed write returns at once without undoing the keys already rewritten, so undoing
        // them is left to the caller's transaction.
        if (!Sql::write("INSERT INTO config (key, data, id_user, id_language) VALUES (:key, "
                        ":data, :id_user, :id_language)",
                        {{":key", row.first},
                         {":data", row.second},
                         {":id_user", userId},
                         {":id_language", language}}))
            return false;
    }
    return true;
}
